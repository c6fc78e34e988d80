// ostrel-levels verify: the headless player on tiny levels written for the
// test, each played in a child process of the built tool.

#include "LevelTool.h"

#include "board/BoardTemplates.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace Ostrel::Testing {
namespace {

using nlohmann::json;

// A level of fixed colour dots from rows written top to bottom (B blue,
// R red, G green, O orange), refilled from blue, green, orange and red.
json tinyLevel(int number, const std::vector<std::string>& rows, int moves) {
    const int height = static_cast<int>(rows.size()), width = static_cast<int>(rows.front().size());
    json level = {{"level", number},     {"width", width},
                  {"height", height},    {"moveCount", moves},
                  {"camAnchor", 3.0},    {"camX", (width - 1) / 2.0},
                  {"camY", (height - 1) / 2.0},
                  {"colorDots", {"Blue", "Green", "Orange", "EmptyDot", "Red", "EmptyDot"}}};
    const std::map<char, const char*> names = {{'B', "Blue"}, {'R', "Red"}, {'G', "Green"}, {'O', "Orange"}};
    for (int x = 0; x < width; ++x) {
        json column = json::array();
        for (int y = 0; y < height; ++y) column.push_back({{"dotObject", names.at(rows[height - 1 - y][x])}});
        level["dot" + std::to_string(x)] = column;
    }
    return level;
}

// The bottom row slid one cell right lines up three red, the middle row
// three blue; nothing matches before.
const std::vector<std::string> kTwoSlides = {"GOGO", "BBRB", "RRGR"};

class VerifyTest : public EngineTest {
protected:
    VerifyTest() {
        BoardTemplates::Register();
        LevelTool::PlayerProgram = OSTREL_LEVELS_PROGRAM;
    }
    ~VerifyTest() override { LevelTool::PlayerProgram.clear(); }

    int verify(const json& level, int seeds = 2) {
        folder.write("level00" + std::to_string(level["level"].get<int>()) + ".json", level.dump(2));
        out.str({});
        err.str({});
        return LevelTool::Run({"verify", folder.path().string(), "--seeds", std::to_string(seeds), "--jobs", "2"}, out, err);
    }
    // The table's line of a level, its fields split on spaces.
    std::vector<std::string> row(int level) const {
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::vector<std::string> fields;
            for (std::string w; words >> w;) fields.push_back(w);
            if (!fields.empty() && fields[0] == std::to_string(level)) return fields;
        }
        return {};
    }

    TempFolder folder{"ostrel-verify"};
    std::ostringstream out, err;
};

TEST_F(VerifyTest, WinsALevelOfTwoSlidesOnEverySeedWithMovesToSpare) {
    json level = tinyLevel(1, kTwoSlides, 4);
    level["blueCount"] = 3;
    level["redCount"] = 3;
    EXPECT_EQ(verify(level, 3), 0) << out.str() << err.str();
    const auto fields = row(1);
    ASSERT_GE(fields.size(), 4u) << out.str();
    EXPECT_EQ(fields[1], "3/3");
    EXPECT_GE(std::stod(fields[2]), 1.0) << out.str(); // moves left on a win
    EXPECT_EQ(fields[3], "-");                          // no loss
}

struct LossCase {
    const char* name;
    int moves;
    const char* goals; // the goal fields, as JSON
    const char* goalsLeft; // the median the table shows
    const char* lost;      // what the report says of a lost seed
};

class VerifyLossTest : public VerifyTest, public ::testing::WithParamInterface<LossCase> {};

// A goal nothing on the board counts down (no yellow dot ever comes), and
// a goal the moves are too few for: both lost on every seed, reported with
// the goals left, and the command fails.
TEST_P(VerifyLossTest, ReportsTheLossWithTheGoalsLeftAndFails) {
    json level = tinyLevel(2, kTwoSlides, GetParam().moves);
    level.update(json::parse(GetParam().goals));
    EXPECT_EQ(verify(level), 1) << out.str();
    const auto fields = row(2);
    ASSERT_GE(fields.size(), 7u) << out.str();
    EXPECT_EQ(fields[1], "0/2");
    EXPECT_EQ(fields[2], "-");
    EXPECT_EQ(fields[3], GetParam().goalsLeft);
    EXPECT_NE(out.str().find("below 0.50"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("level002.json: won 0 of 2 seeds"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(GetParam().lost), std::string::npos) << err.str();
}

INSTANTIATE_TEST_SUITE_P(Levels, VerifyLossTest,
                         ::testing::Values(LossCase{"GoalNothingCountsDown", 3, R"({"yellowCount": 4})", "4.0",
                                                    "seed 1: lost with yellow 4 left"},
                                           // One slide meets one of the two goals.
                                           LossCase{"TooFewMoves", 1, R"({"blueCount": 3, "redCount": 3})", "3.0",
                                                    " 3 left"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VerifyTest, TakesTheBarFromTheLevelFileAndRefusesAWrongCommandLine) {
    json level = tinyLevel(3, kTwoSlides, 1);
    level["blueCount"] = 40;
    level["verifyMinWinRate"] = 0.0;
    EXPECT_EQ(verify(level), 0) << out.str() << err.str();
    EXPECT_EQ(row(3).at(1), "0/2");

    for (const std::vector<std::string>& args : {std::vector<std::string>{"verify", "--seeds", "0"},
                                                 {"verify", "--level"}, {"verify", "a", "b"}}) {
        EXPECT_EQ(LevelTool::Run(args, out, err), 2) << args.back();
    }
    EXPECT_EQ(LevelTool::Run({"verify", folder.path().string(), "--level", "9"}, out, err), 1);
}

} // namespace
} // namespace Ostrel::Testing
