// Gravity and refill: pieces fall through holes, placeholders drop into the
// emptied columns and take the smart drop's colours before they fall, cells
// under fixed cells fill diagonally, and the pass always ends.

#include "board/BoardFixture.h"
#include "events/MissionManagerEvents.h"
#include "pieces/SmartDrop.h"
#include "pieces/SmartDropSnapshot.h"
#include "platform/core/Mathf.h"
#include "support/CaseName.h"
#include "support/EventSpy.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>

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

// ---- Diagonal gravity -------------------------------------------------------------------

constexpr Vector2Int kNone{-1, -1};

struct SideCase {
    const char* name;
    std::vector<std::string> rows; // 'X' a box
    Vector2Int empty;              // cleared before the search
    const char* side;              // the side preferred for the empty cell
    Vector2Int fromLeft;           // the source offered in the left column
    Vector2Int fromRight;          // the source offered in the right column
    Vector2Int source;             // where the first slide takes its dot from
};

void PrintTo(const SideCase& c, std::ostream* out) { *out << c.name; }

const SideCase kSides[] = {
    // No column beside is open to the top: the left neighbour gives its dot.
    {"NoOpenColumnTheLeftGives", {"XXX", "BXB", "GRG"}, {1, 0}, "None", {0, 1}, {2, 1}, {0, 1}},
    // ... and when the left offers a box, the right neighbour gives.
    {"NoOpenColumnTheRightGives", {"BXB", "XXB", "GRG"}, {1, 0}, "None", {0, 1}, {2, 1}, {2, 1}},
    // Open to the right at distance 1, to the left only at distance 2.
    {"TheNearerOpenColumnWins", {"GXXGG", "BBXBB", "RYOOP"}, {2, 0}, "Right", {1, 1}, {3, 1}, {3, 1}},
    {"TheLeftmostColumnDecidesLeft", {"GXX", "BXB", "GRG"}, {1, 0}, "Left", {0, 1}, {2, 1}, {0, 1}},
    // The last column is never examined: its opening counts for nothing and
    // the dot comes from the closed left column.
    {"TheRightmostColumnNeverDecidesRight", {"XXG", "BXB", "GRG"}, {1, 0}, "None", {0, 1}, {2, 1}, {0, 1}},
    // The source is the highest plain dot beside the blocked stretch (the
    // left side clamps to the column itself).
    {"TheHighestDotBesideTheBlockedStretch", {"GG", "XB", "BG", "RY"}, {0, 0}, "None", {0, 1}, {1, 2}, {1, 2}},
    // A hole in the empty cell's column beside a cell ends the stretch.
    {"AHoleEndsTheStretch", {"GXG", "B.B", "GRG"}, {1, 0}, "Left", {0, 1}, {2, 1}, {0, 1}},
    // The top row is never filled from the side.
    {"TheTopRowIsNeverACandidate", {"GRG", "BXB", "GRG"}, {1, 2}, nullptr, kNone, kNone, kNone},
};

class DiagonalSideTest : public BoardGravityTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(DiagonalSideTest, TheSideAndTheSourceOfADiagonalFall) {
    const SideCase& c = GetParam();
    Board::Board* board = BuildBoard(Level(c.rows));
    Clear(*board, c.empty.x, c.empty.y);
    driver.advance(1);
    auto inside = Inside(board);
    if (c.side) {
        EXPECT_EQ(inside.CheckDirection(c.empty), c.side);
        EXPECT_EQ(inside.FindNextTile(c.empty.x, c.empty.y, -1), c.fromLeft);
        EXPECT_EQ(inside.FindNextTile(c.empty.x, c.empty.y, 1), c.fromRight);
    }
    ASSERT_EQ(inside.IsCheckCrossGravity(), c.source != kNone);
    if (c.source == kNone) return;
    GameObject* moving = board->matchArray(c.source.x, c.source.y).get();
    inside.CheckAndExecuteCrossGravity();
    // The tables change at once; the screen follows.
    EXPECT_EQ(board->matchArray(c.empty.x, c.empty.y).get(), moving);
    EXPECT_EQ(board->matchArray(c.source.x, c.source.y).get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cells, DiagonalSideTest, ::testing::ValuesIn(kSides), CaseNames(&SideCase::name));

TEST_F(BoardGravityTest, EachMoveOfADiagonalFallIsFasterTheMoreCellsWereEmpty) {
    const struct {
        int empty;
        float step;
    } bands[] = {{0, 0.028f},  {3, 0.028f},  {4, 0.026f},  {5, 0.026f},  {6, 0.024f}, {8, 0.024f},
                 {9, 0.022f},  {11, 0.022f}, {12, 0.017f}, {14, 0.017f}, {15, 0.012f}, {17, 0.012f},
                 {18, 0.007f}, {21, 0.007f}, {22, 0.0f},   {25, 0.0f}};
    driver.setFrameSeconds(0.001);
    for (const auto& band : bands) {
        SCOPED_TRACE(std::to_string(band.empty) + " empty cells");
        // The yellow dot at (0, 1) slides into (1, 0) under the box: its first
        // move ends in the target cell, its second is still.
        Board::Board* board = BuildBoard(Level({"GXX", "YXB", "GRG"}));
        Clear(*board, 1, 0);
        driver.advance(1);
        auto inside = Inside(board);
        inside.crossDotCout = band.empty;
        EXPECT_FLOAT_EQ(inside.CalculateCrossMovementDelay(), band.step);

        GameObject* yellow = board->matchArray(0, 1).get();
        inside.ApplyCrossGravity({1, 0}, -1);
        double seconds = 0.0;
        while (yellow->transform()->position().x != 1.0f && seconds < 1.0) {
            driver.advance(1);
            seconds += 0.001;
        }
        EXPECT_NEAR(seconds, band.step + 0.023, 0.0015);
        EXPECT_FLOAT_EQ(yellow->transform()->position().y, 0.0f);
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

TEST_F(BoardGravityTest, ADotTakenFromAColumnOpenToTheTopIsReplacedByADotOfTheBoardsOwnGenerator) {
    // The blue dot at (3, 1) fills (2, 0) under the boxes; the green above
    // it falls one cell and a new dot drops on top of column 3. Its colour
    // is the board's draw, whatever the smart drop would choose.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Board::Board* board = BuildBoard(Level({"GXXGG", "BBXBB", "RYOOP"}));
        GameObject* blue = board->matchArray(3, 1).get();
        GameObject* green = board->matchArray(3, 2).get();
        Clear(*board, 2, 0);
        driver.advance(1);
        Inside(board).rnd.Reseed(seed);
        Platform::Rng expected(seed);
        const GameObject* drawn =
            board->dots[static_cast<std::size_t>(expected.Next(0, static_cast<int>(board->dots.size())))].get();
        RunPass(*board);

        EXPECT_EQ(board->matchArray(2, 0).get(), blue);
        EXPECT_EQ(board->matchArray(3, 1).get(), green);
        const Dot* fresh = PieceAt(*board, 3, 2);
        ASSERT_TRUE(IsColourDot(fresh));
        EXPECT_EQ(fresh->dotType, drawn->GetComponent<Dot>()->dotType);
        ExpectSettled(*board);
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

TEST_F(BoardGravityTest, EveryFixedKindCutsItsColumnAndTheCellUnderItFillsFromTheSide) {
    // (1, 1) holds the fixed piece; (1, 0) under it empties. The blue dot
    // at (0, 1) slides in, the yellow above it falls and column 0 gets a
    // new dot; nothing passes through the fixed cell.
    const struct {
        const char* name;
        char letter; // in the rows below at (1, 1)
        std::function<void(LevelSO&)> edit;
        TileKind kind; // of the fixed cell after the pass
    } kinds[] = {
        {"box", 'X', {}, TileKind::Box},
        {"crate", 'B', [](LevelSO& l) { l.column(1)[1].dotObject = Platform::ObjectTemplates::Get("Box"); },
         TileKind::Box},
        {"fixed breakable", 'B',
         [](LevelSO& l) {
             l.column(1)[1].breakableLevel = 1;
             l.column(1)[1].isLockBreakable = true;
         },
         TileKind::Breakable},
        {"block", 'q', {}, TileKind::Dot},
        {"wall", 'w', {}, TileKind::Wall},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        auto level = Level({"YOP", std::string("B") + k.letter + "R", "GRG"});
        if (k.edit) k.edit(*level);
        Board::Board* board = BuildBoard(level);
        GameObject* blue = board->matchArray(0, 1).get();
        GameObject* yellow = board->matchArray(0, 2).get();
        GameObject* fixed = board->matchArray(1, 1).get();
        GameObject* above = board->matchArray(1, 2).get();
        Clear(*board, 1, 0);
        driver.advance(1);
        RunPass(*board);

        EXPECT_EQ(board->matchArray(1, 0).get(), blue);
        EXPECT_EQ(board->matchArray(1, 1).get(), fixed);
        EXPECT_EQ(board->matchArray(1, 2).get(), above);
        EXPECT_EQ(board->spaceEnum(1, 1), k.kind);
        EXPECT_EQ(board->matchArray(0, 1).get(), yellow);
        EXPECT_TRUE(IsColourDot(PieceAt(*board, 0, 2)));
        ExpectSettled(*board);
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

// Random boards of holes, boxes, fixed breakables, blocks and walls with a
// few cells cleared: each refill pass ends once, with every piece on its
// cell, no placeholder left uncoloured and no diagonal fall left undone.
// 300 boards in three runs of 100, which may run side by side.
class RandomRefillTest : public BoardGravityTest, public ::testing::WithParamInterface<int> {};

TEST_P(RandomRefillTest, EveryRefillPassOfARandomBoardEndsExactlyOnce) {
    const auto first = static_cast<std::uint32_t>(1 + 100 * GetParam());
    for (std::uint32_t seed = first; seed < first + 100; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 pick(seed);
        const int w = 3 + static_cast<int>(pick() % 4);
        const int h = 3 + static_cast<int>(pick() % 4);
        std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '?'));
        std::vector<Vector2Int> breakables;
        for (int r = 0; r < h; ++r) {
            for (int x = 0; x < w; ++x) {
                const unsigned roll = pick() % 100;
                char& cell = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)];
                if (roll < 10) cell = 'X';
                else if (roll < 15) cell = 'q';
                else if (roll < 20) cell = '.';
                else if (roll < 22) cell = 'w';
                else if (roll < 26) breakables.push_back({x, h - 1 - r});
            }
        }
        auto level = Level(rows);
        for (const Vector2Int cell : breakables) {
            level->column(cell.x)[static_cast<std::size_t>(cell.y)].breakableLevel = 1;
            level->column(cell.x)[static_cast<std::size_t>(cell.y)].isLockBreakable = true;
        }
        Board::Board* board = BuildBoard(level);
        Inside(board).rnd.Reseed(seed);
        std::vector<Vector2Int> plain;
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                if (IsColourDot(PieceAt(*board, x, y)) && board->spaceEnum(x, y) == TileKind::Dot)
                    plain.push_back({x, y});
            }
        }
        std::shuffle(plain.begin(), plain.end(), pick);
        const std::size_t cleared = std::min<std::size_t>(plain.size(), 1 + pick() % 4);
        for (std::size_t i = 0; i < cleared; ++i) Clear(*board, plain[i].x, plain[i].y);
        driver.advance(1);

        int ends = 0;
        bool leftToSlide = false;
        MissionSystem::MissionManagerEvents::onSceneToCanvasDelay.attach(this, [&] {
            if (++ends > 1) return;
            leftToSlide = Inside(board).IsCheckCrossGravity();
            // Every piece in the board on its cell (give or take its landing
            // punch), held there by the grid; placeholders all coloured.
            for (const auto& entry : board->currentDots) {
                const Dot* piece = entry ? entry->GetComponent<Dot>() : nullptr;
                ASSERT_NE(piece, nullptr);
                EXPECT_NE(piece->dotType, DotType::Smart) << "a placeholder stayed uncoloured";
                const auto at = entry->transform()->position();
                const int x = Platform::Mathf::nearest(at.x);
                const int y = Platform::Mathf::nearest(at.y);
                EXPECT_NEAR(at.x, x, 1e-4);
                EXPECT_NEAR(at.y, y, 0.15);
                EXPECT_LT(y, h) << "a piece was left in the waiting rows";
                ASSERT_TRUE(board->matchArray.contains(x, y));
                EXPECT_EQ(board->matchArray(x, y).get(), entry.get()) << "piece at (" << x << "," << y << ")";
            }
            // A match the pass lined up ends the turn here, so a second end
            // can only come from this pass.
            board->status = GameStatus::Fail;
        });
        Drop(*board);
        const bool ended = driver.runUntil([&] { return ends > 0; }, 600);
        driver.advanceSeconds(0.4); // longer than any move of the pass
        MissionSystem::MissionManagerEvents::onSceneToCanvasDelay.detachAll(this);
        ASSERT_TRUE(ended) << "the refill pass never ended";
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(leftToSlide) << "the pass ended with a diagonal fall left";
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
        if (HasFailure()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomRefillTest, ::testing::Range(0, 3));

} // namespace
} // namespace Ostrel::Testing
