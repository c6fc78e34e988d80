// The board difficulty score, the relief and the difficulty log.

#include "pieces/SmartDropSearch.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <vector>

namespace {

using Ostrel::Enums::DotType;
using Ostrel::Enums::SpecialBombType;

// The debug callback captures this, so a Scored has to stay where it was built: the model in a
// copy would still write to the first object's list. Joining the three strings into one entry lets
// a single comparison check their order as well.
struct Scored {
    SmartDropSearch model{1};
    std::vector<std::string> debug;
    Scored() {
        model.outlet.smartDebug = [this](const std::string& a, const std::string& b, const std::string& c) {
            debug.push_back(a + " " + b + " " + c);
        };
    }
};

// With 9 moves, (30 - 6) / 8 gives 3, and the expected scores fit 14 points for each unit of that
// quotient, so 42. The bomb takes 0.4 off, leaving 41.6. The mean with the default level score of
// 50 is 45.8, and less the default decision of 50 the relief is -4.2.
TEST(SmartDropScore, the_worked_example_scores_and_logs_as_expected) {
    // 30 goals with layers, the best slide clears 6, 9 moves, one bomb.
    Scored s;
    s.model.currMovesLeft = 9;
    s.model.currMissionsLeftCombined = 30;
    s.model.currMaxMissionsWithOneMove = 6;
    s.model.missionPotential.currBombCount = {DotType::Bomb};
    s.model.CalculateDifficultyScore(true);
    EXPECT_FLOAT_EQ(s.model.boardDifficultyScore, 41.6f);
    EXPECT_FLOAT_EQ(s.model.difficultyScore, 45.8f);
    // Subtracting two close figures magnifies float rounding, so the relief gets a fixed
    // tolerance.
    EXPECT_NEAR(s.model.reliefAmount, -4.2f, 1e-4f);
    // The fields are moves, goals, board score and relief, with the last two rounded to whole
    // numbers.
    EXPECT_EQ(s.model.difficultyScores, (std::vector<std::string>{"9|30|42|-4"}));
    EXPECT_EQ(s.debug, (std::vector<std::string>{"50.00 45.80 -4.20"}));
}

// The quotient is a whole-number division by the moves less one: 30 goals in 5 moves give 30 / 4 =
// 7, so 98. The score stops at both ends: 200 / 9 = 22 would give 308 but ends at 100, and a slide
// worth 9 of 8 goals ends at 0.
TEST(SmartDropScore, moves_goals_and_specials_set_board_score_and_relief) {
    struct Case {
        const char* name;
        int moves, goals, best;
        // Entries in these lists lower the score: a BigBomb in both brings 14 down to 12.5, and
        // one entry in each of the four lists brings 70 down to 62.5.
        std::vector<DotType> board, potential;
        std::vector<SpecialBombType> pairs, beside;
        float level, decision;
        // With ten moves the relief is the mean of level and board score less the decision: (50 +
        // 62.5) / 2 - 50 = 6.25. The rows below six moves take 80 less the decision instead,
        // whatever the board score.
        float boardScore, relief;
        const char* line;
    } cases[] = {
        {"five moves: the relief is 80 less the decision", 5, 30, 0, {}, {}, {}, {}, 50, 50, 98, 30, "5|30|98|30"},
        {"one move divides by one", 1, 3, 0, {}, {}, {}, {}, 50, 50, 42, 30, "1|3|42|30"},
        {"5 goals in 3 moves: 5 / 2 truncates to 2", 3, 5, 0, {}, {}, {}, {}, 50, 50, 28, 30, "3|5|28|30"},
        {"a slide clearing every goal leaves nothing to do", 10, 8, 9, {}, {}, {}, {}, 50, 50, 0, -25, "10|8|0|-25"},
        {"halves round to even: 12.5 and -3.5 log as 12 and -4", 10, 9, 0, {DotType::BigBomb}, {DotType::BigBomb},
         {}, {}, 12.5f, 16, 12.5f, -3.5f, "10|9|12|-4"},
        {"every deduction table counts", 10, 45, 0, {DotType::HorRocket}, {DotType::VerRocket},
         {SpecialBombType::SpecialRocket}, {SpecialBombType::BigBombPlus}, 50, 50, 62.5f, 6.25f, "10|45|62|6"},
        {"the tutorial's decision of 100 leaves no help", 10, 200, 0, {}, {}, {}, {}, 50, 100, 100, -25,
         "10|200|100|-25"},
        {"and with fewer than six moves", 4, 200, 0, {}, {}, {}, {}, 50, 100, 100, -20, "4|200|100|-20"},
    };
    for (const Case& c : cases) {
        // A fresh model for each row keeps the log at exactly one line.
        Scored s;
        s.model.currMovesLeft = c.moves;
        s.model.currMissionsLeftCombined = c.goals;
        s.model.currMaxMissionsWithOneMove = c.best;
        s.model.missionPotential.currBombCount = c.board;
        s.model.missionPotential.currPotantialBombCount = c.potential;
        s.model.missionPotential.currSpecialBombCount = c.pairs;
        s.model.missionPotential.boardPotensielSpecialBomb = c.beside;
        s.model.levelDifficultyScore = c.level;
        s.model.playerDifficultyDecision = c.decision;
        s.model.CalculateDifficultyScore(true);
        EXPECT_FLOAT_EQ(s.model.boardDifficultyScore, c.boardScore) << c.name;
        EXPECT_NEAR(s.model.reliefAmount, c.relief, 1e-4f) << c.name;
        EXPECT_EQ(s.model.difficultyScores, (std::vector<std::string>{c.line})) << c.name;
    }
}

TEST(SmartDropScore, with_no_moves_left_nothing_is_computed_or_logged) {
    Scored s;
    // A preset value tells leaving the relief alone apart from resetting it to zero.
    s.model.reliefAmount = 12.0f;
    s.model.currMovesLeft = 0;
    s.model.CalculateDifficultyScore(true);
    EXPECT_FLOAT_EQ(s.model.reliefAmount, 12.0f);
    EXPECT_TRUE(s.model.difficultyScores.empty());
    EXPECT_TRUE(s.debug.empty());
}

TEST(SmartDropScore, the_log_opens_with_the_level_score_and_keeps_each_decision) {
    Scored s;
    EXPECT_FLOAT_EQ(s.model.levelDifficultyScore, 50.0f) << "until the level service sends its score";
    EXPECT_FLOAT_EQ(s.model.playerDifficultyDecision, 50.0f) << "until the player-activity service sends one";
    s.model.difficultyScores = {"old"};
    s.model.SetLevelDifficultyScore(40.0f);
    // Moves and goals go in before the decision, because setting the decision runs a calculation
    // at once, and with no moves left that would report nothing to the debug list.
    s.model.currMovesLeft = 9;
    s.model.currMissionsLeftCombined = 30;
    s.model.SetplayerDifficultyDecision(45.5f);
    s.model.CalculateDifficultyScore(true);
    // The relief is (40 + 42) / 2 - 45.5 = -4.5, another half that rounds to even, hence -4.
    EXPECT_EQ(s.model.GetDifficultyScoresArray(), (std::vector<std::string>{"40", "45.5", "9|30|42|-4"}));
    EXPECT_EQ(s.debug.size(), 2u) << "the decision recomputes the scores without a log line";
    s.model.SetLevelDifficultyScore(55.0f);
    EXPECT_EQ(s.model.GetDifficultyScoresArray(), (std::vector<std::string>{"55"})) << "a late score erases the lines";
}

TEST(SmartDropScore, numbers_are_written_the_same_whatever_the_device_language) {
    // Regression: the log goes into the play record, which must read the same
    // from every device; a comma for the decimal point would not.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // A locale that is not installed makes setlocale return null and change nothing, so the French
    // one is tried only when the German one fails.
    const bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    std::locale previous;
    try {
        // Streams follow the global C++ locale and printf-style calls the C locale, so both are
        // switched. The constructor throws on a name it does not accept; the test then goes on
        // with only the C locale changed.
        std::locale::global(std::locale(std::setlocale(LC_ALL, nullptr)));
    } catch (const std::exception&) {
    }
    Scored s;
    s.model.SetplayerDifficultyDecision(45.5f);
    s.model.currMovesLeft = 9;
    s.model.currMissionsLeftCombined = 30;
    s.model.currMaxMissionsWithOneMove = 6;
    s.model.CalculateDifficultyScore(false);
    // Both locales are put back before the checks, so a failing ASSERT cannot leave a comma locale
    // to later tests. The C locale comes last because setting the global C++ locale can change it
    // too.
    std::locale::global(previous);
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(s.model.difficultyScores.front(), "45.5");
    ASSERT_FALSE(s.debug.empty());
    // Passing false still reports to the debug callback: the mean of 50 and 42 is 46, and 46 less
    // 45.5 is 0.5.
    EXPECT_EQ(s.debug.back(), "45.50 46.00 0.50");
    if (!switched) GTEST_LOG_(INFO) << "no comma-decimal locale installed; checked in the default one";
}

} // namespace
