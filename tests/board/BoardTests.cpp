// The board's state and event bus: its 29 handlers, queries and small operations.

#include "board/BoardFixture.h"
#include "foundation/InputManager.h"
#include "platform/input/ScriptedInput.h"
#include "support/EventSpy.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <set>

namespace Ostrel::Testing {
namespace {

using Board::Board;
using Enums::GameStatus;
using Enums::GameType;
using Enums::TileKind;
using InputTouch::InputManager;

// Handler counts of the 29 events the board attaches to, in its order.
std::vector<std::size_t> boardHandlerCounts() {
    // Position carries the meaning: index 5 is OnUpdate of the input manager in any two snapshots,
    // and a failure that prints i points to the event in that place here. The order must match
    // between calls, and the length the 29 asserted below.
    return {Board::OnGameType.handlerCount(),
            Board::onCheckType.handlerCount(),
            InputManager::OnMouseClickDown.handlerCount(),
            InputManager::OnMouseClickUp.handlerCount(),
            InputManager::OnMouseClickOver.handlerCount(),
            InputManager::OnUpdate.handlerCount(),
            Board::OnGetMoveCount.handlerCount(),
            Board::onAlignSpace.handlerCount(),
            Board::onToySnapBasket.handlerCount(),
            Board::onGameCheckToy.handlerCount(),
            Board::onGameCheckLetter.handlerCount(),
            Board::OnCheckBubble.handlerCount(),
            Board::OnCheckBreakable.handlerCount(),
            Board::OnCheckMobileBreakable.handlerCount(),
            Board::onCheckJoker.handlerCount(),
            Board::OnGamePotentialLight.handlerCount(),
            Board::onWriteFinishedDataBase.handlerCount(),
            Board::OnExtraMove.handlerCount(),
            Board::OnAddedCombineBombs.handlerCount(),
            Board::OnBoardMultiDotDestroy.handlerCount(),
            Board::OnBoardMonsterDestroy.handlerCount(),
            Board::OnGenerateWashMachineHit.handlerCount(),
            Board::OnCheckSeaBall.handlerCount(),
            Board::OnCheckBlockMonster.handlerCount(),
            Board::OnLoadMoveCount.handlerCount(),
            Board::OnGetStatus.handlerCount(),
            Board::OnPotentielMatchPutOff.handlerCount(),
            Board::OnJokerTutorialAlignBoard.handlerCount(),
            Board::OnGloveTutorialSlide.handlerCount()};
}

class BoardStateTest : public BoardTest {};

TEST_F(BoardStateTest, ABoardOfALaterSceneIsTheOnlyOneHearingTheEvents) {
    // Taken before this test makes a board, so the checks measure what one board adds and do not
    // need the events to start empty.
    const auto before = boardHandlerCounts();
    ASSERT_EQ(before.size(), 29u);
    // Levels of holes only: no piece adds handlers of its own to the counts.
    Board* first = MakeBoard(LevelFrom({"...", "..."}));
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(boardHandlerCounts()[i], before[i] + 1) << i;

    // Leaving the game scene and loading it again, several times over.
    for (int round = 0; round < 3; ++round) {
        // The frame after Destroy lets the removal take effect before the counts are read. A
        // handler left behind fails at once against the baseline, and repeated rounds would show
        // it piling up as before + 2, before + 3.
        Platform::Object::Destroy(first->gameObject());
        driver.advance(1);
        EXPECT_EQ(boardHandlerCounts(), before);
        first = MakeBoard(LevelFrom({"...", "..."}));
        driver.advance(1);
        for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(boardHandlerCounts()[i], before[i] + 1) << i;
    }
    // The answers come from the new board alone.
    first->moveCount = 17;
    first->status = GameStatus::Fail;
    EXPECT_EQ(Board::OnGetMoveCount.raise(), 17);
    EXPECT_EQ(Board::OnGetStatus.raise(), GameStatus::Fail);

    // A disabled board hears nothing; enabled again it is attached once.
    first->setEnabled(false);
    EXPECT_EQ(boardHandlerCounts(), before);
    first->setEnabled(true);
    // Exactly one more than the baseline rules out two mistakes: an event not attached again gives
    // before, one attached twice before + 2.
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(boardHandlerCounts()[i], before[i] + 1) << i;
}

// onCheckType writes the type and OnGameType reads it back; Play followed by Wait shows that the
// answer follows the field and not the first value set. The basket event carries no value and is
// seen through isUp.
TEST_F(BoardStateTest, TheTypeEventsSetAndAnswerTheBoardsGameType) {
    Board* board = BuildBoard(LevelFrom({"BBB", "GGG"}));
    Board::onCheckType.raise(GameType::Play);
    EXPECT_EQ(board->gameType, GameType::Play);
    EXPECT_EQ(Board::OnGameType.raise(), GameType::Play);
    Board::onCheckType.raise(GameType::Wait);
    EXPECT_EQ(Board::OnGameType.raise(), GameType::Wait);
    Board::onToySnapBasket.raise();
    EXPECT_TRUE(Inside(board).isUp);
}

TEST_F(BoardStateTest, OnlyBlankCellsAreBlankAndTheBoxKindsAreBoxes) {
    Board* board = MakeBoard(LevelFrom({"BBB"}));
    // One row of 19 columns replaces the level's 3-wide kind grid, so column k holds kind number k
    // and a single board can answer for each of them.
    board->spaceEnum = KindGrid(static_cast<int>(19), 1);
    for (int k = 0; k < 19; ++k) board->spaceEnum(k, 0) = static_cast<TileKind>(k);
    const std::set<TileKind> boxes{TileKind::Box,      TileKind::SpecialBox, TileKind::Lock,
                                   TileKind::ColorBox, TileKind::MultiDot,   TileKind::Monster};
    for (int k = 0; k < 19; ++k) {
        const auto kind = static_cast<TileKind>(k);
        SCOPED_TRACE(Board::TileKindName(kind));
        EXPECT_EQ(board->IsBlank(k, 0), kind == TileKind::blank);
        EXPECT_EQ(board->IsBox(k, 0), boxes.count(kind) == 1);
    }
    EXPECT_FALSE(board->IsBlank(19, 0)); // outside the grid: neither
    EXPECT_FALSE(board->IsBox(-1, 0));
}

TEST_F(BoardStateTest, ResetMatchArrayClearsTheWaitingRowsAsWellAsTheBoard) {
    Board* board = BuildBoard(LevelFrom({"BGB", "GBG"}));
    // A 2-row level gets a grid 2 * 2 + 10 = 14 rows high, so y runs from 0 to 13. The piece is
    // placed at y = 13 and y = 5, both above the visible rows, where a reset that stopped at the
    // level's height would leave it.
    ASSERT_EQ(board->matchArray.height(), 2 * 2 + 10);
    auto* piece = board->currentDots.front().get();
    board->matchArray(1, 13) = piece; // a new dot waiting in the top row
    board->matchArray(2, 5) = piece;
    Inside(board).ResetMatchArray();
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 14; ++y) EXPECT_FALSE(board->matchArray(x, y)) << x << "," << y;
    }
}

TEST_F(BoardStateTest, TheDebugListingNamesEveryVisibleCellColumnByColumn) {
    std::vector<std::string> rows(9, "BBBBBBBBB");
    // Level text is written top row first while y counts from the bottom, so with 9 rows the text
    // row for y = 3 is 8 - 3 = 5.
    rows[8 - 3][2] = '.'; // a hole at (2, 3)
    Board* board = BuildBoard(LevelFrom(rows));
    EventSpy labels(UserInterface::UIManager::onSetDebug);
    Inside(board).ShowMatchArray();
    ASSERT_EQ(labels.count(), 81u);
    EXPECT_EQ(labels.calls().front(), std::make_tuple(0, 0, std::string("Dot")));
    EXPECT_EQ(labels.calls()[1], std::make_tuple(0, 1, std::string("Dot")));
    EXPECT_EQ(labels.calls().back(), std::make_tuple(8, 8, std::string("Dot")));
    // Listing by column puts cell (x, y) at x * 9 + y, which is 21 for (2, 3). The hole keeps its
    // place under its own name, so the total stays 81.
    EXPECT_EQ(labels.calls()[2 * 9 + 3], std::make_tuple(2, 3, std::string("blank")));
}

TEST_F(BoardStateTest, TheDebugKeyListsTheCellsOnlyWhereDebugKeysAreOn) {
    Board* board = BuildBoard(LevelFrom({"BBB", "G.G"}));
    EXPECT_EQ(Inside(board).debugKeys, Ostrel::Board::BoardTestAccess::developmentBuild);
    EventSpy labels(UserInterface::UIManager::onSetDebug);
    // The spy's count adds up over both rounds, so the round with keys off must come first and
    // leave 0. The second then shows 3 * 2 = 6 cells, hole included; a listing on each of the
    // three held frames would give 18.
    for (bool keys : {false, true}) {
        Inside(board).debugKeys = keys;
        Platform::ScriptedInput::KeyDown(Platform::Key::A);
        driver.advance(3); // held: listed once
        Platform::ScriptedInput::KeyUp(Platform::Key::A);
        driver.advance(1);
        EXPECT_EQ(labels.count(), keys ? 6u : 0u);
    }
}

TEST_F(BoardStateTest, TheJokerTutorialHidesAndShowsTheMasksAndTheWaterTogether) {
    BuildBoard(LevelFrom({"BBB"}));
    Board::OnJokerTutorialAlignBoard.raise(false);
    EXPECT_FALSE(maskHolder->activeSelf());
    EXPECT_FALSE(waterEffect->activeSelf());
    Board::OnJokerTutorialAlignBoard.raise(true);
    EXPECT_TRUE(maskHolder->activeSelf());
    EXPECT_TRUE(waterEffect->activeSelf());
}

TEST_F(BoardStateTest, SetNeighBoursHandsThePiecesTheBoardsGridsAndSize) {
    Board* board = BuildBoard(LevelFrom({"B.B", "GGG"}));
    int calls = 0;
    // Attached after the board is built, so nothing raised during the build is counted. Comparing
    // addresses shows that the handler receives the board's own grids and not copies.
    Board::onNeighBours.attach(this, [&](ObjectGrid& grid, BoolGrid& holes, int w, int h, bool value) {
        ++calls;
        EXPECT_EQ(&grid, &board->matchArray);
        EXPECT_EQ(&holes, &board->spaceArray);
        EXPECT_EQ(w, 3);
        EXPECT_EQ(h, 2);
        EXPECT_TRUE(value);
        EXPECT_TRUE(holes(1, 1));
    });
    Inside(board).SetNeighBours(true);
    // The handler refers to locals of this test, so it must be off the event before they go out of
    // scope.
    Board::onNeighBours.detachAll(this);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace Ostrel::Testing
