// Grid: cells by [x, y]; a cell outside is an error, never a stray write.

#include "shared/Grid.h"

#include <gtest/gtest.h>

namespace {

TEST(GridTest, CellsAreAddressedByColumnAndRowAndStayApart) {
    Grid<int> grid(3, 4, 7);
    EXPECT_EQ(grid.width(), 3);
    EXPECT_EQ(grid.height(), 4);
    grid(2, 3) = 1;
    grid(0, 1) = 2;
    EXPECT_EQ(grid(2, 3), 1);
    EXPECT_EQ(grid(0, 1), 2);
    EXPECT_EQ(grid(1, 0), 7);
    grid.fill(0);
    EXPECT_EQ(grid(2, 3), 0);

    BoolGrid holes(2, 2);
    bool& cell = holes(1, 0); // real references, also for bool
    cell = true;
    EXPECT_TRUE(holes(1, 0));
    EXPECT_FALSE(holes(0, 1));
}

TEST(GridTest, ACellOutsideTheGridIsAnError) {
    Grid<int> grid(3, 2);
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {3, 2}};
    for (const auto& [x, y] : outside) {
        EXPECT_FALSE(grid.contains(x, y));
        EXPECT_THROW(grid(x, y) = 1, std::out_of_range) << x << "," << y;
    }
    EXPECT_TRUE(grid.contains(2, 1));
    EXPECT_TRUE(Grid<int>(0, 5).empty());
    EXPECT_TRUE(Grid<int>(-2, 5).empty()); // a negative size is an empty grid
}

} // namespace
