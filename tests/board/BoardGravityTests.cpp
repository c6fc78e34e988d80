// Gravity and refill: pieces fall through holes, placeholders drop into the
// emptied columns and take the smart drop's colours before they fall, cells
// under fixed cells fill diagonally, and the pass always ends.

#include "board/BoardFixture.h"
#include "events/MissionManagerEvents.h"
#include "pieces/SmartDrop.h"
#include "pieces/SmartDropSnapshot.h"
#include "platform/core/Mathf.h"
#include "support/EventSpy.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace Ostrel::Testing {

// The refill's steps are the board's own (its turn loop, explosions and
// jokers call them); the tests reach them through member pointers taken in
// explicit instantiations, where the language skips access checks.

namespace {

using Enums::DotType;
using Enums::GameStatus;
using Enums::GameType;
using Enums::TileKind;
using Platform::GameObject;
using Platform::Vector2Int;

// A fixed piece standing for boxes: it cuts its column and never falls.
void RegisterBox() {
    if (Platform::ObjectTemplates::Has("TestBox")) return;
    Platform::ObjectTemplates::Register("TestBox", [] {
        GameObject* root = GameObject::Create("TestBox");
        auto* dot = root->AddComponent<Dot>();
        dot->dotType = dot->_defaultDotType = DotType::Box;
        dot->tileKind = dot->_defaultTileType = TileKind::Box;
        return root;
    });
}

class BoardGravityTest : public BoardTest {
protected:
    BoardGravityTest() {
        RegisterBox();
        // The real smart drop, attached before the board so its answer is in
        // every snapshot the spies below see.
        smartDrop = GameObject::Create("SmartDrop")->AddComponent<SmartDrop>();
    }

    // A level from text; 'X' cells hold a box.
    std::shared_ptr<LevelSO> Level(const std::vector<std::string>& rows) {
        std::vector<std::string> plain = rows;
        std::vector<Vector2Int> boxes;
        const int h = static_cast<int>(rows.size());
        for (int r = 0; r < h; ++r) {
            for (std::size_t x = 0; x < rows[r].size(); ++x) {
                if (rows[r][x] != 'X') continue;
                plain[r][x] = 'B';
                boxes.push_back({static_cast<int>(x), h - 1 - r});
            }
        }
        auto level = LevelFrom(plain);
        for (const auto cell : boxes) {
            level->column(cell.x)[static_cast<std::size_t>(cell.y)].dotObject =
                Platform::ObjectTemplates::Get("TestBox");
        }
        return level;
    }

    // As the destroy step leaves a matched cell.
    static void Clear(Board::Board& board, int x, int y) {
        GameObject* object = board.matchArray(x, y).get();
        ASSERT_NE(object, nullptr) << "cell (" << x << "," << y << ") holds no piece";
        std::erase_if(board.currentDots, [object](const auto& r) { return r.get() == object; });
        board.matchArray(x, y) = nullptr;
        GameObject::Destroy(object);
    }

    static void Drop(Board::Board& board) { Inside(board).DropAndNewDot(); }

    // Runs the pass until its end reached the next match pass.
    void RunPass(Board::Board& board) {
        EventSpy<MissionSystem::MissionManagerEvents::GameSceneToCanvasDelay> ended(
            MissionSystem::MissionManagerEvents::onSceneToCanvasDelay);
        Drop(board);
        ASSERT_TRUE(driver.runUntil([&] { return ended.count() > 0; }, 600)) << "the refill pass never ended";
        driver.advanceSeconds(0.1); // the landing punches, and destruction at the frame's end
    }

    // Runs a whole turn from its first refill until the board is given back.
    void RunTurn(Board::Board& board) {
        EventSpy<UserInterface::UIManager::GameMaskPanel> cover(UserInterface::UIManager::onMaskPanel);
        board.gameType = GameType::Play;
        Drop(board);
        const bool back = driver.runUntil(
            [&] { return cover.count() > 0 && !std::get<0>(cover.last()) && board.gameType == GameType::Wait; }, 1200);
        ASSERT_TRUE(back) << "the turn never gave the board back";
        driver.advanceSeconds(0.1);
    }

    static bool IsColourDot(const Dot* piece) {
        return piece && piece->tileKind == TileKind::Dot && Enums::ToInt(piece->dotType) <= 5;
    }

    // Every live piece stands on its cell and the grid holds it there.
    static void ExpectSettled(Board::Board& board) {
        for (const auto& entry : board.currentDots) {
            GameObject* object = entry.get();
            ASSERT_NE(object, nullptr);
            const auto at = object->transform()->position();
            const int x = Platform::Mathf::nearest(at.x);
            const int y = Platform::Mathf::nearest(at.y);
            EXPECT_NEAR(at.x, x, 1e-4);
            EXPECT_NEAR(at.y, y, 1e-4);
            ASSERT_TRUE(board.matchArray.contains(x, y));
            EXPECT_EQ(board.matchArray(x, y).get(), object) << "piece at (" << x << "," << y << ")";
            EXPECT_LT(y, board.levelSO->height) << "a piece was left in the waiting rows";
        }
    }

    SmartDrop* smartDrop = nullptr;
};

TEST_F(BoardGravityTest, PiecesFallPastHolesAndTheNewDotsTakeTheSmartDropsColours) {
    // Column 0 has a hole at row 2; column 1 loses its two lowest dots.
    Board::Board* board = BuildBoard(Level({
        "RGB",
        ".YR",
        "GBY",
        "BRG",
    }));
    GameObject* green = board->matchArray(0, 1).get();
    GameObject* red = board->matchArray(0, 3).get();
    GameObject* yellow = board->matchArray(1, 2).get();
    GameObject* topGreen = board->matchArray(1, 3).get();
    Clear(*board, 0, 0);
    Clear(*board, 1, 0);
    Clear(*board, 1, 1);
    driver.advance(1);

    EventSpy<SmartDrop::GameSmartDrop> snapshots(SmartDrop::OnSmartDrop);
    RunPass(*board);

    // Straight down, past the hole: nothing lands on it.
    EXPECT_EQ(board->matchArray(0, 0).get(), green);
    EXPECT_EQ(board->matchArray(0, 1).get(), red);
    EXPECT_EQ(board->matchArray(0, 2).get(), nullptr);
    EXPECT_EQ(board->matchArray(1, 0).get(), yellow);
    EXPECT_EQ(board->matchArray(1, 1).get(), topGreen);

    // One refill snapshot listing the placeholders that found a board cell,
    // column by column, bottom-up; each became a dot of the chosen colour.
    ASSERT_EQ(snapshots.count(), 1u);
    const SmartDropSnapshot& sent = std::get<1>(snapshots.last());
    EXPECT_TRUE(sent.isSmart);
    const std::vector<Vector2Int> placeholders{{0, 3}, {1, 2}, {1, 3}};
    EXPECT_EQ(sent.colors[SmartDropSnapshot::SmartList], placeholders);
    for (const auto cell : placeholders) {
        const Dot* piece = PieceAt(*board, cell.x, cell.y);
        ASSERT_TRUE(IsColourDot(piece)) << "cell (" << cell.x << "," << cell.y << ") holds no colour dot";
        EXPECT_EQ(piece->dotType, sent.TypeAt(cell));
        EXPECT_EQ(board->spaceEnum(cell.x, cell.y), TileKind::Dot);
    }
    for (const auto& entry : board->currentDots) {
        ASSERT_NE(entry->GetComponent<Dot>()->dotType, DotType::Smart) << "a placeholder is still on the board";
    }
    EXPECT_EQ(board->currentDots.size(), 11u);
    ExpectSettled(*board);
    EXPECT_TRUE(Inside(board).newDotList.empty());
    EXPECT_TRUE(Inside(board).dotXList.empty());
}

TEST_F(BoardGravityTest, ColumnsStartFallingInTurnAfterTheirStagger) {
    // Three cells of column 0 and one of column 2 empty: column 0's first
    // piece starts 0.25 s after the fall begins, column 2's after about 0.15 s.
    Board::Board* board = BuildBoard(Level({
        "RGBY",
        "GYRB",
        "BRGP",
        "YBOR",
    }));
    for (int y : {1, 2, 3}) Clear(*board, 0, y);
    Clear(*board, 2, 3);
    driver.advance(1);
    Drop(*board);
    // The routine waits 0.15 s before the fall is scheduled.
    driver.advanceSeconds(0.15 + 0.2);
    const GameObject* lowNew = board->matchArray(0, 1).get();
    const GameObject* otherNew = board->matchArray(2, 3).get();
    ASSERT_NE(lowNew, nullptr);
    ASSERT_NE(otherNew, nullptr);
    EXPECT_FLOAT_EQ(lowNew->transform()->position().y, 4.0f) << "column 0 started before its 0.25 s";
    EXPECT_LT(otherNew->transform()->position().y, 4.0f) << "column 2 had not started after 0.2 s";
    driver.advanceSeconds(1.0);
    ExpectSettled(*board);
}

TEST_F(BoardGravityTest, TheMoveIsSpentOnceExceptInCascadesJokersAndPuzzleLevels) {
    // A puzzle level spends its move when the turn ends instead.
    struct Case {
        const char* name;
        bool cascade;
        bool joker;
        bool puzzle;
        int afterPass;
        int afterTurn;
    };
    const Case cases[] = {
        {"player move", false, false, false, 9, 9},
        {"cascade pass", true, false, false, 10, 10},
        {"joker pass", false, true, false, 10, 10},
        {"puzzle level", false, false, true, 10, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = Level({"RG", "BY"});
        level->isPuzzleLevel = c.puzzle;
        level->grassCount = 1; // a goal nothing counts down: the level plays on
        Board::Board* board = BuildBoard(level);
        Board::Board::OnLoadMoveCount.raise(10);
        Inside(board)._isAutoMatch = c.cascade;
        Inside(board)._isSelectedJoker = c.joker;
        EventSpy<UserInterface::UIManager::GameMoveCountText> shown(UserInterface::UIManager::onMoveCountText);
        Clear(*board, 1, 1);
        driver.advance(1);
        RunTurn(*board);
        EXPECT_EQ(board->moveCount, c.afterTurn);
        EXPECT_EQ(shown.count(), c.afterTurn == 10 ? 0u : 1u);
        // The pass itself spends its move as it starts.
        Clear(*board, 1, 1);
        driver.advance(1);
        const int before = board->moveCount;
        Inside(board)._isAutoMatch = c.cascade;
        Inside(board)._isSelectedJoker = c.joker;
        Drop(*board);
        EXPECT_EQ(before - board->moveCount, 10 - c.afterPass);
        driver.advanceSeconds(2.0);
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

TEST_F(BoardGravityTest, APassWithoutEmptyCellsEndsAfterItsWait) {
    Board::Board* board = BuildBoard(Level({"RG", "BY"}));
    EventSpy<MissionSystem::MissionManagerEvents::GameSceneToCanvasDelay> ended(
        MissionSystem::MissionManagerEvents::onSceneToCanvasDelay);
    EventSpy<SmartDrop::GameSmartDrop> snapshots(SmartDrop::OnSmartDrop);
    Drop(*board);
    driver.advanceSeconds(0.25);
    EXPECT_EQ(ended.count(), 0u);
    driver.advanceSeconds(0.1);
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_EQ(snapshots.count(), 0u);
    EXPECT_EQ(board->currentDots.size(), 4u);
}

TEST_F(BoardGravityTest, AFixedCellCutsItsColumnAndTheCellUnderItFillsDiagonally) {
    // (1, 0) empties under the box at (1, 1): its new dot finds no room and
    // is destroyed; the yellow dot at (0, 1) slides into (1, 0), the blue
    // above it falls and a new dot drops into column 0.
    Board::Board* board = BuildBoard(Level({
        "BGR",
        "YXP",
        "GOO",
    }));
    GameObject* yellow = board->matchArray(0, 1).get();
    GameObject* blue = board->matchArray(0, 2).get();
    GameObject* box = board->matchArray(1, 1).get();
    Clear(*board, 1, 0);
    driver.advance(1);
    EventSpy<SmartDrop::GameSmartDrop> snapshots(SmartDrop::OnSmartDrop);
    RunPass(*board);

    EXPECT_EQ(board->matchArray(1, 0).get(), yellow);
    EXPECT_EQ(board->matchArray(0, 1).get(), blue);
    EXPECT_TRUE(IsColourDot(PieceAt(*board, 0, 2)));
    EXPECT_EQ(board->matchArray(1, 1).get(), box);
    EXPECT_EQ(board->spaceEnum(1, 1), TileKind::Box);
    // The placeholder that stayed in the waiting rows was not in the
    // snapshot and is gone.
    ASSERT_EQ(snapshots.count(), 1u);
    EXPECT_TRUE(std::get<1>(snapshots.last()).colors[SmartDropSnapshot::SmartList].empty());
    EXPECT_EQ(board->currentDots.size(), 9u);
    ExpectSettled(*board);
}

TEST_F(BoardGravityTest, AColumnOfMoreThanTenSegmentsFillsItsTopSegment) {
    // One column: dots and boxes alternate, twelve segments; the top cell
    // lies in the twelfth.
    std::vector<std::string> rows;
    for (int y = 22; y >= 0; --y) rows.push_back(y % 2 == 1 ? "X" : "R");
    Board::Board* board = BuildBoard(Level(rows));
    Clear(*board, 0, 22);
    driver.advance(1);
    RunPass(*board);
    EXPECT_TRUE(IsColourDot(PieceAt(*board, 0, 22)));
    for (int y = 1; y < 22; y += 2) EXPECT_EQ(board->spaceEnum(0, y), TileKind::Box) << "row " << y;
    ExpectSettled(*board);
}

TEST_F(BoardGravityTest, EmptyCellPlaceholdersAreRemovedAndRefilledAndMadeWhereNothingFits) {
    // 'E' cells start as empty-cell placeholders: the next pass removes them
    // and fills their cells.
    Board::Board* board = BuildBoard(Level({"RE", "BE"}));
    ASSERT_EQ(board->spaceEnum(1, 0), TileKind::Empty);
    RunPass(*board);
    for (int y : {0, 1}) EXPECT_TRUE(IsColourDot(PieceAt(*board, 1, y))) << "row " << y;
    EXPECT_EQ(board->currentDots.size(), 4u);
    GameObject::Destroy(board->gameObject());
    driver.advance(1);

    // A cell under a box that no diagonal slide can reach gets a placeholder
    // when the turn ends without a match; every later pass takes it away
    // first and puts a fresh one back, so none pile up.
    Board::Board* boxed = BuildBoard(Level({"X", "R"}));
    Clear(*boxed, 0, 0);
    driver.advance(1);
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        RunTurn(*boxed);
        const Dot* placeholder = PieceAt(*boxed, 0, 0);
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(placeholder->tileKind, TileKind::Empty);
        EXPECT_EQ(boxed->spaceEnum(0, 0), TileKind::Empty);
        EXPECT_EQ(boxed->currentDots.size(), 2u);
    }
    // Made directly, it fills only cells without a piece.
    Inside(boxed).CreateEmptySpaces();
    EXPECT_EQ(boxed->currentDots.size(), 2u);
}

TEST_F(BoardGravityTest, ARefillThatLinesUpAGroupMatchesAgainWithoutSpendingAnotherMove) {
    // The red at (0, 2) falls to (0, 0) and completes the bottom row.
    Board::Board* board = BuildBoard(Level({
        "RGB",
        "BYG",
        "GRR",
    }));
    Board::Board::OnLoadMoveCount.raise(10);
    Clear(*board, 0, 0);
    Clear(*board, 0, 1);
    driver.advance(1);
    EventSpy<MissionSystem::MissionManagerEvents::GameSceneToCanvasDelay> passes(
        MissionSystem::MissionManagerEvents::onSceneToCanvasDelay);
    RunTurn(*board);
    EXPECT_GE(passes.count(), 2u) << "the row the fall lined up was not matched";
    EXPECT_EQ(board->moveCount, 9);
    ExpectSettled(*board);
    EXPECT_EQ(board->currentDots.size(), 9u);
}

TEST_F(BoardGravityTest, ARefillAfterTheLevelEndedGivesTheBoardBack) {
    for (GameStatus ended : {GameStatus::Success, GameStatus::Fail}) {
        SCOPED_TRACE(static_cast<int>(ended));
        Board::Board* board = BuildBoard(Level({"RG", "BY"}));
        Clear(*board, 0, 0);
        driver.advance(1);
        board->status = ended;
        board->gameType = GameType::Play;
        EventSpy<UserInterface::UIManager::GameMaskPanel> cover(UserInterface::UIManager::onMaskPanel);
        Drop(*board);
        driver.advanceSeconds(1.0);
        EXPECT_EQ(board->gameType, GameType::Wait);
        ASSERT_EQ(cover.count(), 1u);
        EXPECT_FALSE(std::get<0>(cover.last()));
        EXPECT_EQ(board->matchArray(0, 0).get(), nullptr) << "a refill ran after the level ended";
        EXPECT_EQ(board->currentDots.size(), 3u);
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

// Regression: a lock whose last side opened gave its dot back its kind while
// the cell stayed marked as a lock until the turn ended; the dot could not
// fall, and once matched in the same turn its cell cut the column and was
// never refilled.
TEST_F(BoardGravityTest, ACellWhoseLockOpenedMidTurnRefillsInTheSameTurn) {
    Board::Board* board = BuildBoard(Level({
        "BGR",
        "YOP",
        "GRY",
    }));
    Dot* locked = PieceAt(*board, 1, 1);
    locked->MakeLock("T", board->spaceEnum);
    ASSERT_EQ(board->spaceEnum(1, 1), TileKind::Lock);
    Inside(board).ActionDot({1, 1}, true); // its only side opens
    EXPECT_NE(locked->tileKind, TileKind::Lock);
    EXPECT_EQ(board->spaceEnum(1, 1), TileKind::Dot) << "the cell follows its piece at once";

    GameObject* above = board->matchArray(1, 2).get();
    Clear(*board, 1, 1); // matched later in the same turn
    driver.advance(1);
    RunPass(*board);
    EXPECT_EQ(board->matchArray(1, 1).get(), above);
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) EXPECT_TRUE(IsColourDot(PieceAt(*board, x, y))) << x << "," << y;
    }
    ExpectSettled(*board);
}

// Regression: the diagonal refill ended its pass at the first empty cell
// with nothing fixed above it (a cell it cannot fill), leaving the cells
// under fixed cells further on empty. Here (0, 0) is cut off by a kind that
// nothing fills and stays without a dot; (2, 0) under the box still fills.
TEST_F(BoardGravityTest, AnEmptyCellTheDiagonalRefillCannotFillDoesNotEndItsPass) {
    Board::Board* board = BuildBoard(Level({
        "BGRY",
        "YOXP",
        "GRBY",
    }));
    Clear(*board, 0, 0);
    board->spaceEnum(0, 0) = TileKind::MobileBreakable;
    Clear(*board, 2, 0);
    driver.advance(1);
    RunPass(*board);
    EXPECT_FALSE(IsColourDot(PieceAt(*board, 0, 0)));
    EXPECT_TRUE(IsColourDot(PieceAt(*board, 2, 0))) << "the cell under the box filled from the side";
    EXPECT_EQ(board->spaceEnum(2, 1), TileKind::Box);
}

} // namespace
} // namespace Ostrel::Testing
