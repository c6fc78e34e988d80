// The potential check: slides that would match, what the board's special
// pieces could do, and the tallies behind the difficulty score.

#include "reference/smartdrop/SmartDropReference.h"
#include "reference/smartdrop/SnapshotText.h"
#include "pieces/SmartDropSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Ostrel::Enums::DotType;
using Ostrel::Enums::SpecialBombType;
using Ostrel::Platform::Vector2Int;
using Cells = std::vector<Vector2Int>;

Cells Sorted(Cells cells) {
    std::sort(cells.begin(), cells.end(), [](Vector2Int a, Vector2Int b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return cells;
}

SmartDropSnapshot Check(const std::vector<std::string>& board, int goals = 0) {
    SmartDropSnapshot s = SnapshotText::Board(board);
    s.totalMoves = 10;
    s.totalMission = goals;
    s.totalCombinMission = goals;
    return s;
}

bool HasGroup(const std::vector<Potential>& list, DotType colour, const Cells& cells) {
    for (const Potential& p : list) {
        if (p.color == colour && Sorted(p.neighbors) == Sorted(cells)) return true;
    }
    return false;
}

// The potentials of a check by the game and by the reference, which carries
// the same rules.
std::vector<std::vector<Potential>> BothSides(const std::vector<std::string>& board) {
    SmartDropSearch game(1);
    SmartDropReference reference(1);
    SmartDropSnapshot forGame = Check(board), forReference = Check(board);
    game.BoardSmartDrop(forGame);
    reference.BoardSmartDrop(forReference);
    return {game.potentials.ToPotentials(), reference.potentials};
}

struct PotentialCase {
    const char* name;
    std::vector<std::string> board;
    Cells group; // a potential with exactly these board cells; empty: no potential at all
};

TEST(SmartDropPotentials, slides_that_would_match_are_found_and_the_others_are_not) {
    const PotentialCase cases[] = {
        {"a row slid one cell right lines up three reds", {"R R G R"}, {{0, 0}, {1, 0}, {3, 0}}},
        {"a column slid one cell up lines up three reds", {"R", "G", "R", "R"}, {{0, 0}, {0, 1}, {0, 3}}},
        {"a group already standing counts without a slide", {"R R R G"}, {{0, 0}, {1, 0}, {2, 0}}},
        {"four in a square match although no three are in a line", {"R R", "R R"},
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {"a bent three never matches", {"R .", "R R"}, {}},
        {"a board of single dots between walls is frozen", {"R W R W R", "W R W R W"}, {}},
        {"a checkerboard of two colours has nothing", {"R G", "G R"}, {}},
        {"a colour box of the colour never joins", {"R Rc R"}, {}},
        // Regression: two pieces under layers that do not spread a group link
        // four reds in a bend. The board can never match them (every head
        // gets a bent three or less), so no hint may promise it.
        {"a group linked only through pieces that do not spread it is no group", {". Rm R", "R Rm ."}, {}},
    };
    for (const PotentialCase& c : cases) {
        for (const auto& potentials : BothSides(c.board)) {
            if (c.group.empty()) {
                EXPECT_EQ(potentials.size(), 0u) << c.name;
            } else {
                EXPECT_TRUE(HasGroup(potentials, DotType::Red, c.group)) << c.name;
            }
        }
    }
}

TEST(SmartDropPotentials, a_standing_group_is_reported_from_rotation_zero_once_per_start_cell) {
    SmartDropSearch model(1);
    SmartDropSnapshot s = Check({"R R R G"});
    model.BoardSmartDrop(s);
    ASSERT_GE(model.potentials.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(model.potentials[i].originPos, (Vector2Int{i, 0}));
        EXPECT_EQ(Sorted(Cells(model.potentials[i].neighbors.begin(), model.potentials[i].neighbors.end())),
                  (Cells{{0, 0}, {1, 0}, {2, 0}}));
    }
}

TEST(SmartDropPotentials, a_larger_group_after_smaller_ones_counts_the_rocket_it_would_make) {
    // Four reds stand; sliding the lone red round makes five. A column slide
    // makes a vertical rocket, a row slide a horizontal one.
    struct Case {
        std::vector<std::string> board;
        DotType rocket;
    } cases[] = {{{"R", "G", "R", "R", "R", "R"}, DotType::VerRocket}, {{"R R R R G R"}, DotType::HorRocket}};
    for (const Case& c : cases) {
        SmartDropSearch model(1);
        SmartDropSnapshot s = Check(c.board);
        model.BoardSmartDrop(s);
        ASSERT_FALSE(model.missionPotential.currPotantialBombCount.empty());
        EXPECT_EQ(model.missionPotential.currPotantialBombCount.front(), c.rocket);
    }
    // The same group found again and again never counts: the first two
    // findings and every repeat of an equal group are left out.
    SmartDropSearch model(1);
    SmartDropSnapshot s = Check({"R R R R R"});
    model.BoardSmartDrop(s);
    EXPECT_GT(model.potentials.size(), 3);
    EXPECT_TRUE(model.missionPotential.currPotantialBombCount.empty());
}

TEST(SmartDropPotentials, adjacent_specials_on_the_board_are_paired_with_their_strongest_neighbour) {
    std::vector<Cells> heard;
    SmartDropSearch model(1);
    model.outlet.addedCombineBombs = [&heard](Cells& pair) { heard.push_back(pair); };

    SmartDropSnapshot s = Check({"b g"}, 7);
    model.BoardSmartDrop(s);
    EXPECT_EQ(heard, (std::vector<Cells>{{{0, 0}, {1, 0}}, {{1, 0}, {0, 0}}})) << "both ordered pairs";
    EXPECT_EQ(model.missionPotential.currSpecialBombCount,
              (std::vector<SpecialBombType>{SpecialBombType::BigBombBomb, SpecialBombType::BigBombBomb}));
    EXPECT_EQ(model.currMaxMissionsWithOneMove, 7) << "a big-bomb merge may clear every goal left";

    heard.clear();
    SmartDropSnapshot t = Check({"h b g"});
    model.BoardSmartDrop(t);
    EXPECT_NE(std::find(heard.begin(), heard.end(), Cells{{1, 0}, {2, 0}}), heard.end())
        << "the bomb pairs with the big bomb, not the rocket";
    EXPECT_EQ(std::find(heard.begin(), heard.end(), Cells{{1, 0}, {0, 0}}), heard.end());
}

TEST(SmartDropPotentials, a_lone_special_counts_its_area_of_goal_cells) {
    // A bomb clears its 3 x 3 square: two boxes and a bubble tile there; a
    // vertical rocket clears its whole column.
    struct Case {
        std::vector<std::string> board;
        int most;
        DotType kind;
    } cases[] = {{{"X . X", ". b .", "R~ . X"}, 4, DotType::Bomb},
                 {{"X . .", "v . .", "X . X", "R# . ."}, 3, DotType::VerRocket}};
    for (const Case& c : cases) {
        SmartDropSearch model(1);
        SmartDropSnapshot s = Check(c.board);
        model.BoardSmartDrop(s);
        EXPECT_EQ(model.missionPotential.currBombCount, (std::vector<DotType>{c.kind}));
        EXPECT_EQ(model.currMaxMissionsWithOneMove, c.most);
    }
}

TEST(SmartDropPotentials, a_special_beside_a_possible_bomb_counts_once_and_leaves_its_list_in_step) {
    // Sliding the bottom row round makes six reds beside the bomb at (2,1):
    // it is taken off the specials list by its index, with its kind, so the
    // bomb and the rocket that stay keep their own kinds.
    SmartDropSearch model(1);
    SmartDropSnapshot s = Check({"b h . . . . .", ". . b . . . .", "R R R R R G R"});
    model.BoardSmartDrop(s);
    EXPECT_EQ(model.missionPotential.currPotantialBombCount.front(), DotType::Bomb);
    EXPECT_EQ(model.missionPotential.boardPotensielSpecialBomb, (std::vector<SpecialBombType>{SpecialBombType::BombPlus}));
    EXPECT_EQ(s.colors[SmartDropSnapshot::SpecialList], (Cells{{0, 2}, {1, 2}}));
    EXPECT_EQ(model.currBombTypes, (std::vector<DotType>{DotType::Bomb, DotType::HorRocket}));
}

TEST(SmartDropPotentials, goals_next_to_a_group_count_for_the_best_single_slide) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int most;
    } cases[] = {
        {"a toy of the slid row standing under its basket", {". . . U", "R R R T"}, 1},
        {"a toy whose row slide never reaches the basket column", {"U R R R T"}, 0},
        {"boxes beside the group", {"X X . .", "R R R G"}, 2},
        {"a lock and an egg beside it", {"L E . .", "R R R G"}, 2},
        {"a red under layers inside it", {"R R# R R"}, 1},
        {"bubble tiles under it", {"R~ R~ R G"}, 2},
    };
    for (const Case& c : cases) {
        SmartDropSearch model(1);
        SmartDropSnapshot s = Check(c.board);
        model.BoardSmartDrop(s);
        EXPECT_EQ(model.currMaxMissionsWithOneMove, c.most) << c.name;
    }
}

TEST(SmartDropPotentials, the_check_hands_the_board_its_slides) {
    SmartDropSearch model(1);
    int heard = -1;
    model.outlet.potentialLight = [&heard](const PotentialList& list) { heard = list.size(); };
    SmartDropSnapshot s = Check({"R R G R"});
    model.BoardSmartDrop(s);
    EXPECT_EQ(heard, model.potentials.size());
    EXPECT_GT(heard, 0);
    const std::vector<Potential> copies = model.potentials.ToPotentials();
    ASSERT_EQ(static_cast<int>(copies.size()), heard);
    EXPECT_EQ(copies[0].originPos, model.potentials[0].originPos);
}

// The component hands each check over in the list kept from the last one: a
// longer list or longer groups left there must not leak into a smaller check.
TEST(SmartDropPotentials, a_reused_hand_over_list_holds_exactly_the_new_slides) {
    PotentialList big, small;
    const Cells five{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
    for (int i = 0; i < 4; ++i) big.add({i, 0}, DotType::Red, five);
    const Cells three{{2, 0}, {2, 1}, {2, 2}};
    small.add({2, 1}, DotType::Green, three);
    small.add({1, 1}, DotType::Blue, std::span<const Vector2Int>(three.data(), 3));
    std::vector<Potential> handed;
    big.CopyTo(handed);
    EXPECT_EQ(handed, big.ToPotentials());
    small.CopyTo(handed);
    EXPECT_EQ(handed, small.ToPotentials());
    PotentialList none;
    none.CopyTo(handed);
    EXPECT_TRUE(handed.empty());
    big.CopyTo(handed);
    EXPECT_EQ(handed, big.ToPotentials());
}

} // namespace
