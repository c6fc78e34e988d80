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

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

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
                                          SnapshotGenerator::Refill(7, 220, 15), SnapshotGenerator::EveryKind(6, false),
                                          SnapshotGenerator::EveryKind(6, true)}) {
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

// Hand-built refills for the turns of the colour choice that the generated
// snapshots rarely or never reach: a third new dot of the colour of the two
// before it with one, two or no colours that match nothing (a choice that
// counted one such colour as enough to swap the dot went unnoticed there), the
// high relief after a run of cascades, every fourth dot with no colour that
// matches nothing, relief used up on the way down through the bands, and
// cascades that leave only automatic cards. Both sides run each refill; the
// colours the rules leave no choice about are checked as well.
TEST(SmartDropDifferentialBoards, hand_built_refills_reach_every_turn_of_the_colour_choice) {
    // Four new dots on top, walled apart, over filler of colours no new dot
    // takes. "slide": a red under each dot, and one slide of the row below
    // brings a red under that: red is each dot's only match card, a possible
    // one of point 0 (no relief used). "inLine": two reds under each dot: red
    // matches where it stands, an automatic card that uses relief up.
    const std::vector<std::string> slide{"? W ? W ? W ? W", "R W R W R W R W", "Y R O R P R O Y",
                                         "W W W W W W W W", "Y O P Y O P Y O", "O P Y O P Y O P",
                                         "P Y O P Y O P Y"};
    const std::vector<std::string> inLine{"? W ? W ? W ? W", "R W R W R W R W", "R W R W R W R W",
                                          "W W W W W W W W", "Y O P Y O P Y O", "O P Y O P Y O P",
                                          "P Y O P Y O P Y"};
    struct Case {
        const char* name;
        const std::vector<std::string>& board;
        int otherColours;   // the level's colours besides red (blue, green); none matches anything
        float relief;       // left by the check before the refill
        int cascades;       // automatic-match snapshots in a row, the refill included
        const char* placed; // R red, n a colour other than red, * any colour
        int helped;         // placements that carried a card
    } cases[] = {
        {"low relief, one colour matching nothing: the third red stands", slide, 1, 20.0f, 0, "R R R R", 4},
        {"low relief, two colours matching nothing: the third red gives way", slide, 2, 20.0f, 0, "R R n R", 3},
        {"medium relief, one colour matching nothing: the third red stands", slide, 1, 40.0f, 0, "R R R R", 4},
        {"medium relief, two colours matching nothing: the third red gives way", slide, 2, 40.0f, 0, "R R n R", 3},
        {"high relief, one colour matching nothing: the third red stands, the fourth dot matches nothing", slide, 1,
         60.0f, 0, "R R R n", 3},
        {"high relief, two colours matching nothing: the third and the fourth dot match nothing", slide, 2, 60.0f, 0,
         "R R n n", 2},
        {"high relief, red the only colour: the fourth dot takes the first card without an automatic match", slide,
         0, 60.0f, 0, "R R R R", 4},
        {"high relief after three cascades: the best card without an automatic match, never swapped", slide, 2,
         60.0f, 3, "R R R R", 4},
        {"medium relief after two cascades, automatic cards only: every colour left to chance", inLine, 2, 40.0f, 2,
         "* * * *", 0},
        {"high relief after three cascades, automatic cards only: every colour left to chance", inLine, 2, 60.0f, 3,
         "* * * *", 0},
        // From 80 each red uses 20 up: high, high, medium, then low, which takes
        // the card again where the high relief would have matched nothing.
        {"automatic reds use the relief up band by band; the third red stands, no card lacking an automatic match",
         inLine, 1, 80.0f, 0, "R R R R", 4},
        {"red the only colour, automatic cards only: the fourth dot has no card to take", inLine, 0, 120.0f, 0,
         "R R R R", 3},
    };
    for (const Case& c : cases) {
        Pair pair(11);
        pair.Both([&](auto& m) {
            m.SetLevelDifficultyScore(0.0f);
            m.SetplayerDifficultyDecision(-c.relief); // no board difficulty: the relief is minus the decision
        });
        SmartDropSnapshot snap = SnapshotText::Board(c.board);
        snap.totalMoves = 10;
        snap.boardDotTypes = {DotType::Red, DotType::Blue, DotType::Green};
        snap.boardDotTypes.resize(static_cast<std::size_t>(1 + c.otherColours));
        snap.isAutoMatch = c.cascades > 0;
        snap.isSmart = false;
        for (int check = 0; check < std::max(1, c.cascades - 1); ++check) ASSERT_EQ(pair.Run(snap), "") << c.name;
        ASSERT_FLOAT_EQ(pair.game.reliefAmount, c.relief) << c.name;
        snap.isSmart = true;
        const std::string difference = pair.Run(snap);
        EXPECT_EQ(difference, "") << c.name;
        if (!difference.empty()) continue;
        ASSERT_EQ(pair.game._boardAutoMatchCount, c.cascades) << c.name;

        std::string placed;
        for (const DotType t : pair.game.smartDotTypes) {
            const char* kind = t == DotType::Red ? "R" : t == DotType::Blue || t == DotType::Green ? "n" : "?";
            placed += placed.empty() ? kind : std::string(" ") + kind;
        }
        std::string expected = c.placed;
        for (std::size_t i = 0; i < expected.size(); i += 2) {
            if (expected[i] == '*') expected[i] = placed.size() > i ? placed[i] : '*';
        }
        EXPECT_EQ(placed, expected) << c.name;
        EXPECT_EQ(static_cast<int>(pair.game.matches.size()), c.helped) << c.name;
    }
}

// A refill of a nearly empty board reruns the search after every new dot.
// A new dot changes only the runs that hold its cell or looked at it for its
// own colour: the others hand their groups on unsearched (far more runs than
// are searched again), and the outcome is still the reference's.
TEST(SmartDropDifferentialBoards, a_new_dot_reruns_only_the_runs_that_looked_for_its_colour) {
    for (std::uint64_t seed = 1; seed <= 2; ++seed) {
        Pair pair(seed);
        const SmartDropSnapshot snap = SnapshotGenerator::Refill(seed, 220, 15);
        ASSERT_EQ(pair.Run(snap), "") << "seed " << seed;
        EXPECT_GT(pair.game.replayedRuns, 6 * pair.game.searchedRuns)
            << "seed " << seed << ": searched " << pair.game.searchedRuns << ", replayed " << pair.game.replayedRuns;
    }
}
