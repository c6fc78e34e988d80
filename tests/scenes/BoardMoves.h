#pragma once
// BoardMoves: moves as a player makes them on the real game scene: the
// board's colours read as a grid, a row slide found that lines up three of a
// colour (wrap-around kept), and the drag made through the input layer.

#include "board/Board.h"
#include "pieces/Dot.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"

#include <functional>
#include <optional>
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

// Whether the grid holds three of a colour in a straight line.
inline bool LinesUpThree(const Colours& g) {
    int w = int(g.size()), h = int(g[0].size());
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            Enums::DotType c = g[x][y];
            if (!IsColour(c)) continue; // special pieces never match
            if (x + 2 < w && g[x + 1][y] == c && g[x + 2][y] == c) return true;
            if (y + 2 < h && g[x][y + 1] == c && g[x][y + 2] == c) return true;
        }
    return false;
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

// Presses on the row, drags by whole cells, rests, lifts, then lets the turn
// run until the board rests (or 20 s pass). `frames` advances the game.
inline void DragRow(Board::Board& board, const Slide& slide, const std::function<void(int)>& frames) {
    Gesture(ScreenOf(float(slide.from), float(slide.row)), ScreenOf(float(slide.from + slide.by), float(slide.row)),
            frames);
    for (int i = 0; i < 60 * 20 && board.gameType != Enums::GameType::Wait; ++i) frames(1);
}

// Every goal counter at 0: the next move that resolves wins the level.
inline void MeetEveryGoal(Board::Board& board) {
    for (int Board::Board::*goal :
         {&Board::Board::blueCount, &Board::Board::redCount, &Board::Board::greenCount, &Board::Board::orangeCount,
          &Board::Board::purpleCount, &Board::Board::yellowCount, &Board::Board::breakableCount,
          &Board::Board::mobileBreakableCount, &Board::Board::seaBallCount, &Board::Board::boxCount,
          &Board::Board::specialBoxCount, &Board::Board::toyCount, &Board::Board::letterCount,
          &Board::Board::grassCount, &Board::Board::washBashCount, &Board::Board::glassCount,
          &Board::Board::generatorWashMachineCount, &Board::Board::blockMonsterCount, &Board::Board::monsterBlueCount})
        board.*goal = 0;
}

} // namespace Ostrel::Testing::BoardMoves
