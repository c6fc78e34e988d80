// Neighbours and connected groups: the neighbour step every piece runs before
// a match pass and the group search of the plain pieces.

#include "pieces/Dot.h"

#include "board/Board.h"
#include "pieces/PieceBoard.h"
#include "pieces/SmartDrop.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using Ostrel::Enums::ItemType;
using Ostrel::Enums::TileKind;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Object;
using Ostrel::Platform::Vector2;
using Ostrel::Platform::Vector2Int;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::PieceBoard;

namespace {

class DotNeighboursTest : public EngineTest {};

std::string Joined(const std::vector<std::string>& rows) {
    std::string out;
    for (const auto& row : rows) out += row + "\n";
    return out;
}

TEST_F(DotNeighboursTest, GroupsFollowTheColourLineAndPlainMemberRules) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::vector<std::string> matched;
    };
    const Case cases[] = {
        {"three in a row", {"RRR"}, {"***"}},
        {"three in a column", {"R", "R", "R"}, {"*", "*", "*"}},
        {"three in an L", {"R.", "RR"}, {"..", ".."}},
        {"four in an L", {"R..", "RRR"}, {"*..", "***"}},
        {"two side by side", {"RR"}, {".."}},
        {"colours do not mix", {"RRGR"}, {"...."}},
        {"two groups in one row", {"RRRGGG"}, {"******"}},
        {"a T of five", {"RRR", ".R.", ".R."}, {"***", ".*.", ".*."}},
        {"three breakables alone", {"rrr"}, {"..."}},
        {"one plain member is enough", {"rRr"}, {"***"}},
        {"breakables spread to a plain end", {"rrR"}, {"***"}},
        {"plain, mobile, plain", {"RmR"}, {"***"}},
        {"a red colour box never joins", {"RRRc"}, {"***."}},
        {"two reds and a red colour box", {"RRc"}, {"..."}},
        {"a special piece neither starts nor joins", {"RSRR"}, {"...."}},
        {"eggs never match", {"EEE"}, {"..."}},
        {"boxes alone have no plain member", {"xxx"}, {"..."}},
        {"a hole breaks the line", {"R#RR"}, {"...."}},
        {"a cell without a piece breaks the line", {"R.RR"}, {"...."}},
        {"no wrap at the last column", {"RGRR"}, {"...."}},
        {"no wrap at the top row", {"R", "G", "R", "R"}, {".", ".", ".", "."}},
        {"a locked red stops the group", {"RLRR"}, {"...."}},
        {"a square of four", {"BB", "BB"}, {"**", "**"}},
    };
    for (const Case& c : cases) {
        PieceBoard board(c.board);
        EXPECT_EQ(Joined(board.MatchPass()), Joined(c.matched)) << c.name;
        for (Dot* piece : board.currentDots) Object::Destroy(piece->gameObject());
        driver.advance();
    }
}

// A member that joins but does not spread (a mobile breakable) splits the
// search: from an end nothing is found, from the middle all three. The
// board's list holds a row or column in order, so the middle comes before
// the far end whichever end is searched first.
TEST_F(DotNeighboursTest, APlainMobilePlainRowMatchesWhicheverPieceIsSearchedFirst) {
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {1, 2, 0}};
    for (const auto& order : orders) {
        PieceBoard board({"RmR"});
        std::vector<Dot*> searched;
        for (int x : order) searched.push_back(board.at(x, 0));
        EXPECT_EQ(Joined(board.MatchPass(searched)), Joined({"***"})) << order[0] << order[1] << order[2];
        EXPECT_EQ(board.HeadCount(), 1u);
        // The head is the middle piece: the only one that spreads to both ends.
        ASSERT_FALSE(board.selectDots.empty());
        EXPECT_EQ(board.selectDots.front().get(), board.at(1, 0)->gameObject());
        for (Dot* piece : board.currentDots) Object::Destroy(piece->gameObject());
        driver.advance();
    }
}

TEST_F(DotNeighboursTest, TwoAdjacentRedsEndThePassMarkedAndTheNextPassStartsClean) {
    PieceBoard board({"RR"});
    board.MatchPass();
    EXPECT_TRUE(board.selectDots.empty());
    EXPECT_TRUE(board.at(0, 0)->isContact);
    EXPECT_TRUE(board.at(1, 0)->isContact);

    // SetXY, run over every piece before each pass, clears the mark.
    board.Neighbours();
    EXPECT_FALSE(board.at(0, 0)->isContact);
    EXPECT_FALSE(board.at(1, 0)->isContact);
}

TEST_F(DotNeighboursTest, TheHeadHoldsEachMemberOnceAndEveryMemberIsMarked) {
    PieceBoard board({"GGGG", "G..G"});
    board.MatchPass();
    ASSERT_EQ(board.HeadCount(), 1u);
    const Dot* head = board.selectDots.front()->GetComponent<Dot>();
    EXPECT_EQ(head->contactDot.size(), 6u);
    for (Dot* piece : board.currentDots) EXPECT_TRUE(piece->isContact);
}

TEST_F(DotNeighboursTest, NeighboursAreLeftDownRightUpWithNoEntryOffTheBoardOrOnAHole) {
    // Middle piece of a 3 x 3 board: left a hole, down empty, right and up pieces.
    PieceBoard board({".G.", "#RB", "..."});
    board.Neighbours();
    const Dot* middle = board.at(1, 1);
    ASSERT_EQ(middle->around.size(), 3u);
    EXPECT_FALSE(middle->around[0]);                                    // down: a cell without a piece
    EXPECT_EQ(middle->around[1].get(), board.at(2, 1)->gameObject());   // right
    EXPECT_EQ(middle->around[2].get(), board.at(1, 2)->gameObject());   // up

    // A piece of the top row has no entry above it.
    const Dot* top = board.at(1, 2);
    ASSERT_EQ(top->around.size(), 3u); // left, down, right; no up off the top
    EXPECT_EQ(top->around[1].get(), middle->gameObject());

    const Dot* right = board.at(2, 1);
    ASSERT_EQ(right->around.size(), 3u); // left, down, up; no right past the last column
    EXPECT_EQ(right->around[0].get(), middle->gameObject());
}

TEST_F(DotNeighboursTest, ASpecialNeighbourMarksThePieceAndALoneSpecialHidesItsMergeFrame) {
    PieceBoard board({"RSR", "GGG"});
    Dot* special = board.at(1, 1);
    auto* frame = GameObject::Create("frame", special->transform());
    special->bombBorderHolder = frame;

    board.Neighbours();
    EXPECT_TRUE(board.at(0, 1)->isNeigBomb);
    EXPECT_TRUE(board.at(1, 0)->isNeigBomb);
    EXPECT_FALSE(board.at(0, 0)->isNeigBomb);
    EXPECT_FALSE(special->isNeigBomb);
    EXPECT_FALSE(frame->activeSelf());

    // Two specials side by side keep their frames.
    PieceBoard pair({"SS"});
    auto* kept = GameObject::Create("frame", pair.at(0, 0)->transform());
    pair.at(0, 0)->bombBorderHolder = kept;
    pair.Neighbours();
    EXPECT_TRUE(pair.at(0, 0)->isNeigBomb);
    EXPECT_TRUE(kept->activeSelf());
}

TEST_F(DotNeighboursTest, PiecesThatComputeNoNeighboursKeepTheirListsAndTheOffSwitchChangesNothing) {
    const TileKind skipped[] = {TileKind::Empty, TileKind::SpecialBox, TileKind::Letter,
                                TileKind::Basket, TileKind::Toy,       TileKind::Wall};
    for (TileKind kind : skipped) {
        PieceBoard board({"RR"});
        Dot* piece = board.at(0, 0);
        piece->tileKind = kind;
        board.Neighbours();
        EXPECT_TRUE(piece->around.empty()) << static_cast<int>(kind);
    }

    PieceBoard board({"RRR"});
    board.Neighbours();
    Dot* left = board.at(0, 0);
    left->contactDot.push_back(board.at(2, 0)->gameObject());
    Ostrel::Board::Board::onNeighBours.raise(board.matchArray, board.spaceArray, board.width, board.height, false);
    EXPECT_EQ(left->around.size(), 1u);
    EXPECT_EQ(left->contactDot.size(), 1u);
}

// A neighbour removed after the neighbour step reads as gone; the search
// passes over it instead of touching a freed piece.
TEST_F(DotNeighboursTest, ANeighbourDestroyedAfterTheNeighbourStepReadsAsGone) {
    PieceBoard board({"RRRR"});
    board.Neighbours();
    Object::Destroy(board.at(1, 0)->gameObject());
    driver.advance();
    Dot* left = board.matchArray(0, 0)->GetComponent<Dot>();
    ASSERT_EQ(left->around.size(), 1u);
    EXPECT_FALSE(left->around[0]);
    ObjectList dots;
    left->GetConnectedDot(left, dots);
    EXPECT_TRUE(dots.empty());
}

TEST_F(DotNeighboursTest, TheSmartBombMarkIsSetOnlyBesideTheAskedCellAndClearedByTheBoard) {
    struct Case {
        Vector2Int asked;
        bool marked;
    };
    const Case cases[] = {{{2, 3}, true},  {{4, 3}, true},  {{3, 2}, true},  {{3, 4}, true},
                          {{3, 3}, false}, {{2, 2}, false}, {{5, 3}, false}, {{4, 4}, false}};
    for (const Case& c : cases) {
        Dot* piece = PieceBoard::Make('R', 3, 3);
        piece->dotPos = Vector2(3.7f, 3.2f); // truncated to (3, 3)
        SmartDrop::onCheckNeighborForSmartBomb.raise(c.asked);
        EXPECT_EQ(piece->isSmartBomb, c.marked) << c.asked.x << "," << c.asked.y;
        Ostrel::Board::Board::onResetSmartBomb.raise();
        EXPECT_FALSE(piece->isSmartBomb);
        Object::Destroy(piece->gameObject());
        driver.advance();
    }
}


// On boards of plain colour dots (with holes and empty cells) the search must
// agree with a plain flood fill: a same-colour four-neighbour component
// matches when it has 4 or more members, or exactly 3 in one row or column.
TEST_F(DotNeighboursTest, OnPlainBoardsTheSearchAgreesWithAFloodFill) {
    std::mt19937 rng(20240611);
    const char colours[] = {'R', 'G', 'B', 'Y'};
    for (int round = 0; round < 300; ++round) {
        const int w = 3 + static_cast<int>(rng() % 7);
        const int h = 3 + static_cast<int>(rng() % 7);
        const int palette = 2 + static_cast<int>(rng() % 3);
        std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'));
        for (auto& row : rows) {
            for (char& cell : row) {
                const unsigned roll = rng() % 20;
                cell = roll == 0 ? '#' : roll == 1 ? '.' : colours[rng() % static_cast<unsigned>(palette)];
            }
        }

        // The flood fill, on the text (row 0 is the top).
        std::vector<std::string> expected(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'));
        std::vector<std::vector<bool>> seen(static_cast<std::size_t>(h), std::vector<bool>(static_cast<std::size_t>(w)));
        for (int r0 = 0; r0 < h; ++r0) {
            for (int c0 = 0; c0 < w; ++c0) {
                const char colour = rows[r0][c0];
                if (seen[r0][c0] || colour == '.' || colour == '#') continue;
                std::vector<std::pair<int, int>> component{{r0, c0}}, todo{{r0, c0}};
                seen[r0][c0] = true;
                while (!todo.empty()) {
                    auto [r, c] = todo.back();
                    todo.pop_back();
                    const int steps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
                    for (const auto& step : steps) {
                        const int nr = r + step[0], nc = c + step[1];
                        if (nr < 0 || nc < 0 || nr >= h || nc >= w || seen[nr][nc] || rows[nr][nc] != colour) continue;
                        seen[nr][nc] = true;
                        component.push_back({nr, nc});
                        todo.push_back({nr, nc});
                    }
                }
                bool oneRow = true, oneColumn = true;
                for (const auto& [r, c] : component) {
                    oneRow = oneRow && r == component.front().first;
                    oneColumn = oneColumn && c == component.front().second;
                }
                const bool matches = component.size() >= 4 || (component.size() == 3 && (oneRow || oneColumn));
                if (matches) {
                    for (const auto& [r, c] : component) expected[r][c] = '*';
                }
            }
        }

        PieceBoard board(rows);
        ASSERT_EQ(Joined(board.MatchPass()), Joined(expected)) << "board:\n" << Joined(rows);
        for (Dot* piece : board.currentDots) Object::Destroy(piece->gameObject());
        driver.advance();
    }
}

} // namespace
