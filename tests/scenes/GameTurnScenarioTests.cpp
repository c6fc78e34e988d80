// A move as a player makes it: on level 1 started on its own (seeded), a
// finger drags a row across the screen through the input layer to a place
// where it matches; the run snaps, the group goes, new dots fall in with the
// smart drop's colours, and the board comes back to rest with one move
// spent and every cell holding a colour again.

#include "backend/DataBaseManager.h"
#include "board/Board.h"
#include "pieces/Dot.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudBackend.h"
#include "platform/cloud/CloudStore.h"
#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/core/MainThread.h"
#include "platform/core/SceneManager.h"
#include "platform/device/AssetFolder.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "SceneStoreTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Board::Board;
using Ostrel::Enums::DotType;
using Ostrel::Enums::GameType;
using Ostrel::Scenes::GameScene;
using Ostrel::Scenes::GameScenes;

namespace {

bool IsColour(DotType t) { return static_cast<int>(t) <= static_cast<int>(DotType::Yellow); }

class GameTurnScenario : public Ostrel::Testing::SceneStoreTest {
protected:
    GameTurnScenario() { signIn(); }

    // The colours on the board now, [x][y]; DotType::None where no colour.
    std::vector<std::vector<DotType>> colours(const Board& board) const {
        int w = board.levelSO->width, h = board.levelSO->height;
        std::vector<std::vector<DotType>> grid(w, std::vector<DotType>(h, DotType::None));
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (board.matchArray(x, y))
                    if (const Dot* dot = board.matchArray(x, y)->GetComponent<Dot>(); dot && IsColour(dot->dotType))
                        grid[x][y] = dot->dotType;
        return grid;
    }

    // A row shift that lines up three of a colour (the wrap-around kept).
    struct Slide {
        int row, from, by;
    };
    static std::optional<Slide> FindRowSlide(const std::vector<std::vector<DotType>>& grid) {
        int w = int(grid.size()), h = int(grid[0].size());
        auto threeInALine = [&](const std::vector<std::vector<DotType>>& g) {
            for (int x = 0; x < w; ++x)
                for (int y = 0; y < h; ++y) {
                    DotType c = g[x][y];
                    if (c == DotType::None) continue;
                    if (x + 2 < w && g[x + 1][y] == c && g[x + 2][y] == c) return true;
                    if (y + 2 < h && g[x][y + 1] == c && g[x][y + 2] == c) return true;
                }
            return false;
        };
        for (int y = 0; y < h; ++y) {
            bool full = true;
            for (int x = 0; x < w; ++x) full = full && grid[x][y] != DotType::None;
            if (!full) continue;
            for (int by = 1; by < w; ++by) {
                auto g = grid;
                for (int x = 0; x < w; ++x) g[(x + by) % w][y] = grid[x][y];
                if (threeInALine(g)) return Slide{y, 1, by <= w / 2 ? by : by - w};
            }
        }
        return std::nullopt;
    }

    Vector2 screenOf(float x, float y) const {
        Vector3 p = Camera::main()->WorldToScreenPoint({x, y, 0});
        return {p.x, p.y};
    }

    Board* startLevel(int level) {
        GameScene::RegisterStandalone(level);
        SceneManager::LoadScene(GameScene::Name);
        frames(150);
        return GameScene::CurrentBoard();
    }

    // Drags the row of `slide` through the input layer, then lifts, and
    // lets the turn run until the board rests (or 20 s pass).
    void play(Board& board, const Slide& slide) {
        Vector2 start = screenOf(float(slide.from), float(slide.row));
        Vector2 end = screenOf(float(slide.from + slide.by), float(slide.row));
        ScriptedInput::Press(start);
        frames(2);
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            float t = float(i) / steps;
            ScriptedInput::Move({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
            frames(1);
        }
        frames(6); // the finger rests before it lifts
        ScriptedInput::Release(end);
        frames(2);
        for (int i = 0; i < 60 * 20 && board.gameType != GameType::Wait; ++i) frames(1);
    }

};

// The board's colours as one number (FNV-1a over the cells in order).
std::uint64_t BoardHash(const std::vector<std::vector<DotType>>& grid) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const auto& column : grid)
        for (DotType t : column) {
            hash ^= std::uint64_t(static_cast<int>(t) + 1);
            hash *= 1099511628211ull;
        }
    return hash;
}

// The seed of the engine (12345) and this gesture give this board; a change
// in any random draw, in the smart drop's choice or in the turn's order of
// work shows here. Update it only for an intended change of the game.
constexpr std::uint64_t kPinnedBoardAfterTheTurn = 15861988838629000354ull;

TEST_F(GameTurnScenario, a_dragged_row_that_matches_resolves_and_the_board_rests_with_a_move_spent) {
    Board* board = startLevel(1);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->levelSO);
    ASSERT_GT(board->moveCount, 0);
    ASSERT_EQ(board->gameType, GameType::Wait);
    const int movesBefore = board->moveCount;

    auto slide = FindRowSlide(colours(*board));
    ASSERT_TRUE(slide) << "level 1 with this seed has a matching row slide";
    play(*board, *slide);
    ASSERT_EQ(board->gameType, GameType::Wait) << "every turn ends";
    EXPECT_EQ(board->moveCount, movesBefore - 1);
    auto after = colours(*board);
    for (int x = 0; x < board->levelSO->width; ++x)
        for (int y = 0; y < board->levelSO->height; ++y)
            EXPECT_NE(after[x][y], DotType::None) << "cell " << x << "," << y << " holds a colour again";
    EXPECT_EQ(BoardHash(after), kPinnedBoardAfterTheTurn) << "the seeded turn is replayed exactly";
}

} // namespace

namespace {

// The level's end as the store sees it: the play record opened at the
// level's start holds "S" after a win and "F" after the last move is spent
// with goals left.
class LevelEndScenario : public GameTurnScenario {
protected:
    void endLevel(bool win, Ostrel::Enums::GameStatus status, const char* letter) {
        Board* board = startLevel(1);
        ASSERT_NE(board, nullptr);
        std::string record = DataBaseManager::OnGetGameID.raise();
        ASSERT_EQ(record.size(), 36u) << "the start record exists";
        if (win) {
            board->blueCount = 0; // nothing left to do but make a move
        } else {
            Board::OnLoadMoveCount.raise(1); // the last move
        }
        auto slide = FindRowSlide(colours(*board));
        ASSERT_TRUE(slide);
        play(*board, *slide);
        frames(60);
        EXPECT_EQ(board->status, status);
        FieldMap stored = storedDocument("games/" + record);
        ASSERT_TRUE(stored.contains("status")) << "the play record is in the store";
        EXPECT_EQ(stored.at("status"), FieldValue(std::string(letter)));
    }
};

TEST_F(LevelEndScenario, a_won_level_leaves_S_in_its_play_record) {
    endLevel(true, Ostrel::Enums::GameStatus::Success, "S");
}

TEST_F(LevelEndScenario, a_level_lost_on_its_last_move_leaves_F_in_its_play_record) {
    endLevel(false, Ostrel::Enums::GameStatus::Fail, "F");
}

} // namespace
