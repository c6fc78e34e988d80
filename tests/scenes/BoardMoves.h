#pragma once
// BoardMoves: moves as a player makes them on the real game scene: the
// board's colours read as a grid, a row slide found that lines up three of a
// colour (wrap-around kept), or a press found from the runs the board would
// gather (fixed cells cut a line), the drag made through the input layer,
// and what a turn must leave behind: no empty cell, no ghost copy.

#include "board/Board.h"
#include "pieces/Dot.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/core/Vector2Int.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Ostrel::Testing::BoardMoves {

using Colours = std::vector<std::vector<Enums::DotType>>; // [x][y]; None where no colour

inline bool IsColour(Enums::DotType t) { return static_cast<int>(t) <= static_cast<int>(Enums::DotType::Yellow); }

inline Colours ColoursOf(const Board::Board& board) {
    int w = board.levelSO->width, h = board.levelSO->height;
    Colours grid(w, std::vector<Enums::DotType>(h, Enums::DotType::None));
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (board.matchArray(x, y))
                if (const Dot* dot = board.matchArray(x, y)->GetComponent<Dot>(); dot && (IsColour(dot->dotType) || dot->itemType == Enums::ItemType::SpecialDot))
                    grid[x][y] = dot->dotType;
    return grid;
}

// Whether the grid holds three of a colour (of `only`, when given) in a
// straight line.
inline bool LinesUpThree(const Colours& g, std::optional<Enums::DotType> only = std::nullopt) {
    int w = int(g.size()), h = int(g[0].size());
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            Enums::DotType c = g[x][y];
            if (!IsColour(c)) continue; // special pieces never match
            if (only && c != *only) continue;
            if (x + 2 < w && g[x + 1][y] == c && g[x + 2][y] == c) return true;
            if (y + 2 < h && g[x][y + 1] == c && g[x][y + 2] == c) return true;
        }
    return false;
}

// The board's colours as one number (FNV-1a over the cells in order).
inline std::uint64_t BoardHash(const Colours& grid) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const auto& column : grid)
        for (Enums::DotType t : column) {
            hash ^= std::uint64_t(static_cast<int>(t) + 1);
            hash *= 1099511628211ull;
        }
    return hash;
}

struct Slide {
    int row, from, by;
};

inline std::optional<Slide> FindRowSlide(const Colours& grid) {
    int w = int(grid.size()), h = int(grid[0].size());
    for (int y = 0; y < h; ++y) {
        bool full = true;
        for (int x = 0; x < w; ++x) full = full && grid[x][y] != Enums::DotType::None;
        if (!full) continue;
        for (int by = 1; by < w; ++by) {
            auto g = grid;
            for (int x = 0; x < w; ++x) g[(x + by) % w][y] = grid[x][y];
            if (LinesUpThree(g)) return Slide{y, 1, by <= w / 2 ? by : by - w};
        }
    }
    return std::nullopt;
}

// A whole row (or column) of colour dots moved by `by` cells, the shorter
// way round.
struct Run {
    bool column;
    int line, by;
};

// Every slide of a row or column made of colour dots only that lines up
// three of a colour, rows first.
inline std::vector<Run> MatchingSlides(const Colours& grid) {
    std::vector<Run> found;
    const int w = int(grid.size()), h = int(grid[0].size());
    for (bool column : {false, true}) {
        const int lines = column ? w : h, length = column ? h : w;
        for (int line = 0; line < lines; ++line) {
            auto at = [&](Colours& g, int i) -> Enums::DotType& { return column ? g[line][i] : g[i][line]; };
            Colours g = grid;
            bool full = true;
            for (int i = 0; i < length; ++i) full = full && at(g, i) != Enums::DotType::None;
            if (!full) continue;
            for (int by = 1; by < length; ++by) {
                Colours moved = grid;
                for (int i = 0; i < length; ++i) at(moved, (i + by) % length) = at(g, i);
                if (LinesUpThree(moved)) found.push_back(Run{column, line, by <= length / 2 ? by : by - length});
            }
        }
    }
    return found;
}

// ---- Runs as the board gathers them ------------------------------------------------------

// A finger pressed on `cell` and dragged by `by` whole cells along its row
// (or column).
struct Press {
    Platform::Vector2Int cell;
    bool column;
    int by;
};

// The cells a press on `cell` moves, in order along the line: both ways up
// to the first cell that does not slide. Empty when the cell does not slide
// or a lock ends the stretch (its closed side may hold the whole run).
inline std::vector<Platform::Vector2Int> StretchThrough(const Board::Board& board, Platform::Vector2Int cell,
                                                        bool column) {
    const int length = column ? board.levelSO->height : board.levelSO->width;
    const auto at = [&](int i) { return column ? Platform::Vector2Int(cell.x, i) : Platform::Vector2Int(i, cell.y); };
    const int here = column ? cell.y : cell.x;
    if (!board.IsSlide(cell.x, cell.y)) return {};
    int low = here, high = here;
    while (low > 0 && board.IsSlide(at(low - 1).x, at(low - 1).y)) --low;
    while (high + 1 < length && board.IsSlide(at(high + 1).x, at(high + 1).y)) ++high;
    for (int end : {low - 1, high + 1})
        if (end >= 0 && end < length && board.spaceEnum(at(end).x, at(end).y) == Enums::TileKind::Lock) return {};
    std::vector<Platform::Vector2Int> cells;
    for (int i = low; i <= high; ++i) cells.push_back(at(i));
    return cells;
}

// Every press that lines up three of a colour (of `only`, when given),
// found from the board as it stands: each stretch of a row or column that
// slides (rows first) is pressed on its first colour dot and moved by every
// whole number of cells, the shorter way round, with its other pieces
// moving along and never matching.
inline std::vector<Press> MatchingPresses(const Board::Board& board, std::optional<Enums::DotType> only = std::nullopt) {
    std::vector<Press> found;
    const Colours grid = ColoursOf(board);
    const int w = board.levelSO->width, h = board.levelSO->height;
    for (bool column : {false, true}) {
        const int lines = column ? w : h, length = column ? h : w;
        for (int line = 0; line < lines; ++line) {
            for (int i = 0; i < length;) {
                const Platform::Vector2Int start = column ? Platform::Vector2Int(line, i) : Platform::Vector2Int(i, line);
                const auto stretch = StretchThrough(board, start, column);
                if (stretch.empty()) {
                    ++i;
                    continue;
                }
                i = (column ? stretch.back().y : stretch.back().x) + 1;
                const int n = int(stretch.size());
                const auto pressed = std::find_if(stretch.begin(), stretch.end(),
                                                  [&](Platform::Vector2Int c) { return IsColour(grid[c.x][c.y]); });
                if (n < 2 || pressed == stretch.end()) continue;
                for (int by = 1; by < n; ++by) {
                    Colours moved = grid;
                    for (int k = 0; k < n; ++k) {
                        const Platform::Vector2Int from = stretch[k], to = stretch[(k + by) % n];
                        moved[to.x][to.y] = grid[from.x][from.y];
                    }
                    if (LinesUpThree(moved, only)) found.push_back(Press{*pressed, column, by <= n / 2 ? by : by - n});
                }
            }
        }
    }
    return found;
}

// Cells of the board (holes left out) without a piece, or holding the
// empty-cell placeholder: a refill that stopped short.
inline std::vector<Platform::Vector2Int> EmptyCells(const Board::Board& board) {
    std::vector<Platform::Vector2Int> empty;
    for (int x = 0; x < board.levelSO->width; ++x)
        for (int y = 0; y < board.levelSO->height; ++y) {
            if (board.IsBlank(x, y)) continue;
            const Platform::GameObject* object = board.matchArray(x, y).get();
            const Dot* piece = object ? object->GetComponent<Dot>() : nullptr;
            if (!piece || piece->tileKind == Enums::TileKind::Empty) empty.emplace_back(x, y);
        }
    return empty;
}

// Ghost copies (the pictures a sliding run shows past its ends) still in
// the scene being played.
inline std::size_t GhostsLeft() {
    const Platform::Scene* scene = &Platform::SceneManager::GetActiveScene();
    const std::string suffix = "Ghost(Clone)";
    std::size_t count = 0;
    for (Platform::GameObject* object : Platform::Engine::current().liveObjects()) {
        const std::string& name = object->name();
        if (object->scene() == scene && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            ++count;
    }
    return count;
}

inline Platform::Vector2 ScreenOf(float x, float y) {
    Platform::Vector3 p = Platform::Camera::main()->WorldToScreenPoint({x, y, 0});
    return {p.x, p.y};
}

// Presses at start, drags to end in twelve frames, rests, lifts, and lets
// the next frame's snap begin. `frames` advances the game.
inline void Gesture(Platform::Vector2 start, Platform::Vector2 end, const std::function<void(int)>& frames) {
    Platform::ScriptedInput::Press(start);
    frames(2);
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / steps;
        Platform::ScriptedInput::Move({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
        frames(1);
    }
    frames(6); // the finger rests before it lifts
    Platform::ScriptedInput::Release(end);
    frames(2);
}

// The drag of a run, from its second cell.
inline void DragRun(const Run& run, const std::function<void(int)>& frames) {
    const float x = run.column ? float(run.line) : 1.0f, y = run.column ? 1.0f : float(run.line);
    Gesture(ScreenOf(x, y), ScreenOf(run.column ? x : x + float(run.by), run.column ? y + float(run.by) : y), frames);
}

// The press made as a drag by whole cells, from the pressed cell.
inline void Drag(const Press& press, const std::function<void(int)>& frames) {
    const float x = float(press.cell.x), y = float(press.cell.y);
    Gesture(ScreenOf(x, y), ScreenOf(press.column ? x : x + float(press.by), press.column ? y + float(press.by) : y),
            frames);
}

// Lets the turn run until the board rests (or 20 s pass).
inline void WaitForRest(Board::Board& board, const std::function<void(int)>& frames) {
    for (int i = 0; i < 60 * 20 && board.gameType != Enums::GameType::Wait; ++i) frames(1);
}

// Presses on the row, drags by whole cells, rests, lifts, then lets the turn
// run until the board rests (or 20 s pass). `frames` advances the game.
inline void DragRow(Board::Board& board, const Slide& slide, const std::function<void(int)>& frames) {
    Gesture(ScreenOf(float(slide.from), float(slide.row)), ScreenOf(float(slide.from + slide.by), float(slide.row)),
            frames);
    WaitForRest(board, frames);
}

// The cells that hold a special piece (rocket, bomb, big bomb), column by
// column.
inline std::vector<Platform::Vector2Int> SpecialCells(const Board::Board& board) {
    std::vector<Platform::Vector2Int> cells;
    for (int x = 0; x < board.levelSO->width; ++x)
        for (int y = 0; y < board.levelSO->height; ++y)
            if (board.matchArray(x, y))
                if (const Dot* dot = board.matchArray(x, y)->GetComponent<Dot>();
                    dot && dot->itemType == Enums::ItemType::SpecialDot)
                    cells.emplace_back(x, y);
    return cells;
}

// A tap on a cell: the finger goes down on it, stays still for two frames
// and lifts; the frame after the lift takes the release.
inline void Tap(Platform::Vector2Int cell, const std::function<void(int)>& frames) {
    const Platform::Vector2 at = ScreenOf(float(cell.x), float(cell.y));
    Platform::ScriptedInput::Press(at);
    frames(3);
    Platform::ScriptedInput::Release(at);
    frames(1);
}

// The level's goal counters, by name, in goal order.
struct Goal {
    const char* name;
    int Board::Board::*counter;
};
inline constexpr Goal kGoals[] = {
    {"blue", &Board::Board::blueCount},
    {"red", &Board::Board::redCount},
    {"green", &Board::Board::greenCount},
    {"orange", &Board::Board::orangeCount},
    {"purple", &Board::Board::purpleCount},
    {"yellow", &Board::Board::yellowCount},
    {"breakable", &Board::Board::breakableCount},
    {"mobile breakable", &Board::Board::mobileBreakableCount},
    {"sea ball", &Board::Board::seaBallCount},
    {"box", &Board::Board::boxCount},
    {"special box", &Board::Board::specialBoxCount},
    {"toy", &Board::Board::toyCount},
    {"letter", &Board::Board::letterCount},
    {"grass", &Board::Board::grassCount},
    {"wash bash", &Board::Board::washBashCount},
    {"glass", &Board::Board::glassCount},
    {"generator", &Board::Board::generatorWashMachineCount},
    {"block monster", &Board::Board::blockMonsterCount},
    {"monster", &Board::Board::monsterBlueCount},
};

// Every goal counter at 0: the next move that resolves wins the level.
inline void MeetEveryGoal(Board::Board& board) {
    for (const Goal& goal : kGoals) board.*goal.counter = 0;
}

} // namespace Ostrel::Testing::BoardMoves
