// Many turns as a player plays them: on the real game scene, seeded slides
// that match are dragged through the input layer one after another, and
// after every turn the board must have rested in time and be whole: no cell
// left empty under a dot, no cell still marked as a lock without one, and
// nothing drawn on the pieces' layers but the live pieces and the tiles.

#include "BoardMoves.h"
#include "SceneStoreTest.h"
#include "board/Board.h"
#include "events/MissionManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "pieces/Dot.h"
#include "platform/core/Engine.h"
#include "platform/core/Rng.h"
#include "platform/core/SceneManager.h"
#include "platform/device/AssetFolder.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "scenes/GameScene.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Board::Board;
using Ostrel::Enums::GameType;
using Ostrel::Enums::SoundType;
using Ostrel::Enums::TileKind;
using Ostrel::Scenes::GameScene;
using Ostrel::Testing::EventSpy;

namespace BoardMoves = Ostrel::Testing::BoardMoves;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// What one turn did, as its visible steps show it.
struct Turn {
    double seconds = 0.0;  // from the release until the board was given back
    std::size_t refills = 0; // refill passes ended (each started by a match)
    std::size_t drops = 0;   // Drop cues: column starts and diagonal slides
    std::size_t returns = 0; // the cover lowered: the board given back
};

// The longest a turn may take, from the board's own delays. Every step
// ends on a frame, so each is given one frame more.
// - The snap: 0.1 s. A slide that matched nothing slides back in 0.15 s.
// - A refill pass: one frame after the destroy step, then 0.15 s before the
//   fall (0.3 s for a pass without new dots, the longer is taken); the
//   fall's last piece starts at most 0.25 s + 0.055 s for each further
//   column + 0.05 s for each further piece of its column, and moves for
//   0.1 s; the landing then starts the next pass at once.
// - A diagonal slide: two moves of at most 0.051 s and, from a column open
//   to the top, the new dot's 0.05 s fall; each ends in one Drop cue, so the
//   Drop cues (the fall's column starts play it too) count them from above.
// - Each return to the player: 0.5 s, and when no slide is left the
//   shuffle that follows: its 0.1 s timer, 0.005 s of stagger per cell and
//   its 0.5 s moves (the passes it starts are counted above).
double TurnBound(const Turn& turn, int width, int height) {
    const double snap = 0.1 + 0.15 + 2 * kFrame;
    const double pass =
        kFrame + 0.3 + 0.25 + 0.055 * (width - 1) + 0.05 * (height - 1) + 0.1 + 4 * kFrame;
    const double diagonal = 2 * 0.051 + 0.05 + 3 * kFrame;
    const double giveBack = 0.5 + 0.1 + 0.005 * width * height + 0.5 + 3 * kFrame;
    return snap + pass * double(turn.refills) + diagonal * double(turn.drops) +
           giveBack * double(std::max<std::size_t>(turn.returns, 1));
}

class TurnScenario : public Ostrel::Testing::SceneStoreTest {
protected:
    TurnScenario() { signIn(); }

    Board* startLevel(int level) {
        Board* board = startOnLevel(level);
        frames(150);
        return board;
    }

    // One seeded matching slide and its whole turn; false when no row or
    // column of dots has a matching slide left.
    bool playTurn(Board& board, Rng& choice, Turn& turn) {
        // Whole lines of colour dots first; a board whose every line a hole
        // or a fixed piece cuts (towers, baskets along the bottom) slides
        // the stretches between them.
        const auto slides = BoardMoves::MatchingSlides(BoardMoves::ColoursOf(board));
        const auto presses = slides.empty() ? BoardMoves::MatchingPresses(board) : std::vector<BoardMoves::Press>{};
        if (slides.empty() && presses.empty()) return false;
        EventSpy refills(Ostrel::MissionSystem::MissionManagerEvents::onSceneToCanvasDelay);
        EventSpy sounds(Ostrel::Sound::SoundManagerEvents::onSFX);
        EventSpy cover(Ostrel::UserInterface::UIManagerEvents::onMaskPanel);
        if (!slides.empty()) {
            BoardMoves::DragRun(slides[std::size_t(choice.Next(int(slides.size())))], [this](int n) { frames(n); });
        } else {
            BoardMoves::Drag(presses[std::size_t(choice.Next(int(presses.size())))], [this](int n) { frames(n); });
        }
        int elapsed = 0;
        // Far beyond any bound: a board that never rests fails below.
        while (board.gameType != GameType::Wait && elapsed < 60 * 120) {
            frames(1);
            ++elapsed;
        }
        turn = Turn{};
        turn.seconds = elapsed * kFrame;
        turn.refills = refills.count();
        for (const auto& [type, pitch] : sounds.calls()) turn.drops += type == SoundType::Drop ? 1 : 0;
        for (const auto& [shown] : cover.calls()) turn.returns += shown ? 0 : 1;
        frames(30); // the player looks before the next slide
        return true;
    }

    static Dot* pieceAt(const Board& board, int x, int y) {
        GameObject* object = board.matchArray(x, y).get();
        return object ? object->GetComponent<Dot>() : nullptr;
    }

    // Cells without a piece (or holding the empty-cell placeholder) that lie
    // under a dot with nothing fixed between: a refill that stopped short.
    static std::vector<std::string> emptyUnderDots(const Board& board) {
        std::vector<std::string> found;
        const int w = board.levelSO->width, h = board.levelSO->height;
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                if (board.IsBlank(x, y)) continue;
                const Dot* here = pieceAt(board, x, y);
                if (here && here->tileKind != TileKind::Empty) continue;
                for (int above = y + 1; above < h; ++above) {
                    if (board.IsBlank(x, above)) continue;
                    const Dot* piece = pieceAt(board, x, above);
                    if (!piece || piece->tileKind == TileKind::Empty) continue;
                    if (piece->tileKind == TileKind::Dot)
                        found.push_back(std::to_string(x) + "," + std::to_string(y));
                    break; // the first piece above decides: a dot, or something fixed
                }
            }
        }
        return found;
    }

    // Cells whose kind still reads as a lock without a lock standing there.
    static std::vector<std::string> staleLockCells(const Board& board) {
        std::vector<std::string> found;
        for (int x = 0; x < board.levelSO->width; ++x) {
            for (int y = 0; y < board.levelSO->height; ++y) {
                if (board.spaceEnum(x, y) != TileKind::Lock) continue;
                const Dot* piece = pieceAt(board, x, y);
                if (!piece || piece->tileKind != TileKind::Lock)
                    found.push_back(std::to_string(x) + "," + std::to_string(y));
            }
        }
        return found;
    }

    // Pictures drawn on the pieces' layers that belong to neither a live
    // piece nor a tile. Particle effects are left out: each removes itself
    // once its particles are gone.
    static std::vector<std::string> strayPictures(const Board& board) {
        std::set<const GameObject*> owners;
        for (const auto& entry : board.currentDots) {
            if (entry.get()) owners.insert(entry.get());
        }
        for (int x = 0; x < board.levelSO->width; ++x) {
            for (int y = 0; y < board.levelSO->height; ++y) {
                if (board.allTilesA(x, y)) owners.insert(board.allTilesA(x, y).get());
            }
        }
        std::vector<std::string> found;
        for (Renderer* renderer : Engine::current().system<RenderSystem>().sortedRenderers()) {
            if (dynamic_cast<ParticleSystem*>(renderer)) continue;
            const std::string& layer = renderer->sortingLayerName();
            if (layer != "Dot" && layer != "GhostDot") continue;
            bool owned = false;
            for (const Transform* t = renderer->transform(); t && !owned; t = t->parent())
                owned = owners.count(t->gameObject()) > 0;
            if (!owned) found.push_back(renderer->gameObject()->name());
        }
        return found;
    }

    // "a b b" reads "a b x2": a failure names each thing once.
    static std::string joined(const std::vector<std::string>& items) {
        std::map<std::string, int> counted;
        for (const auto& item : items) ++counted[item];
        std::ostringstream out;
        for (const auto& [item, n] : counted) out << item << (n > 1 ? " x" + std::to_string(n) : "") << ' ';
        return out.str();
    }

    // Plays `turns` seeded slides and checks the board after each.
    void playAndCheck(int level, int turns, std::uint64_t seed, bool checkLength) {
        Board* board = startLevel(level);
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(board->levelSO);
        Rng choice(seed);
        for (int t = 0; t < turns && board->status == Ostrel::Enums::GameStatus::Play; ++t) {
            Turn turn;
            if (!playTurn(*board, choice, turn)) break;
            ++played;
            cascades += turn.refills > 1 ? 1 : 0;
            ASSERT_EQ(board->gameType, GameType::Wait) << "turn " << t << " never ended";
            if (checkLength) {
                const double bound = TurnBound(turn, board->levelSO->width, board->levelSO->height);
                EXPECT_LE(turn.seconds, bound)
                    << "turn " << t << ": " << turn.refills << " refills, " << turn.drops << " drops, "
                    << turn.returns << " returns";
            }
            EXPECT_EQ(joined(emptyUnderDots(*board)), "") << "turn " << t << ": cells left empty under dots";
            EXPECT_EQ(joined(staleLockCells(*board)), "") << "turn " << t << ": cells marked lock without one";
            EXPECT_EQ(joined(strayPictures(*board)), "") << "turn " << t << ": drawn over the board";
        }
    }

    int played = 0;
    int cascades = 0;
};

// Regression: a lock whose last side opened mid-turn gave its dot back its
// colour while the cell stayed a lock until the turn ended, so the dot
// could not fall, and once matched in the same turn its cell was never
// refilled; the diagonal refill then ended the pass at that cell and left
// more cells empty under dots. Level 6 opens its locks within these turns.
TEST_F(TurnScenario, the_locks_of_level_6_open_and_every_cell_refills) {
    playAndCheck(6, 12, 1, false);
    EXPECT_GE(played, 6) << "the level kept offering slides";
}

// Regression: the flying copies a group of five or more sends to its
// special piece stayed drawn, shrunken, over the board for good when no
// special piece could be made, as level 1's cascades show.
TEST_F(TurnScenario, after_the_cascades_of_level_1_only_live_pieces_are_drawn) {
    playAndCheck(1, 10, 7, false);
    EXPECT_GE(cascades, 1) << "these turns include a cascade";
}

// Regression: when the game ended during a refill, tearing the scene down
// stopped the pieces' falls, and their ends carried the pass on into the
// board being torn down: "a routine could not be started because the object
// 'Board' is inactive". A turn cut off with its scene now ends with it.
TEST_F(TurnScenario, a_scene_torn_down_mid_refill_starts_nothing_on_its_board) {
    Board* board = startLevel(1);
    ASSERT_NE(board, nullptr);
    auto slide = BoardMoves::FindRowSlide(BoardMoves::ColoursOf(*board));
    ASSERT_TRUE(slide);
    EventSpy refills(Ostrel::MissionSystem::MissionManagerEvents::onSceneToCanvasDelay);
    BoardMoves::Gesture(BoardMoves::ScreenOf(float(slide->from), float(slide->row)),
                        BoardMoves::ScreenOf(float(slide->from + slide->by), float(slide->row)),
                        [this](int n) { frames(n); });
    seconds(0.4); // the snap, the match, and the fall under way
    ASSERT_EQ(board->gameType, GameType::Play);
    ASSERT_EQ(refills.count(), 0u) << "still in the first refill";
    log.clear();
    GameObject::Destroy(board->gameObject()->transform()->root()->gameObject());
    frames(60);
    EXPECT_EQ(log.count(LogType::Warning), 0) << (log.messages().empty() ? "" : log.messages().front().text);
    EXPECT_EQ(log.count(LogType::Error), 0);
}

// Every shipped level, one case each: turns of seeded slides, each within
// the bound its own steps allow (see TurnBound), the board whole after each.
class ShippedLevelTurns : public TurnScenario, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevelTurns, every_turn_lasts_only_as_long_as_its_visible_steps) {
    playAndCheck(GetParam(), 12, std::uint64_t(GetParam()) * 7919u, true);
    EXPECT_GE(played, 1) << "the level offered a slide";
}

std::vector<int> ShippedLevels() {
    std::vector<int> levels;
    for (const auto& entry : std::filesystem::directory_iterator(AssetFolder::Path("levels"))) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("level", 0) != 0 || entry.path().extension() != ".json") continue;
        levels.push_back(std::stoi(name.substr(5)));
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTurns, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

} // namespace
