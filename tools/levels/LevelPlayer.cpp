/*
 * Loads one level file, opens the game scene in a fresh engine and plays the level to its end with
 * scripted presses, giving back an Outcome. Player hooks the board's events before the scene
 * loads, since its answers there supply the level and open the board, and the merge pairs and
 * potentials it gathers there are what move() chooses from. Each turn makes one gesture, then
 * steps frames until the board waits again. The frame driver advances only in frames(), which is
 * also where a win is noticed. Encode and Decode carry an Outcome as one line of text.
 */
#include "LevelPlayer.h"

#include "board/Board.h"
#include "board/BoardTemplates.h"
#include "board/LevelSO.h"
#include "events/BoardEvents.h"
#include "events/LevelManagerEvents.h"
#include "events/SmartDropEvents.h"
#include "events/UIManagerEvents.h"
#include "pieces/Dot.h"
#include "pieces/Potential.h"
#include "pieces/SmartDropSnapshot.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Board::Board;
using Ostrel::Board::BoardEvents;
using Ostrel::Enums::GameStatus;
using Ostrel::Enums::GameType;
using Ostrel::Enums::ItemType;
using Ostrel::Enums::TileKind;

namespace {

// Seconds of game time in one step. The frame limits below count these steps, so 3600 frames are
// 60 seconds and 600 are 10.
constexpr double kFrame = 1.0 / 60.0;
// A turn still running after this much game time never ends.
constexpr int kTurnFrames = 60 * 60;
// The board is ready for its first move well within this.
constexpr int kStartFrames = 60 * 10;

// The level's goal counters on the board, by name.
struct GoalCounter {
    const char* name;
    int Board::*counter;
};
// Only the goals left and the note are built from this table. A win is read from the board's
// status, so a counter absent here would go unreported but would not change the verdict.
constexpr GoalCounter kGoalCounters[] = {
    {"blue", &Board::blueCount},
    {"red", &Board::redCount},
    {"green", &Board::greenCount},
    {"orange", &Board::orangeCount},
    {"purple", &Board::purpleCount},
    {"yellow", &Board::yellowCount},
    {"fixed-ice", &Board::breakableCount},
    {"ice", &Board::mobileBreakableCount},
    {"egg", &Board::seaBallCount},
    {"box", &Board::boxCount},
    {"special-box", &Board::specialBoxCount},
    {"toy", &Board::toyCount},
    {"letter", &Board::letterCount},
    {"grass", &Board::grassCount},
    {"tub", &Board::washBashCount},
    {"bubble", &Board::glassCount},
    {"generator", &Board::generatorWashMachineCount},
    {"block", &Board::blockMonsterCount},
    {"monster", &Board::monsterBlueCount},
};

// The pointer is borrowed from the board's array, so use it within one decision and not across
// frames. It is null for an empty cell or an object without a Dot. The cell must lie on the board:
// nothing is checked here.
const Dot* pieceAt(const Board& board, Vector2Int cell) {
    const GameObject* object = board.matchArray(cell.x, cell.y).get();
    return object ? object->GetComponent<Dot>() : nullptr;
}

// Special pieces are ruled out by itemType, even when their dotType falls within the six colours,
// 0 to 5.
bool isColourDot(const Dot* dot) {
    return dot && dot->tileKind == TileKind::Dot && dot->itemType != ItemType::SpecialDot &&
           Ostrel::Enums::ToInt(dot->dotType) >= 0 && Ostrel::Enums::ToInt(dot->dotType) <= 5;
}

// A drag by whole cells along a row or column, from the pressed cell.
struct Slide {
    Vector2Int cell;
    bool column = false;
    // Signed: positive goes towards higher x or y, negative towards lower.
    int by = 0;
};

// Plays one level; lives inside one engine.
class Player {
public:
    Player(Engine& engine, std::shared_ptr<LevelSO> level) : driver_(engine, kFrame), level_(std::move(level)) {}

    // The handlers hold `this`, so they must be gone before the Player is. The early returns of
    // play() come back through here too, so detach() follows them as well.
    LevelPlayer::Outcome run() {
        attach();
        LevelPlayer::Outcome outcome = play();
        detach();
        return outcome;
    }

private:
    void attach() {
        // What the level service and the interface would answer: the level,
        // its moves and score, and the board opened once its menu shows.
        Ostrel::Level::LevelManagerEvents::onSetLevel.attach(this, [this] { return level_; });
        // The int argument is ignored, because there is just the one level to answer for.
        Ostrel::Level::LevelManagerEvents::OnLoadLevelDetails.attach(this, [this](int) {
            BoardEvents::OnLoadMoveCount.raise(level_->moveCount);
            SmartDropEvents::OnSmartLevelDifficultyScore.raise(static_cast<float>(level_->difficultyScore));
        });
        Ostrel::UserInterface::UIManagerEvents::onGameMenu.attach(this, [](bool shown) {
            if (shown) BoardEvents::onCheckType.raise(GameType::Wait);
        });
        // The board's hint and merge pairs, as the last potential check left
        // them: a check starts afresh (a refill's snapshot only adds pairs).
        SmartDropEvents::OnSmartDrop.attach(this, [this](Board*, SmartDropSnapshot& snapshot) {
            if (!snapshot.isSmart) {
                pairs_.clear();
                potentials_.clear();
            }
        });
        // Pairs come one at a time and are added, while potentials come as a full list that
        // replaces the last one. Both are copied, so they outlast the event.
        BoardEvents::OnAddedCombineBombs.attach(this, [this](std::vector<Vector2Int>& pair) { pairs_.push_back(pair); });
        BoardEvents::OnGamePotentialLight.attach(this, [this](std::vector<Potential>& found) { potentials_ = found; });
    }
    // Has to name every event that attach() hooks; one left out would later call into a destroyed
    // Player.
    void detach() {
        Ostrel::Level::LevelManagerEvents::onSetLevel.detachAll(this);
        Ostrel::Level::LevelManagerEvents::OnLoadLevelDetails.detachAll(this);
        Ostrel::UserInterface::UIManagerEvents::onGameMenu.detachAll(this);
        BoardEvents::OnGamePotentialLight.detachAll(this);
        BoardEvents::OnAddedCombineBombs.detachAll(this);
        SmartDropEvents::OnSmartDrop.detachAll(this);
    }

    // Steps one frame at a time, so the move count is taken in the very frame that shows Success.
    // won_ then stays set, and later changes to the board's count or status do not alter the
    // result.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            driver_.advance(1);
            if (board_ && board_->status == GameStatus::Success && !won_) {
                won_ = true;
                movesAtWin_ = board_->moveCount;
            }
        }
    }

    LevelPlayer::Outcome play() {
        LevelPlayer::Outcome outcome;
        Ostrel::Scenes::GameScenes::Register();
        // The player proves the board can be won, lesson or not.
        Ostrel::Scenes::GameScenes::SetLessons(false);
        // The scene is loaded by name, so Register comes first, and the lessons are switched off
        // before the scene can start one.
        SceneManager::LoadScene(Ostrel::Scenes::GameScene::Name);
        // ready() is asked before each frame and looks the board up anew each time. The loop also
        // ends at the frame limit, hence the second test below it.
        for (int i = 0; i < kStartFrames && !ready(); ++i) frames(1);
        if (!ready()) {
            outcome.stuck = true;
            outcome.note = "the board never became ready for a move";
            return outcome;
        }
        // A level of 20 moves gets 80 turns. The surplus leaves room for turns that spend no move,
        // such as waits for a shuffle, and the limit ends a play that can find nothing more to do.
        const int turns = 3 * std::max(board_->moveCount, 1) + 20;
        for (int turn = 0; turn < turns && board_->status == GameStatus::Play; ++turn) {
            if (!move()) {
                // Nothing to do: the board shuffles itself after a turn that
                // leaves no slide; give it the time.
                frames(60);
            }
            int waited = 0;
            // A won or lost level keeps the board busy with its end: the turn is over.
            while (board_->gameType != GameType::Wait && board_->status == GameStatus::Play && waited < kTurnFrames) {
                frames(1);
                ++waited;
            }
            // 90 frames give 1.5 seconds. This is noted before the timeout test, so a turn that
            // never ended reports its full 60 seconds.
            outcome.longestTurn = std::max(outcome.longestTurn, waited * kFrame);
            // The loop's own conditions again: if they still hold, it stopped on the frame limit
            // and not because the turn ended.
            if (board_->gameType != GameType::Wait && board_->status == GameStatus::Play) {
                outcome.stuck = true;
                outcome.note = "a turn never ended";
                return outcome;
            }
        }
        frames(30);
        outcome.won = won_ || board_->status == GameStatus::Success;
        // After a win this is the count as the win showed, not what the board holds half a second
        // later.
        outcome.movesLeft = won_ ? movesAtWin_ : board_->moveCount;
        std::string left;
        for (const GoalCounter& goal : kGoalCounters) {
            // A counter below 0 counts as reached. Unclamped, counters of 3, -2 and 1 would sum to
            // 2 and hide part of the 4 still open.
            const int count = std::max(board_->*goal.counter, 0);
            outcome.goalsLeft += count;
            if (count > 0) left += std::string(left.empty() ? "" : ", ") + goal.name + " " + std::to_string(count);
        }
        if (!outcome.won) {
            // A status of Play here means the turn limit ran out before the board ended the level.
            // A full note reads like "lost with blue 3, ice 1 left".
            outcome.note = board_->status == GameStatus::Play ? "moves left but no move to make" : "lost";
            if (!left.empty()) outcome.note += " with " + left + " left";
        }
        return outcome;
    }

    // Also sets board_, which nothing else does, so it must have returned true before any code
    // that uses the board without a null test. A move count above 0 shows that the level's details
    // have arrived.
    bool ready() {
        board_ = Ostrel::Scenes::GameScene::CurrentBoard();
        return board_ && board_->levelSO && board_->moveCount > 0 && board_->gameType == GameType::Wait &&
               board_->status == GameStatus::Play;
    }

    // One move: a tap on a special piece when the board rates it higher,
    // else the slide of the best potential. False when there is none.
    bool move() {
        // A copy, so that potentials_ keeps the order in which the board reported it.
        std::vector<Potential> ranked = potentials_;
        // Largest group first; of equal ones the one reported last, as the hint picks.
        std::reverse(ranked.begin(), ranked.end());
        // The sort must be stable to keep the reversed order among equals: groups A of 3, B of 4
        // and C of 4, reported in that order, rank as C, B, A.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const Potential& a, const Potential& b) { return a.neighbors.size() > b.neighbors.size(); });
        // A best group of five or more counts as a slide that makes a special piece. It holds back
        // the tap on a lone special piece, but not the tap on a merge pair.
        const bool slideMakesSpecial = !ranked.empty() && ranked.front().neighbors.size() >= 5;
        if (auto special = specialToTap(slideMakesSpecial)) {
            tap(*special);
            return true;
        }
        // The largest group may have no slide, for instance because a lock ends its line, so the
        // smaller ones are tried in turn.
        for (const Potential& potential : ranked) {
            if (auto slide = slideOf(potential)) {
                drag(*slide);
                return true;
            }
        }
        return false;
    }

    // Merge pairs come first. Otherwise, unless a slide would make a special piece, it picks the
    // special piece nearest to an obstacle or a dot with layers left.
    std::optional<Vector2Int> specialToTap(bool slideMakesSpecial) const {
        // The pair was reported earlier, so its first cell is looked up again and skipped if no
        // special piece stands there now.
        for (const auto& pair : pairs_)
            if (const Dot* dot = pair.empty() ? nullptr : pieceAt(*board_, pair.front());
                dot && dot->itemType == ItemType::SpecialDot)
                return pair.front();
        if (slideMakesSpecial) return std::nullopt;
        std::vector<Vector2Int> specials, targets;
        for (int x = 0; x < board_->levelSO->width; ++x)
            for (int y = 0; y < board_->levelSO->height; ++y) {
                const Dot* dot = pieceAt(*board_, {x, y});
                if (!dot) continue;
                if (dot->itemType == ItemType::SpecialDot) specials.push_back({x, y});
                else if (dot->tileKind != TileKind::Dot || dot->breakableCount > 0) targets.push_back({x, y});
            }
        if (specials.empty()) return std::nullopt;
        // Steps along rows and columns: from (2,3) to (4,4) is 3. With no targets each special
        // piece scores 1000, and the first one found, lowest x and then lowest y, is taken.
        const auto distance = [&](Vector2Int c) {
            int nearest = 1000;
            for (Vector2Int t : targets) nearest = std::min(nearest, std::abs(c.x - t.x) + std::abs(c.y - t.y));
            return nearest;
        };
        return *std::min_element(specials.begin(), specials.end(),
                                 [&](Vector2Int a, Vector2Int b) { return distance(a) < distance(b); });
    }

    // The cells a press on `cell` moves along its line, in order: both ways
    // up to the first cell that does not slide; empty when a lock ends it.
    std::vector<Vector2Int> stretchThrough(Vector2Int cell, bool column) const {
        // In a row of 9, pressed at x 4 with cells 1 and 7 not sliding, the stretch is x 2 to 6.
        const int length = column ? board_->levelSO->height : board_->levelSO->width;
        const auto at = [&](int i) { return column ? Vector2Int(cell.x, i) : Vector2Int(i, cell.y); };
        if (!board_->IsSlide(cell.x, cell.y)) return {};
        int low = column ? cell.y : cell.x, high = low;
        while (low > 0 && board_->IsSlide(at(low - 1).x, at(low - 1).y)) --low;
        while (high + 1 < length && board_->IsSlide(at(high + 1).x, at(high + 1).y)) ++high;
        // Only the cells just beyond the two ends are looked at, and either may lie off the board,
        // hence the range test.
        for (int end : {low - 1, high + 1})
            if (end >= 0 && end < length && board_->spaceEnum(at(end).x, at(end).y) == TileKind::Lock) return {};
        std::vector<Vector2Int> cells;
        // Lowest to highest: joins() relies on this order to turn a shift into a new index.
        for (int i = low; i <= high; ++i) cells.push_back(at(i));
        return cells;
    }

    // The slide that brings the potential's pieces together: its group's
    // cells, moved by the slide, touch one another and the moved line.
    std::optional<Slide> slideOf(const Potential& potential) const {
        // The shortest slide wins over all lines through the group; of equal lengths the first one
        // found stays.
        std::optional<Slide> best;
        // Stretches found so far, by first cell and direction. Two members on one stretch share
        // both, so it is searched once.
        std::vector<std::pair<Vector2Int, bool>> tried;
        for (Vector2Int member : potential.neighbors) {
            for (bool column : {false, true}) {
                const auto stretch = stretchThrough(member, column);
                const int n = static_cast<int>(stretch.size());
                // Fewer than two cells cannot slide. This test must stand first, since an empty
                // stretch has no front().
                if (n < 2 || std::find(tried.begin(), tried.end(), std::pair{stretch.front(), column}) != tried.end())
                    continue;
                tried.emplace_back(stretch.front(), column);
                // The whole stretch moves whichever of its cells is pressed, so the first colour
                // dot serves as the handle. Without one the stretch is passed over.
                const auto pressed = std::find_if(stretch.begin(), stretch.end(),
                                                  [&](Vector2Int c) { return isColourDot(pieceAt(*board_, c)); });
                if (pressed == stretch.end()) continue;
                for (int by = 1; by < n; ++by) {
                    // The line wraps round, so a long slide equals a short one the other way: with
                    // 7 cells, 5 forward becomes -2, while 3 stays 3.
                    const int shorter = by <= n / 2 ? by : by - n;
                    if (best && std::abs(best->by) <= std::abs(shorter)) continue;
                    if (joins(potential, stretch, by)) best = Slide{*pressed, column, shorter};
                }
            }
        }
        return best;
    }

    static bool joins(const Potential& potential, const std::vector<Vector2Int>& stretch, int by) {
        const int n = static_cast<int>(stretch.size());
        std::vector<Vector2Int> moved;
        bool onLine = false;
        for (Vector2Int cell : potential.neighbors) {
            const auto at = std::find(stretch.begin(), stretch.end(), cell);
            if (at == stretch.end()) {
                moved.push_back(cell);
                continue;
            }
            onLine = true;
            // Wraps past the end: in a stretch of 5, index 3 moved by 4 lands on index 2.
            moved.push_back(stretch[static_cast<std::size_t>(((at - stretch.begin()) + by) % n)]);
        }
        // A group with no member on the line is not changed by the slide. Past this test `moved`
        // holds at least one cell, which front() needs.
        if (!onLine) return false;
        // Spreads from the first cell to side neighbours. The list grows while it is walked, so it
        // is walked by index; the group is joined when every moved cell has been reached.
        std::vector<Vector2Int> reached{moved.front()};
        for (std::size_t i = 0; i < reached.size(); ++i)
            for (Vector2Int c : moved)
                if (std::abs(c.x - reached[i].x) + std::abs(c.y - reached[i].y) == 1 &&
                    std::find(reached.begin(), reached.end(), c) == reached.end())
                    reached.push_back(c);
        return reached.size() == moved.size();
    }

    // One cell is one world unit, and the offset is in cells too. The main camera must exist, so
    // this works only once the scene has loaded.
    static Vector2 screenOf(Vector2Int cell, Vector2 offset = {}) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(
            {static_cast<float>(cell.x) + offset.x, static_cast<float>(cell.y) + offset.y, 0});
        return {p.x, p.y};
    }

    // As a finger makes it: down, along in twelve frames, a rest, up.
    void drag(const Slide& slide) {
        const Vector2 start = screenOf(slide.cell);
        const Vector2 end = screenOf(slide.cell, slide.column ? Vector2{0, float(slide.by)} : Vector2{float(slide.by), 0});
        ScriptedInput::Press(start);
        frames(2);
        constexpr int steps = 12;
        // A slide of -2 moves a sixth of a cell each frame towards the lower side, with no jump
        // from start to end.
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            ScriptedInput::Move({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
            frames(1);
        }
        frames(6);
        ScriptedInput::Release(end);
        // Lets the board leave its waiting state before play() tests for it; otherwise the turn
        // could look finished at once.
        frames(2);
    }

    // No Move comes between press and release, so the pointer stays on the cell throughout.
    void tap(Vector2Int cell) {
        const Vector2 at = screenOf(cell);
        ScriptedInput::Press(at);
        frames(3);
        ScriptedInput::Release(at);
        frames(1);
    }

    FrameDriver driver_;
    std::shared_ptr<LevelSO> level_;
    // Not owned: the scene's board, null until ready() finds one.
    Board* board_ = nullptr;
    std::vector<Potential> potentials_;
    std::vector<std::vector<Vector2Int>> pairs_;
    bool won_ = false;
    int movesAtWin_ = 0;
};

} // namespace

LevelPlayer::Outcome LevelPlayer::Play(const std::filesystem::path& file, std::uint64_t seed) {
    // Declared first so that it is destroyed last, after the level and the Player that use it.
    Engine engine({.seed = seed});
    Log::SetEcho(false); // the board's own reports would drown the table
    BoardTemplates::Register();
    std::string error;
    auto level = LevelSO::Load(file, &error);
    // A file that fails to load is neither won nor stuck; the loader's message becomes the note.
    if (!level) {
        Outcome outcome;
        outcome.note = error;
        return outcome;
    }
    return Player(engine, std::move(level)).run();
}

// The note goes last because it holds spaces, and it must stay on one line. A hung turn gives
// "outcome 0 1 0 0 60 a turn never ended".
std::string LevelPlayer::Encode(const Outcome& o) {
    std::ostringstream line;
    line << "outcome " << o.won << ' ' << o.stuck << ' ' << o.movesLeft << ' ' << o.goalsLeft << ' ' << o.longestTurn
         << ' ' << o.note;
    return line.str();
}

// The leading word tells an outcome from other output. When this returns false, `o` may be partly
// filled and should be dropped.
bool LevelPlayer::Decode(const std::string& text, Outcome& o) {
    std::istringstream line(text);
    std::string word;
    if (!(line >> word) || word != "outcome") return false;
    if (!(line >> o.won >> o.stuck >> o.movesLeft >> o.goalsLeft >> o.longestTurn)) return false;
    // Takes the rest of the line, spaces included. The read is not tested, since an empty note is
    // valid.
    std::getline(line >> std::ws, o.note);
    return true;
}
