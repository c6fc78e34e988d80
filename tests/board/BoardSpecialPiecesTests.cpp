// Special pieces on the board: their templates, the choice of explosion when
// one is tapped (alone, or merged with its strongest special neighbour), the
// chain lists that name every special piece a blast will set off, the one
// refill a set of explosions ends with, and the groups that leave a special
// piece when some of their members wear layers.

#include "board/BoardFixture.h"
#include "events/UIManagerEvents.h"
#include "pieces/BigBomb.h"
#include "pieces/Bomb.h"
#include "pieces/Rocket.h"
#include "pieces/SmartDrop.h"
#include "platform/render/SpriteRenderer.h"
#include "support/CaseName.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Enums::DotType;
using Enums::GameType;
using Enums::ItemType;
using Enums::Movement;
using Enums::SpecialBombType;
using Platform::GameObject;
using Platform::Vector2Int;

class BoardSpecialTest : public BoardTest {
protected:
    BoardSpecialTest() { GameObject::Create("SmartDrop")->AddComponent<SmartDrop>(); }

    // A built board waiting for the player, with moves to spend and a goal
    // nothing counts down.
    Board::Board* Ready(const std::vector<std::string>& rows, int level = 1) {
        auto asset = LevelFrom(rows, level);
        asset->grassCount = 1;
        Board::Board* board = BuildBoard(asset);
        Board::Board::OnLoadMoveCount.raise(10);
        driver.advanceSeconds(1.1);
        board->gameType = GameType::Wait;
        return board;
    }

    // What the tap does before ChooseBomb: the piece and its cell are the
    // board's pressed piece, and its runs were gathered at the press.
    static void Pressed(Board::Board& board, int x, int y) {
        Dot* piece = PieceAt(board, x, y);
        Inside(board).firstDot = piece;
        Inside(board).firstDotStartPos = {x, y};
        Inside(board).dotLine = {piece->gameObject()};
        Inside(board).dotColumn = {piece->gameObject()};
        board.gameType = GameType::Play;
    }

    void Settle(Board::Board& board, double seconds = 8.0) {
        for (double t = 0; t < seconds && !(board.gameType == GameType::Wait && Inside(board)._explosionsRunning == 0 &&
                                            t > 0.7);
             t += 0.1)
            driver.advanceSeconds(0.1);
    }
};

// ---- Templates ---------------------------------------------------------------------------------

struct SpecialCase {
    const char* name;
    DotType dotType;
    int dotValue;
};

void PrintTo(const SpecialCase& c, std::ostream* out) { *out << c.name; }

class SpecialTemplateTest : public BoardTest, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialTemplateTest, IsASpecialPieceWithItsMergeValueGhostGlowAndFuse) {
    const SpecialCase& c = GetParam();
    GameObject* root = Platform::ObjectTemplates::Get(c.name);
    ASSERT_NE(root, nullptr);
    auto* dot = root->GetComponent<Dot>();
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->itemType, ItemType::SpecialDot);
    EXPECT_EQ(dot->dotType, c.dotType);
    EXPECT_EQ(dot->dotValue, c.dotValue);
    switch (c.dotType) {
    case DotType::Bomb: EXPECT_NE(dynamic_cast<Bomb*>(dot), nullptr); break;
    case DotType::BigBomb: EXPECT_NE(dynamic_cast<BigBomb*>(dot), nullptr); break;
    default: {
        auto* rocket = dynamic_cast<Rocket*>(dot);
        ASSERT_NE(rocket, nullptr);
        EXPECT_EQ(rocket->rocketType, c.dotType == DotType::HorRocket ? Enums::RocketType::Horizontal
                                                                      : Enums::RocketType::Vertical);
    }
    }
    // It slides with its run, so it has a ghost; it glows when it can merge.
    ASSERT_TRUE(dot->ghostOBJ);
    ASSERT_TRUE(dot->bombBorderHolder);
    EXPECT_FALSE(dot->bombBorderHolder->activeSelf());
    EXPECT_NE(dot->bombBorderHolder->GetComponent<Platform::SpriteRenderer>(), nullptr);
    // The big bomb's merges switch the last child on as they make a piece.
    GameObject* last = root->children().back();
    EXPECT_EQ(last->name(), "Fuse");
    EXPECT_FALSE(last->activeSelf());
    EXPECT_EQ(log.count(Platform::LogType::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Specials, SpecialTemplateTest,
                         ::testing::Values(SpecialCase{"Bomb", DotType::Bomb, 3},
                                           SpecialCase{"HorRocket", DotType::HorRocket, 2},
                                           SpecialCase{"VerRocket", DotType::VerRocket, 2},
                                           SpecialCase{"BigBomb", DotType::BigBomb, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardSpecialTest, TheGameBoardIsGivenTheFourSpecialTemplates) {
    Board::Board* board = MakeBoard(LevelFrom({"BG"}));
    EXPECT_EQ(board->bombs.get(), Platform::ObjectTemplates::Get("Bomb"));
    EXPECT_EQ(board->horRockets.get(), Platform::ObjectTemplates::Get("HorRocket"));
    EXPECT_EQ(board->verRockets.get(), Platform::ObjectTemplates::Get("VerRocket"));
    EXPECT_EQ(board->bigBombs.get(), Platform::ObjectTemplates::Get("BigBomb"));
    EXPECT_TRUE(board->dotMergeMat);
}

// ---- Choosing the explosion ------------------------------------------------------------------

struct MergeCase {
    const char* what;
    std::vector<std::string> rows;
    Vector2Int tapped;
    Vector2Int partner;
    SpecialBombType kind;
};

void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.what; }

class BoardMergeTest : public BoardSpecialTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(BoardMergeTest, TheStrongestNeighbourMergesAndTheProductPicksTheExplosion) {
    const MergeCase& c = GetParam();
    Board::Board* board = Ready(c.rows);
    Pressed(*board, c.tapped.x, c.tapped.y);
    Dot* tapped = PieceAt(*board, c.tapped.x, c.tapped.y);
    Dot* partner = PieceAt(*board, c.partner.x, c.partner.y);
    Inside(board).ChooseBomb(tapped);
    EXPECT_EQ(Inside(board).specialBombType, c.kind);
    EXPECT_EQ(Inside(board).checkBombList, (CellList{c.tapped, c.partner}));
    EXPECT_TRUE(tapped->isExp);
    EXPECT_TRUE(partner->isExp);
    Settle(*board);
    EXPECT_EQ(board->gameType, GameType::Wait) << "the merge's turn ends";
    EXPECT_EQ(board->moveCount, 9) << "one move for the whole turn";
}

// Rows are drawn top to bottom; cell (x, y) counts y from the bottom row.
INSTANTIATE_TEST_SUITE_P(
    Pairs, BoardMergeTest,
    ::testing::Values(
        MergeCase{"rocket_and_rocket", {"GYPO", "OhvG", "YPGR"}, {1, 1}, {2, 1}, SpecialBombType::RocketPlus},
        MergeCase{"rocket_and_bomb", {"GYPO", "OhbG", "YPGR"}, {1, 1}, {2, 1}, SpecialBombType::SpecialRocket},
        MergeCase{"bomb_and_bomb", {"GYPO", "ObbG", "YPGR"}, {1, 1}, {2, 1}, SpecialBombType::BombPlus},
        MergeCase{"big_bomb_and_rocket", {"GYPO", "OxvG", "YPGR"}, {1, 1}, {2, 1}, SpecialBombType::BigBombRocket},
        MergeCase{"big_bomb_and_bomb", {"GYPO", "ObxG", "YPGR"}, {1, 1}, {2, 1}, SpecialBombType::BigBombBomb},
        MergeCase{"big_bomb_and_big_bomb", {"GYPO", "OxxG", "YPGR"}, {1, 1}, {2, 1}, SpecialBombType::BigBombPlus},
        // A bomb on the left, a big bomb below: the big bomb is worth more.
        MergeCase{"the_big_bomb_below_outweighs_the_bomb_left",
                  {"GYPO", "bhGR", "YxGR"},
                  {1, 1},
                  {1, 0},
                  SpecialBombType::BigBombRocket},
        // Two equal bombs beside the rocket: the left one comes first.
        MergeCase{"of_two_equal_bombs_the_left_one", {"GYPO", "bhbR", "YPGR"}, {1, 1}, {0, 1},
                  SpecialBombType::SpecialRocket}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(BoardSpecialTest, TheTappedPiecesSideOfItsPartnerWidensTheBombPair) {
    Board::Board* board = Ready({"GY", "OP"});
    const struct {
        Vector2Int selected, other;
        Movement expected;
    } cases[] = {
        {{3, 3}, {3, 2}, Movement::Top},   // tapped above its partner
        {{3, 3}, {3, 4}, Movement::Down},  // tapped below
        {{3, 3}, {2, 3}, Movement::Right}, // tapped right of it
        {{3, 3}, {4, 3}, Movement::Left},  // tapped left of it
        {{3, 3}, {4, 4}, Movement::None},
        {{3, 3}, {3, 3}, Movement::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Inside(board).DetermineBombPosition(c.selected, c.other), c.expected)
            << c.selected.x << "," << c.selected.y << " against " << c.other.x << "," << c.other.y;
    }
}

// Every tap turn ends: when nothing can go off the board is handed back at
// once, the cover lowered, a would-be pair released, no move spent.
TEST_F(BoardSpecialTest, ATapThatSetsNothingOffGivesTheBoardBack) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::function<void(Board::Board&)> arrange;
    };
    const Case cases[] = {
        {"no_run_and_no_lock", {"GYPO", "OhGR", "YPGR"},
         [](Board::Board& b) {
             Inside(b).dotLine.clear();
             Inside(b).isLocking = false;
         }},
        {"a_plain_piece", {"GYPO", "OhGR", "YPGR"},
         [](Board::Board& b) {
             PieceAt(b, 1, 1)->dotType = DotType::Blue;
         }},
        {"a_pair_whose_values_have_no_merge", {"GYPO", "OhvR", "YPGR"},
         [](Board::Board& b) { PieceAt(b, 2, 1)->dotValue = 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board::Board* board = Ready(c.rows);
        Pressed(*board, 1, 1);
        c.arrange(*board);
        EventSpy<UserInterface::UIManagerEvents::GameMaskPanel> masks(UserInterface::UIManagerEvents::onMaskPanel);
        Inside(board).ChooseBomb(PieceAt(*board, 1, 1));
        EXPECT_TRUE(Inside(board).checkBombList.empty());
        EXPECT_FALSE(PieceAt(*board, 1, 1)->isExp);
        EXPECT_FALSE(PieceAt(*board, 2, 1)->isExp);
        driver.advanceSeconds(0.6);
        EXPECT_EQ(board->gameType, GameType::Wait);
        ASSERT_FALSE(masks.calls().empty());
        EXPECT_EQ(std::get<0>(masks.calls().back()), false) << "the cover is lowered";
        EXPECT_EQ(board->moveCount, 10);
        EXPECT_EQ(Inside(board)._explosionsRunning, 0);
        board->gameObject()->SetActive(false);
        Platform::Object::Destroy(board->gameObject());
        driver.advance(1);
    }
}

// ---- Chain lists ---------------------------------------------------------------------------------

TEST_F(BoardSpecialTest, ChainListsNameEverySpecialPieceABlastWillReach) {
    // Row rocket at (0, 2); a column rocket further along its row at (3, 2);
    // a bomb in that column at (3, 0); a bomb beside the row at (1, 3) that
    // no blast reaches; and beside the bomb at (3, 0) another at (4, 1).
    const std::vector<std::string> rows = {
        "GbPOY",
        "hGYvR",
        "OPGYb",
        "YRObG",
    };
    Board::Board* board = Ready(rows);
    const struct {
        const char* what;
        Vector2Int cell;
        DotType kind;
        CellList expected;
    } cases[] = {
        {"through_a_second_rocket_to_its_column_and_on_to_a_bomb",
         {0, 2},
         DotType::HorRocket,
         {{0, 2}, {3, 2}, {3, 0}, {4, 1}}},
        {"a_bomb_lists_its_square_and_through_the_next_bomb_its_square", {3, 0}, DotType::Bomb, {{3, 0}, {4, 1}, {3, 2}}},
        {"a_lone_big_bomb_lists_only_itself", {2, 2}, DotType::BigBomb, {{2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Inside(board).allBombsList.clear();
        Inside(board).AddBombChecklist(c.cell, c.kind);
        EXPECT_EQ(Inside(board).allBombsList, c.expected);
    }
}

TEST_F(BoardSpecialTest, ARocketOfAMergePairListsNoLineOfItsOwn) {
    // Tapped row rocket (1, 1), partner column rocket (2, 1), a bomb under
    // the partner at (2, 0) that only the partner's own column would reach.
    Board::Board* board = Ready({"GYPO", "OhvG", "YPbR"});
    Inside(board).checkBombList = {{1, 1}, {2, 1}};
    Inside(board).AddMergeBombChecklist(SpecialBombType::RocketPlus, {1, 1}, Movement::None);
    EXPECT_EQ(Inside(board).allBombsList, (CellList{{1, 1}, {2, 1}}));
}

TEST_F(BoardSpecialTest, ATappedBigBombStartsItsTurnOnAnEmptyList) {
    Board::Board* board = Ready({"GYPO", "OxGR", "YPGR"});
    Inside(board).allBombsList = {{3, 3}}; // left over from an earlier turn
    Pressed(*board, 1, 1);
    Inside(board).ChooseBomb(PieceAt(*board, 1, 1));
    EXPECT_TRUE(Inside(board).allBombsList.empty());
    EXPECT_EQ(Inside(board)._explosionsRunning, 1);
    Settle(*board);
    EXPECT_EQ(board->gameType, GameType::Wait);
    EXPECT_EQ(board->moveCount, 9);
}

TEST_F(BoardSpecialTest, EveryLoneKindAndChainEndsItsTurnWithOneMoveSpent) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
    } cases[] = {
        {"row_rocket", {"GYPO", "OhGR", "YPGR"}},
        {"column_rocket", {"GYPO", "OvGR", "YPGR"}},
        {"bomb", {"GYPO", "ObGR", "YPGR"}},
        {"big_bomb", {"GYPO", "OxGR", "YPGR"}},
        {"row_rocket_setting_off_a_bomb_and_a_column_rocket", {"GYPvO", "OhGRb", "YPGRO"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Board::Board* board = Ready(c.rows);
        Pressed(*board, 1, 1);
        Inside(board).ChooseBomb(PieceAt(*board, 1, 1));
        Settle(*board);
        EXPECT_EQ(board->gameType, GameType::Wait);
        EXPECT_EQ(board->moveCount, 9);
        EXPECT_EQ(Inside(board)._explosionsRunning, 0);
        EXPECT_TRUE(Inside(board).allBombsList.empty());
        board->gameObject()->SetActive(false);
        Platform::Object::Destroy(board->gameObject());
        driver.advance(1);
    }
}

// ---- One refill per set of explosions ------------------------------------------------------------

TEST_F(BoardSpecialTest, OnlyTheLastExplosionStillRunningRefillsAndOnlyOnce) {
    Board::Board* board = Ready({"GYPO", "OhGR", "YPGR"});
    board->gameType = GameType::Play;
    auto inside = Inside(board);
    struct Case {
        const char* what;
        CellList listed;
        int running;
        std::vector<CellList> handOvers;
    };
    const Case cases[] = {
        // Two routines; the first empties the list by taking the other's
        // entry too (a merge that removes its partner's cell).
        {"an_entry_taken_by_another_routine", {{1, 1}, {2, 2}}, 2, {{{1, 1}, {2, 2}}, {{2, 2}}}},
        // A listed cell that never went off cannot hold the turn open.
        {"a_stale_entry", {{1, 1}, {3, 2}}, 1, {{{1, 1}}}},
        {"a_chain_of_three", {{1, 1}, {2, 1}, {3, 1}}, 3, {{{2, 1}}, {{1, 1}}, {{3, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventSpy<UserInterface::UIManagerEvents::GameMoveCountText> moves(UserInterface::UIManagerEvents::onMoveCountText);
        const int before = board->moveCount;
        inside.allBombsList = c.listed;
        inside._explosionsRunning = c.running;
        inside._isAutoMatch = false; // a new turn, as the press makes it
        for (const CellList& cells : c.handOvers) inside.HandOver(cells);
        EXPECT_EQ(board->moveCount, before - 1) << "one refill spends one move";
        EXPECT_EQ(moves.count(), 1u);
        EXPECT_TRUE(inside.allBombsList.empty());
        EXPECT_EQ(inside._explosionsRunning, 0);
        Settle(*board);
        board->gameType = GameType::Play;
    }
    EXPECT_GE(log.count(Platform::LogType::Warning), 1) << "the stale entry is reported";
}

// ---- Groups that leave special pieces ------------------------------------------------------------

int CountOf(const Board::Board& board, DotType type) {
    int n = 0;
    for (const auto& entry : board.currentDots) {
        const Dot* piece = entry ? entry->GetComponent<Dot>() : nullptr;
        n += piece && piece->dotType == type && !entry->isDestroyRequested();
    }
    return n;
}

TEST_F(BoardSpecialTest, LayeredMembersDoNotCountButTheBareOnesStillLeaveTheirPiece) {
    // A red row of six at the bottom; nothing else lines up.
    const std::vector<std::string> rows = {
        "GYPOBG",
        "OBGYPO",
        "RRRRRR",
    };
    struct Case {
        const char* what;
        int iced; // the member under one layer of ice
    };
    // The group's head is its first piece; the middle of six is its third.
    for (const Case c : {Case{"the_head_under_ice", 0}, Case{"the_middle_member_under_ice", 2}}) {
        SCOPED_TRACE(c.what);
        Board::Board* board = Ready(rows);
        Dot* iced = PieceAt(*board, c.iced, 0);
        iced->breakableCount = 1;
        iced->_breakableVisual = GameObject::Create("Layers", iced->transform());
        GameObject::Create("Layer", iced->_breakableVisual->transform());
        board->gameType = GameType::Play;
        Inside(board).directionType = Enums::Direction::Horizontal;
        Inside(board).AutomaticMatch(false);
        // Five bare members make a row rocket; the iced one keeps its place
        // and loses its layer.
        EXPECT_EQ(CountOf(*board, DotType::HorRocket), 1);
        EXPECT_EQ(PieceAt(*board, c.iced, 0), iced);
        EXPECT_FALSE(iced->gameObject()->isDestroyRequested());
        EXPECT_EQ(iced->breakableCount, 0);
        board->gameObject()->SetActive(false);
        Platform::Object::Destroy(board->gameObject());
        driver.advance(1);
    }
}

} // namespace
} // namespace Ostrel::Testing
