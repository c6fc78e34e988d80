// Uniform random numbers from the shared source: their ranges and replay.

#include "foundation/RandomGenaretor.h"

#include "platform/core/Random.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using Ostrel::Platform::Random;
using Ostrel::Testing::EngineTest;

namespace {

// Draws many numbers through RandomGenaretor and judges the results as a set: the bounds, the
// spread and the replay after seeding. The draws come from the process-wide Random, so setting its
// seed governs floats and integers alike.
class RandomGenaretorTest : public EngineTest {};

TEST_F(RandomGenaretorTest, FloatsStayWithinBothEnds) {
    struct Case {
        float min;
        float max;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{-0.2f, 0.2f}, Case{1.5f, 2.5f}, Case{10.0f, 1000.0f}}) {
        // Starting low at the maximum and high at the minimum lets the first draw replace both.
        float low = c.max;
        float high = c.min;
        for (int i = 0; i < 5000; ++i) {
            const float v = RandomGenaretor::FloatRandom(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // Spread over the range, not stuck at one end.
        const float span = c.max - c.min;
        // For -0.2 to 0.2 the span is 0.4, so some draw must fall below -0.18 and another above
        // 0.18. Over 5000 uniform draws a miss is practically impossible.
        EXPECT_LT(low, c.min + 0.05f * span);
        EXPECT_GT(high, c.max - 0.05f * span);
    }
    EXPECT_EQ(RandomGenaretor::FloatRandom(0.75f, 0.75f), 0.75f);
}

TEST_F(RandomGenaretorTest, IntegersIncludeTheMinimumAndExcludeTheMaximum) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(RandomGenaretor::IntRandom(3, 7));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));

    std::set<int> negative;
    for (int i = 0; i < 2000; ++i) negative.insert(RandomGenaretor::IntRandom(-2, 1));
    EXPECT_EQ(negative, (std::set<int>{-2, -1, 0}));

    for (int i = 0; i < 100; ++i) ASSERT_EQ(RandomGenaretor::IntRandom(0, 1), 0);
    // An empty range gives its minimum rather than failing.
    EXPECT_EQ(RandomGenaretor::IntRandom(5, 5), 5);
    // A reversed range is treated like an empty one and also gives its first argument.
    EXPECT_EQ(RandomGenaretor::IntRandom(5, 2), 5);
}

TEST_F(RandomGenaretorTest, AProcessSeedReplaysTheSameDraws) {
    // Floats and integers alternate, so the replay must match across both kinds of draw, in order.
    auto draws = [] {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(RandomGenaretor::FloatRandom(0.0f, 0.1f));
            out.push_back(static_cast<float>(RandomGenaretor::IntRandom(0, 6)));
        }
        return out;
    };
    Random::SetProcessSeed(777);
    const std::vector<float> first = draws();
    Random::SetProcessSeed(777);
    EXPECT_EQ(draws(), first);
    Random::SetProcessSeed(778);
    EXPECT_NE(draws(), first);
}

} // namespace
