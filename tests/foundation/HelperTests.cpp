// The shared helper functions: labels, chest marks, grid and list queries.

#include "foundation/Helper.h"

#include "platform/core/GameObject.h"
#include "shared/Enums.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using Ostrel::Enums::DotType;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::LogType;
using Ostrel::Platform::Vector2Int;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::LogCapture;

namespace {

// Stands in for a board piece: the helper reads only its merge value.
struct FakeDot {
    // GetHighestValueDot accepts lists of pointers to this type, so no real board piece has to be
    // built.
    int dotValue = 0;
};

TEST(HelperTest, RemainingTimeLabelShowsWholeHoursFromAnHourAndWholeMinutesBelow) {
    struct Case {
        int seconds;
        const char* label;
    };
    // Both units are whole divisions that drop the remainder: 3599 / 60 gives 59m, 7199 / 3600
    // gives 1h, and INT_MAX / 3600 gives 596523h. Hours are the largest unit, so a full day reads
    // 24h.
    const Case cases[] = {
        {0, "0m"},      {59, "0m"},     {60, "1m"},     {3599, "59m"},       {3600, "1h"},
        {5399, "1h"},   {7199, "1h"},   {7200, "2h"},   {86400, "24h"},      {INT_MAX, "596523h"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the warning count from carrying over.
        LogCapture log;
        EXPECT_EQ(Helper::ConvertSecondsToMinuteOrHour(c.seconds), c.label) << c.seconds << " s";
        EXPECT_EQ(log.count(LogType::Warning), 0) << c.seconds << " s";
    }
}

TEST(HelperTest, NegativeSecondsGiveAnEmptyLabelAndAWarning) {
    // The sign has to be checked before any division, because -1 / 60 truncates to 0 and would
    // read as 0m. INT_MIN is included because it has no positive counterpart in an int.
    for (int seconds : {-1, -3600, INT_MIN}) {
        LogCapture log;
        EXPECT_EQ(Helper::ConvertSecondsToMinuteOrHour(seconds), "") << seconds;
        EXPECT_EQ(log.count(LogType::Warning, "Input seconds cannot be negative!"), 1) << seconds;
    }
}

TEST(HelperTest, ChestIndexFollowsTheRewardTextSeparators) {
    // The five separators map to 0 through 4 in this order. Other characters, the digit '0' and
    // the null character included, give -1, so a caller must check the result before using it as
    // an index.
    const std::pair<char, int> cases[] = {
        {'-', 0}, {'+', 1}, {'!', 2}, {'?', 3}, {':', 4}, {',', -1}, {'a', -1}, {'0', -1}, {' ', -1}, {'\0', -1},
    };
    for (auto [separator, index] : cases) {
        EXPECT_EQ(Helper::GetChestIndex(separator), index) << "'" << separator << "'";
    }
}

TEST(HelperTest, NearlyIntegerMeasuresFromTheValueTruncatedTowardsZero) {
    struct Case {
        float value;
        float tolerance;
        bool nearly;
    };
    // The distance is what truncation leaves over, and it must be below the tolerance: 2.25 leaves
    // 0.25, under 0.3, while 2.5 leaves 0.5.
    const Case cases[] = {
        {2.0f, 0.3f, true},
        {2.25f, 0.3f, true},
        {2.5f, 0.3f, false},
        // Just below a whole number is far from it: the slide tick's zone is [k, k + 0.3).
        {2.9f, 0.3f, false},
        {-2.25f, 0.3f, true}, // 0.25 from -2
        {-2.9f, 0.3f, false}, // 0.9 from -2, not 0.1 from -3
        {0.0f, 0.3f, true},
        {0.1f, 0.05f, false},
        {3.0f, 0.0f, false}, // the tolerance is strict
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Helper::IsNearlyInteger(c.value, c.tolerance), c.nearly) << c.value << " within " << c.tolerance;
    }
}

TEST(HelperTest, XGrowthListsTheIndicesWhereANewColumnStarts) {
    struct Case {
        std::vector<Vector2Int> cells;
        std::vector<int> starts;
    };
    // An index is listed when its x differs from the x just before it. In the first case x runs 0,
    // 0, 1, 1, 3, so indices 2 and 4 are listed, and the jump from 1 to 3 counts once. Index 0 has
    // no predecessor and is left out, which is why a single cell or a single column gives an empty
    // list.
    const std::vector<Case> cases = {
        {{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {3, 2}}, {2, 4}},
        {{}, {}},
        {{{4, 4}}, {}},
        {{{2, 0}, {2, 1}, {2, 2}}, {}},
        {{{0, 0}, {1, 0}, {2, 0}}, {1, 2}},
        {{{3, 0}, {1, 0}, {1, 5}, {3, 1}}, {1, 3}}, // compares neighbours only, in list order
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(Helper::CalculateXGrowth(cases[i].cells), cases[i].starts) << "case " << i;
    }
}

TEST(HelperTest, SmallestVectorTakesTheSmallestXThenTheSmallestY) {
    struct Case {
        std::vector<Vector2Int> cells;
        Vector2Int smallest;
    };
    // y matters only among cells that share the smallest x: (6, 0) has the lowest y of its list
    // but loses to (5, 2). An empty list gives (0, 0), which a caller cannot tell from a real cell
    // at the origin.
    const std::vector<Case> cases = {
        {{{2, 5}, {1, 9}, {1, 3}}, {1, 3}},
        {{}, {0, 0}},
        {{{7, 7}}, {7, 7}},
        {{{3, -1}, {-2, 8}, {-2, 4}}, {-2, 4}},
        {{{5, 5}, {5, 2}, {6, 0}}, {5, 2}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Vector2Int found = Helper::FindSmallestVector(cases[i].cells);
        EXPECT_EQ(found, cases[i].smallest) << "case " << i << ": got (" << found.x << ", " << found.y << ")";
    }
}

TEST(HelperTest, LargestIntOfAListAndZeroForNone) {
    // Zero also stands for an empty list, so the result alone does not show whether there were any
    // numbers.
    const std::pair<std::vector<int>, int> cases[] = {
        {{3, 9, 4}, 9},
        {{}, 0},
        {{-5, -2, -9}, -2}, // not 0: the first value seeds the search
        {{7}, 7},
        {{1, 1, 1}, 1},
    };
    for (const auto& [numbers, largest] : cases) {
        EXPECT_EQ(Helper::FindLargestInt(numbers), largest);
    }
}

TEST(HelperTest, HighestValueDotIsTheFirstOfTheHighestValues) {
    std::vector<FakeDot> dots{{2}, {5}, {5}};
    // The pointers refer into `dots`, so that vector must not grow while they are in use.
    // Comparing addresses rather than values is what tells the two fives apart.
    std::vector<FakeDot*> pieces{&dots[0], &dots[1], &dots[2]};
    EXPECT_EQ(Helper::GetHighestValueDot(pieces), &dots[1]);

    // Here the top value comes first and is repeated later; a search that replaced its pick on
    // equal values would return the third piece.
    std::vector<FakeDot> firstWins{{5}, {2}, {5}, {3}};
    std::vector<FakeDot*> firstPieces{&firstWins[0], &firstWins[1], &firstWins[2], &firstWins[3]};
    EXPECT_EQ(Helper::GetHighestValueDot(firstPieces), &firstWins[0]);

    // The winner is last, so a search that stopped at the first rise, from 2 to 3, would fail.
    std::vector<FakeDot> laterHigher{{2}, {3}, {25}};
    std::vector<FakeDot*> laterPieces{&laterHigher[0], &laterHigher[1], &laterHigher[2]};
    EXPECT_EQ(Helper::GetHighestValueDot(laterPieces), &laterHigher[2]);
}

TEST(HelperTest, HighestValueDotOfNoPiecesIsNone) {
    // The helper also takes a pointer to a list, and a null pointer gives the same answer as an
    // empty list.
    const std::vector<FakeDot*>* missing = nullptr;
    EXPECT_EQ(Helper::GetHighestValueDot(missing), nullptr);
    EXPECT_EQ(Helper::GetHighestValueDot(std::vector<FakeDot*>{}), nullptr);
    // A piece already gone from the list is passed over rather than read.
    FakeDot only{3};
    EXPECT_EQ(Helper::GetHighestValueDot(std::vector<FakeDot*>{nullptr, &only, nullptr}), &only);
    EXPECT_EQ(Helper::GetHighestValueDot(std::vector<FakeDot*>{nullptr}), nullptr);
}

TEST(HelperTest, MiddleIndexIsHalfForOddCountsAndHalfLessOneForEven) {
    // The expected index is (count - 1) / 2 in whole numbers: 4 gives 1, 5 gives 2 and 10 gives 4,
    // so an even count picks the lower of its two middle elements.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {9, 4}, {10, 4}};
    for (auto [count, middle] : cases) {
        LogCapture log;
        // The vector holds `count` zeros, since only its size matters here.
        EXPECT_EQ(Helper::FindMiddleElementIndex(std::vector<int>(count)), middle) << count << " elements";
        EXPECT_TRUE(log.messages().empty()) << count << " elements";
    }
}

TEST(HelperTest, MiddleIndexOfNoListOrAnEmptyOneIsMinusOneAndLogged) {
    {
        // Each block has its own capture, so the second check cannot pass on the message logged by
        // the first.
        LogCapture log;
        EXPECT_EQ(Helper::FindMiddleElementIndex(std::vector<GameObject*>{}), -1);
        // The logged text is matched letter for letter, so rewording it in the helper means
        // changing it here too.
        EXPECT_TRUE(log.anyContains("Liste boş ya da null."));
    }
    {
        LogCapture log;
        const std::vector<GameObject*>* missing = nullptr;
        EXPECT_EQ(Helper::FindMiddleElementIndex(missing), -1);
        EXPECT_TRUE(log.anyContains("Liste boş ya da null."));
    }
}

TEST(HelperTest, MostFrequentItemBreaksTiesByFirstAppearance) {
    struct Case {
        std::vector<DotType> items;
        DotType most;
    };
    // A higher count beats an earlier appearance: Orange occurs three times and wins although
    // Purple comes first with two. Order decides only between equal counts, as with Red and Blue
    // at two each. An empty list still gives a colour, Blue, so callers that care must test for
    // emptiness themselves.
    const std::vector<Case> cases = {
        {{DotType::Red, DotType::Blue, DotType::Blue, DotType::Red}, DotType::Red},
        {{DotType::Green}, DotType::Green},
        {{}, DotType::Blue},
        {{DotType::Yellow, DotType::Red, DotType::Red}, DotType::Red},
        {{DotType::Purple, DotType::Orange, DotType::Purple, DotType::Orange, DotType::Orange}, DotType::Orange},
        {{DotType::Green, DotType::Yellow, DotType::Red}, DotType::Green},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(Helper::FindMostFrequentItem(cases[i].items), cases[i].most) << "case " << i;
    }
    // The same helper works on strings and plain ints, and for no ints it answers 0.
    EXPECT_EQ(Helper::FindMostFrequentItem(std::vector<std::string>{"b", "a", "a"}), "a");
    EXPECT_EQ(Helper::FindMostFrequentItem(std::vector<int>{}), 0);
}

// These checks build real objects in a parent and child tree, so they use the engine fixture that
// the plain helper tests do without.
class HelperSceneTest : public EngineTest {};

TEST_F(HelperSceneTest, ActiveChildCountCountsDirectChildrenByTheirOwnFlag) {
    GameObject* column = GameObject::Create("Column");
    GameObject* a = GameObject::Create("A", column->transform());
    GameObject::Create("B", column->transform());
    GameObject* hidden = GameObject::Create("Hidden", column->transform());
    hidden->SetActive(false);
    // A grandchild is not a button of this column.
    GameObject::Create("Nested", a->transform());
    // A and B are counted; Hidden is switched off and Nested sits one level too deep.
    EXPECT_EQ(Helper::GetActiveChildCount(column), 2);

    // The parent's own state does not matter.
    column->SetActive(false);
    // With the column off its children are no longer active in the scene, so counting by that
    // state would give 0 here instead of 2.
    EXPECT_EQ(Helper::GetActiveChildCount(column), 2);

    // An object without children and a missing object both give 0.
    EXPECT_EQ(Helper::GetActiveChildCount(hidden), 0);
    EXPECT_EQ(Helper::GetActiveChildCount(nullptr), 0);
}

} // namespace
