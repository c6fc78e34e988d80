// The movable runs of a snapshot (walls, empty cells, the lock letters) and
// the cyclic rotations of a run.

#include "reference/smartdrop/SmartDropReference.h"
#include "reference/smartdrop/SnapshotText.h"
#include "pieces/SmartDropSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ostrel::Enums::Direction;
using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Platform::Vector2Int;
using Cells = std::vector<Vector2Int>;

// Keeps the order of the runs and of the cells in them, so the comparisons below check order as
// well as content.
std::vector<Cells> Positions(const std::vector<Traverse>& runs) {
    std::vector<Cells> out;
    for (const Traverse& t : runs) out.push_back(t.positions);
    return out;
}

struct RunCase {
    const char* name;
    std::vector<std::string> board;
    // Columns are expected from left to right, and the runs in each from the bottom up; the last
    // board string is y = 0.
    std::vector<Cells> columns;
    // Rows are expected from the bottom up, and the runs in each from left to right.
    std::vector<Cells> rows;
};

// Each letter drops the first run on its side, counting from the bottom or the left. That is the
// nearest run for T and R but the farthest for D and L: with the T and D lock at y = 3, T drops
// the run at y = 4 and D the one at y = 0, while y = 2 stays. T and D act on columns only, L and R
// on rows only.
TEST(SmartDropTraverse, runs_follow_walls_empty_cells_and_lock_letters) {
    const RunCase cases[] = {
        {"dots and empty cells alternating give single-cell runs",
         {"R", ".", "G", ".", "B"},
         {{{0, 0}}, {{0, 2}}, {{0, 4}}},
         {{{0, 0}}, {{0, 2}}, {{0, 4}}}},
        {"a wall and a box end runs; toys, letters, eggs and blocks move with them",
         {"R T A:x W E Q X B"},
         {{{0, 0}}, {{1, 0}}, {{2, 0}}, {{4, 0}}, {{5, 0}}, {{7, 0}}},
         {{{0, 0}, {1, 0}, {2, 0}}, {{4, 0}, {5, 0}}, {{7, 0}}}},
        {"dots under layers, baskets and specials: only the special moves",
         {"R R# U b G"},
         {{{0, 0}}, {{3, 0}}, {{4, 0}}},
         {{{0, 0}}, {{3, 0}, {4, 0}}}},
        {"a lock with T and D drops the nearest run above and the lowest below",
         {"R", "W", "G", "L:TD", "B", "W", "Y"},
         {{{0, 2}}, {{0, 6}}},
         {{{0, 0}}, {{0, 2}}, {{0, 4}}, {{0, 6}}}},
        {"two locks with T: the lower drops the middle run, the upper the run above it",
         {"R", "L:T", "G", "L:T", "B"},
         {{{0, 0}}},
         {{{0, 0}}, {{0, 2}}, {{0, 4}}}},
        {"a lock with L drops the leftmost run on its left and keeps the one touching it",
         {"R W G L:L B"},
         {{{0, 0}}, {{2, 0}}, {{4, 0}}},
         {{{2, 0}}, {{4, 0}}}},
        {"a lock with R drops the nearest run on its right",
         {"R L:R G W B"},
         {{{0, 0}}, {{2, 0}}, {{4, 0}}},
         {{{0, 0}}, {{4, 0}}}},
        {"T with no run above it drops nothing; R drops the run on the right",
         {"L:TR G"},
         {{{1, 0}}},
         {}},
    };
    for (const RunCase& c : cases) {
        SmartDropSnapshot s = SnapshotText::Board(c.board);
        s.totalMoves = 10;
        SmartDropSearch model(1);
        model.BoardSmartDrop(s);
        // One check fills both lists, so each board also shows that a letter for one axis leaves
        // the other axis alone.
        EXPECT_EQ(Positions(model.columnTraverses), c.columns) << c.name;
        EXPECT_EQ(Positions(model.rowTraverses), c.rows) << c.name;
    }
}

TEST(SmartDropTraverse, columns_and_rows_each_apply_the_lock_letters_afresh) {
    // One lock with "TR" in the bottom-left corner: T drops the run above it,
    // R the run on its right, and neither pass uses up the other's letter.
    SmartDropSnapshot s = SnapshotText::Board({"G .", "L:TR G"});
    s.totalMoves = 10;
    SmartDropSearch model(1);
    model.BoardSmartDrop(s);
    // T removed the dot at (0,1) from the columns, yet the row list below still has it; the dot at
    // (1,0) is lost the other way round.
    EXPECT_EQ(Positions(model.columnTraverses), (std::vector<Cells>{{{1, 0}}}));
    EXPECT_EQ(Positions(model.rowTraverses), (std::vector<Cells>{{{0, 1}}}));
}

TEST(SmartDropTraverse, an_empty_cell_ends_a_run_whatever_kind_the_grid_shows_for_it) {
    // Regression: a cell left without a piece but still marked with a movable
    // kind must not join a run (it would slide a hole).
    SmartDropSnapshot s = SnapshotText::Board({"R . G"});
    // Only the kind is overwritten; the cell still holds no piece. Going by kind alone, the row
    // would become one run of three cells.
    s.kinds[static_cast<std::size_t>(s.Index(1, 0))] = TileKind::Toy;
    s.totalMoves = 10;
    SmartDropSearch model(1);
    model.BoardSmartDrop(s);
    EXPECT_EQ(Positions(model.rowTraverses), (std::vector<Cells>{{{0, 0}}, {{2, 0}}}));
}

// Rotation k puts at place i the content from place (i - k) modulo the length, and orgins is
// turned in step with colors, so each entry names the cell its content came from. With four cells,
// k = 3 puts the second content, green, first, which is the same as sliding one cell down.
TEST(SmartDropTraverse, a_run_of_n_cells_has_n_rotations_each_sliding_it_k_cells_on) {
    Traverse run;
    run.positions = {{2, 0}, {2, 1}, {2, 2}, {2, 3}};
    run.colors = {DotType::Red, DotType::Green, DotType::Blue, DotType::Toy};
    const auto all = SmartDropModel::GetAllShiftedColors(run);
    // Stops the test here on a wrong count, since the lines below index up to 3.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].colors, run.colors);
    EXPECT_EQ(all[0].orgins, run.positions);
    // Slid one cell up: the top content wraps round to the bottom.
    EXPECT_EQ(all[1].colors, (std::vector<DotType>{DotType::Toy, DotType::Red, DotType::Green, DotType::Blue}));
    EXPECT_EQ(all[1].orgins, (Cells{{2, 3}, {2, 0}, {2, 1}, {2, 2}}));
    EXPECT_EQ(all[3].colors, (std::vector<DotType>{DotType::Green, DotType::Blue, DotType::Toy, DotType::Red}));
    Traverse single;
    single.positions = {{0, 0}};
    single.colors = {DotType::Red};
    // A single cell still yields rotation 0, the unmoved arrangement, and not an empty list.
    EXPECT_EQ(SmartDropModel::GetAllShiftedColors(single).size(), 1u);
}

// The column x = 0 reads red, green, blue from the bottom up, so rotation 1 makes it blue, red,
// green. The grid is stored column by column, which puts cell (x, y) at x * height + y.
TEST(SmartDropTraverse, an_arrangement_maps_run_cells_to_where_their_piece_came_from) {
    SmartDropSnapshot s = SnapshotText::Board({"B G", "G R", "R B"});
    s.totalMoves = 10;
    SmartDropReference model(1);
    model.BoardSmartDrop(s);
    // This is a reference into the model's own list, so nothing may rebuild the runs while it is
    // in use.
    const Traverse& column = model.columnTraverses[0]; // x = 0, rows 0..2
    const auto rotations = SmartDropModel::GetAllShiftedColors(column);

    auto grid = model.CopyDotTypeArray();
    EXPECT_EQ(grid, s.type) << "rotation 0 leaves the grid as it is";
    // Writes to two places: the colours go into the grid passed in, the source cells into the
    // model's controlPositions. Both have to describe the same arrangement, or a match found in
    // the grid would be traced back to the wrong pieces.
    model.AssignColorsToPositionsInArray(grid, rotations[1], column.positions);
    const int h = s.height;
    EXPECT_EQ(grid[0 * h + 0], DotType::Blue); // the top dot wrapped to the bottom
    EXPECT_EQ(grid[0 * h + 1], DotType::Red);
    EXPECT_EQ(model.controlPositions[0 * h + 0], (Vector2Int{0, 2}));
    EXPECT_EQ(model.controlPositions[0 * h + 1], (Vector2Int{0, 0}));
    // Cells the run does not cover map to themselves, so a lookup needs no special case for them.
    for (int y = 0; y < h; ++y) EXPECT_EQ(model.controlPositions[1 * h + y], (Vector2Int{1, y})) << "outside the run";
}

} // namespace
