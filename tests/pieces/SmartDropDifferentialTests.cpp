// The game's smart drop against the reference written plainly from its
// rules, on thousands of generated snapshots: every run, potential, tally,
// card, choice, random draw and log line must agree.

#include "reference/smartdrop/SmartDropDigest.h"
#include "reference/smartdrop/SmartDropReference.h"
#include "reference/smartdrop/SmartDropSides.h"
#include "reference/smartdrop/SnapshotGenerator.h"
#include "reference/smartdrop/SnapshotText.h"
#include "pieces/SmartDropSearch.h"
#include "platform/core/Rng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Ostrel::Enums::DotType;

struct Pair {
    SmartDropReference literal;
    SmartDropSearch game;
    SmartDropDigest::Heard literalHeard, gameHeard;
    explicit Pair(std::uint64_t seed) : literal(seed), game(seed) {
        SmartDropSides::Watch(literal, literalHeard);
        SmartDropSides::Watch(game, gameHeard);
    }
    template <class F>
    void Both(F f) {
        f(literal);
        f(game);
    }
    // Runs one snapshot through both (each on its own copy); "" when they agree.
    std::string Run(const SmartDropSnapshot& snapshot) {
        literalCopy = snapshot;
        gameCopy = snapshot;
        literal.BoardSmartDrop(literalCopy);
        game.BoardSmartDrop(gameCopy);
        return SmartDropDigest::FirstDifference(SmartDropSides::Digest(literal, literalHeard),
                                                SmartDropSides::Digest(game, gameHeard));
    }
    SmartDropSnapshot literalCopy, gameCopy;
};

// Eight shards of 250 seeds each, so that ctest runs them side by side.
class SmartDropDifferential : public ::testing::TestWithParam<int> {};

TEST_P(SmartDropDifferential, the_game_matches_the_reference_on_generated_snapshots) {
    const auto first = static_cast<std::uint64_t>(GetParam()) * 250 + 1;
    Ostrel::Platform::Rng pick(20240601 + first);
    int refills = 0, checks = 0, placed = 0, potentialsSeen = 0;
    for (std::uint64_t seed = first; seed < first + 250; ++seed) {
        Pair pair(seed);
        // Decisions from -50 to 150 reach every relief band; a few are not numbers.
        const float decision = pick.Next(40) == 0 ? std::numeric_limits<float>::quiet_NaN()
                                                  : static_cast<float>(pick.Next(-50, 151));
        const float level = static_cast<float>(pick.Next(0, 101));
        pair.Both([&](auto& m) {
            m.SetLevelDifficultyScore(level);
            m.SetplayerDifficultyDecision(decision);
        });
        const int snapshots = 1 + pick.Next(3);
        for (int s = 0; s < snapshots; ++s) {
            const SmartDropSnapshot snap = SnapshotGenerator::Make(seed * 31 + static_cast<std::uint64_t>(s));
            const std::string diff = pair.Run(snap);
            ASSERT_EQ(diff, "") << "seed " << seed << " snapshot " << s << " (" << snap.width << "x" << snap.height
                                << (snap.isSmart ? ", refill" : ", check") << ")";
            (snap.isSmart ? refills : checks) += 1;
            placed += static_cast<int>(pair.game.smartDotTypes.size());
            potentialsSeen += pair.game.potentials.size();
        }
        // The generators are left in the same state.
        ASSERT_EQ(pair.literal.rnd.Next(), pair.game.rnd.Next()) << "seed " << seed;
    }
    // The generated cases really exercise both passes.
    EXPECT_GT(refills, 150);
    EXPECT_GT(checks, 150);
    EXPECT_GT(placed, 1500);
    EXPECT_GT(potentialsSeen, 1500);
}

INSTANTIATE_TEST_SUITE_P(Shards, SmartDropDifferential, ::testing::Range(0, 8));

TEST(SmartDropDifferentialBoards, the_benchmark_boards_agree_too) {
    for (const SmartDropSnapshot& snap : {SnapshotGenerator::FullBoard(5), SnapshotGenerator::OpenBoard(5),
                                          SnapshotGenerator::Refill(6, 6, 120),
                                          SnapshotGenerator::Refill(7, 220, 15)}) {
        Pair pair(99);
        ASSERT_EQ(pair.Run(snap), "") << snap.width << "x" << snap.height;
    }
}

} // namespace

// Runs longer than any shipped board (the search packs runs of up to 32 and
// of up to 64 cells into bit masks, and walks longer ones cell by cell).
TEST(SmartDropDifferentialBoards, long_runs_agree_too) {
    using Profile = SnapshotGenerator::Profile;
    const struct {
        int width, height;
    } sizes[] = {{40, 3}, {3, 40}, {70, 2}, {2, 70}, {33, 4}};
    for (const auto size : sizes) {
        for (const Profile profile : {Profile::Mixed, Profile::Plain, Profile::FewDots, Profile::Obstacles}) {
            for (const bool refill : {false, true}) {
                for (std::uint64_t seed = 1; seed <= 4; ++seed) {
                    Pair pair(seed);
                    const SmartDropSnapshot snap = SnapshotGenerator::Make(seed, profile, size.width, size.height, refill);
                    ASSERT_EQ(pair.Run(snap), "") << size.width << "x" << size.height << " profile "
                                                  << static_cast<int>(profile) << (refill ? " refill" : " check")
                                                  << " seed " << seed;
                }
            }
        }
    }
}

// A board of another shape but the same padded size after a first refill
// whose only card had the first same-colour mark: the next board's first card
// must not take the last board's reach of the new dot.
TEST(SmartDropDifferentialBoards, a_new_board_does_not_inherit_the_last_boards_reach) {
    Pair pair(5);
    SmartDropSnapshot first = SnapshotText::Board({"? W B B", "W B B B", "B B B B", "B B B B", "B B B B",
                                                   "B B B B", "B B B B", "B B B B", "B B B B", "B B B B"});
    first.isSmart = true;
    first.totalMoves = 10;
    first.boardDotTypes = {DotType::Blue};
    ASSERT_EQ(pair.Run(first), "");
    // Sliding the middle row brings its blue under the new dot, above the other blue.
    SmartDropSnapshot second = SnapshotText::Board({"? R G R G R", "G R B R G R", "B G R G R G", "R G R G R G",
                                                    "G R G R G R", "R G R G R G", "G R G R G R"});
    second.isSmart = true;
    second.totalMoves = 10;
    second.boardDotTypes = {DotType::Blue, DotType::Red, DotType::Green};
    ASSERT_EQ(pair.Run(second), "");
}
