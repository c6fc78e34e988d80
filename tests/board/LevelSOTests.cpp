// The level asset: column lists to cells, the designer operations, defaults.

#include "board/LevelSO.h"
#include "board/BoardFixture.h"

#include <gtest/gtest.h>

namespace Ostrel::Testing {
namespace {

using Platform::LogType;

// A level whose column list k holds counts[k] blank records.
LevelSO levelWithColumns(int width, int height, std::vector<int> counts) {
    // counts may name fewer than the 16 columns; the lists after its end stay empty. The stamp in
    // bubbleLevel gives list and position together, so record 5 of list 3 carries 305. It stays
    // unique while a list holds at most 100 records.
    LevelSO level;
    level.width = width;
    level.height = height;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        for (int j = 0; j < counts[k]; ++j) {
            DotInfo cell;
            cell.bubbleLevel = static_cast<int>(k) * 100 + j; // tells the record apart
            level.column(static_cast<int>(k)).push_back(cell);
        }
    }
    return level;
}

class LevelSOTest : public EngineTest {};

TEST_F(LevelSOTest, AlignDotsTakesEachColumnFromItsListCutToTheHeight) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<int> counts;
        int missingX, missingY; // -1: every cell filled
    };
    // The last case gives list 4 eight records for a height of 9, so rows 0 to 7 are filled and
    // only cell (4, 8) is left without a value.
    const Case cases[] = {
        {"9 x 9, nine records each", 9, 9, std::vector<int>(16, 9), -1, -1},
        {"9 wide, 7 high: lists cut to 7", 9, 7, std::vector<int>(16, 9), -1, -1},
        {"7 wide, 9 high: dot7 on not read", 7, 9, {9, 9, 9, 9, 9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1, -1},
        {"column 4 one short", 9, 9, {9, 9, 9, 9, 8, 9, 9, 9, 9}, 4, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors are counted per case, so the lines of the case before must go.
        log.clear();
        LevelSO level = levelWithColumns(c.width, c.height, c.counts);
        level.AlignDots();
        ASSERT_EQ(level.dots.width(), c.width);
        ASSERT_EQ(level.dots.height(), c.height);
        for (int x = 0; x < c.width; ++x) {
            for (int y = 0; y < c.height; ++y) {
                if (x == c.missingX && y == c.missingY) {
                    EXPECT_FALSE(level.dots(x, y).has_value());
                    continue;
                }
                ASSERT_TRUE(level.dots(x, y).has_value()) << x << "," << y;
                // The stamp proves that list x feeds column x and record y feeds row y; a swapped
                // pair would read 100 * y + x.
                EXPECT_EQ(level.dots(x, y)->bubbleLevel, x * 100 + y);
            }
        }
        if (c.missingX < 0) {
            EXPECT_EQ(log.count(LogType::Error, "Index out of range"), 0);
        } else {
            // The first count takes in every such complaint and the second only the one naming the
            // missing cell. Both being 1 means that nothing else was reported.
            EXPECT_EQ(log.count(LogType::Error, "Index out of range"), 1);
            EXPECT_EQ(log.count(LogType::Error, "Index out of range: i=4, j=8"), 1);
        }
        // dotsArray keeps the whole list even where the grid is cut: in the 7-high case it still
        // has nine records a column. Columns past the width are left empty there although their
        // lists hold records, as lists 9 to 15 do in the first case.
        for (int k = 0; k < c.width; ++k) EXPECT_EQ(level.dotsArray[k].size(), level.column(k).size());
        for (int k = c.width; k < LevelSO::kMaxWidth; ++k) EXPECT_TRUE(level.dotsArray[k].empty());
    }
}

TEST_F(LevelSOTest, AlignDotsRebuildsFromTheListsEachTime) {
    LevelSO level = levelWithColumns(2, 2, {2, 2});
    level.AlignDots();
    // The record was stamped 100, so a grid or array kept from the first call would still show 100
    // instead of 7.
    level.column(1)[0].bubbleLevel = 7;
    level.AlignDots();
    EXPECT_EQ(level.dots(1, 0)->bubbleLevel, 7);
    EXPECT_EQ(level.dotsArray[1][0].bubbleLevel, 7);
}

TEST_F(LevelSOTest, SaveLevelOnAFreshAssetLeavesNineBlankRecordsInEachList) {
    LevelSO level;
    level.width = 9;
    level.height = 9;
    level.SaveLevel();
    // All 16 lists are filled, not just the nine that the width uses.
    for (int k = 0; k < LevelSO::kMaxWidth; ++k) {
        ASSERT_EQ(level.column(k).size(), 9u) << k;
        for (const DotInfo& cell : level.column(k)) {
            EXPECT_FALSE(cell.dotObject);
            EXPECT_FALSE(cell.isRandom);
            EXPECT_EQ(cell.bubbleLevel, 0);
            EXPECT_EQ(cell.breakableLevel, 0);
        }
    }
    // AlignDots is not called in this test, so a filled last cell shows that SaveLevel builds the
    // grid as well.
    EXPECT_TRUE(level.dots(8, 8).has_value());
    EXPECT_EQ(log.count(LogType::Error), 0);
}

TEST_F(LevelSOTest, AFreshAssetHasTheDesignDefaults) {
    const LevelSO level;
    EXPECT_EQ(level.difficultyScore, 50);
    EXPECT_EQ(level.coinAmount, 19);
    EXPECT_EQ(level.moveCount, 0);
    EXPECT_EQ(level.LevelDifficulty, Enums::LevelDifficulty::Normal);
    for (float v : {level.camAnchor, level.swCamAnchor}) EXPECT_FLOAT_EQ(v, 4.6f);
    for (float v : {level.camX, level.swCamX}) EXPECT_FLOAT_EQ(v, 4.0f);
    for (float v : {level.camY, level.swCamY}) EXPECT_FLOAT_EQ(v, 5.2f);
    EXPECT_FALSE(level.isPuzzleLevel);
    EXPECT_FALSE(level.isLagBooster);
    for (const auto& dot : level.colorDots) EXPECT_FALSE(dot);
}

TEST_F(LevelSOTest, ToggleColorSetsTheTemplatesActiveFlagAndIgnoresIndicesOutside) {
    LevelSO level;
    std::vector<Platform::GameObject*> colours;
    for (int i = 0; i < LevelSO::kColorDotCount; ++i) {
        colours.push_back(Platform::GameObject::Create("Colour" + std::to_string(i)));
        level.colorDots[static_cast<std::size_t>(i)] = colours.back();
    }
    level.ToggleColor(2, false);
    EXPECT_FALSE(colours[2]->activeSelf());
    level.ToggleColor(2, true);
    EXPECT_TRUE(colours[2]->activeSelf());
    // 6 is the first index past the last slot and -1 the one before the first. All colours are
    // active by now, so a call that reached one of them would leave it switched off.
    for (int index : {-1, 6, 100}) level.ToggleColor(index, false);
    for (auto* colour : colours) EXPECT_TRUE(colour->activeSelf());
}

} // namespace
} // namespace Ostrel::Testing
