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
#include "BoardMoves.h"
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

namespace BoardMoves = Ostrel::Testing::BoardMoves;

namespace {

class GameTurnScenario : public Ostrel::Testing::SceneStoreTest {
protected:
    GameTurnScenario() { signIn(); }

    Board* startLevel(int level) {
        Board* board = startOnLevel(level);
        frames(150);
        return board;
    }

    static BoardMoves::Colours colours(const Board& board) { return BoardMoves::ColoursOf(board); }
    static std::optional<BoardMoves::Slide> FindRowSlide(const BoardMoves::Colours& grid) {
        return BoardMoves::FindRowSlide(grid);
    }
    void play(Board& board, const BoardMoves::Slide& slide) {
        BoardMoves::DragRow(board, slide, [this](int n) { frames(n); });
    }
};

// The seed of the engine (12345) and this gesture give this board; a change
// in any random draw, in the smart drop's choice or in the turn's order of
// work shows here. Update it only for an intended change of the game.
constexpr std::uint64_t kPinnedBoardAfterTheTurn = 1619199347957542943ull;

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
    EXPECT_EQ(BoardMoves::BoardHash(after), kPinnedBoardAfterTheTurn) << "the seeded turn is replayed exactly";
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
