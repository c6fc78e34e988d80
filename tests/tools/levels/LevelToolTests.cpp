// ostrel-levels: its commands on level files in a temporary folder.

#include "LevelTool.h"

#include "board/BoardTemplates.h"
#include "board/LevelSO.h"
#include "platform/cloud/StoreSeed.h"
#include "platform/device/AssetFolder.h"
#include "support/CaseName.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>

namespace Ostrel::Testing {
namespace {

using nlohmann::json;

// Returns the file's whole text. A file that can't be opened gives an empty string rather than an
// error, so a check that compares two results should know that at least one file exists.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A sound 4 x 3 level: random dots, a box, an iced dot and a locked dot.
json goodLevel(int number) {
    // The figures grow with the number, so a test can tell which level a value came from: level 1
    // has 21 moves, 11 coins and score 41, level 12 has 32, 22 and 52.
    json level = {{"level", number},
                  {"width", 4},
                  {"height", 3},
                  {"moveCount", 20 + number},
                  {"coinAmount", 10 + number},
                  {"difficultyScore", 40 + number},
                  {"LevelDifficulty", "Hard"},
                  {"blueCount", 5},
                  {"boxCount", 1},
                  {"mobileBreakableCount", 1},
                  {"colorDots", {"Blue", "Green", "Orange", "Red", "EmptyDot", "EmptyDot"}}};
    // Cells are addressed as level["dot" + x][y], column first. Each of the four columns needs
    // exactly `height` entries; one short is already a fault (see ShortColumn).
    for (int x = 0; x < 4; ++x) {
        json column = json::array();
        for (int y = 0; y < 3; ++y) column.push_back({{"dotObject", "Blue"}, {"isRandom", true}});
        level["dot" + std::to_string(x)] = column;
    }
    // The only box on the board, which is what lets boxCount ask for 1. It replaces the whole
    // cell, so isRandom is gone too; a box that keeps it is refused.
    level["dot1"][1] = {{"dotObject", "Box"}, {"breakableLevel", 2}};
    // The one iced dot, matching mobileBreakableCount 1. Tests that overwrite this cell or the
    // box's cell must lower the goal as well.
    level["dot2"][1] = {{"dotObject", "Blue"}, {"isRandom", true}, {"breakableLevel", 1}};
    // Each letter of lockLevel is one side, so "TL" locks two of them.
    level["dot3"][2] = {{"dotObject", "Blue"}, {"isRandom", true}, {"lockLevel", "TL"}};
    return level;
}

// Runs the tool inside the test process, with its two streams caught in strings. The exit codes
// the tests rely on are 0 for success, 1 for a command that was understood but failed, and 2 for a
// wrong command line.
class LevelToolTest : public EngineTest {
protected:
    // The loader checks each dotObject against the registered templates, so they have to be there
    // before the first command reads a level.
    LevelToolTest() { BoardTemplates::Register(); }

    // Both streams are emptied first, so after a call `out` and `err` hold the text of that call
    // alone, even when one test runs several commands.
    int run(std::vector<std::string> args) {
        out.str({});
        err.str({});
        return LevelTool::Run(args, out, err);
    }

    // The name may lead into a subfolder, as in "levels/level001.json", but the test has to create
    // that subfolder first: opening the stream does not.
    void writeLevel(const std::string& name, const json& level) { folder.write(name, level.dump(2)); }

    // googletest builds a new fixture for every test and every parameter, so no case finds level
    // files left by another.
    TempFolder folder{"ostrel-levels"};
    std::ostringstream out;
    std::ostringstream err;
};

// ---- validate -------------------------------------------------------------------------

struct BrokenCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores only.
    const char* name;
    // Changes a sound level in place; applied to goodLevel(2).
    std::function<void(json&)> breakIt;
    const char* expected; // follows "level002.json: "
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name << ": level002.json: " << c.expected; }

// Each entry starts from the sound level and spoils it. Setting one field keeps the rest of the
// cell, while assigning a new object drops isRandom and whatever else was there. The expected text
// must begin where the message begins but may stop early: "width" is enough for TooWide. A change
// may cause further complaints, since the test only looks for the one listed.
const BrokenCase kBroken[] = {
    // What the loader refuses.
    {"ShortColumn", [](json& l) { l["dot2"].erase(2); }, "dot2: holds 2 cells"},
    {"TooWide", [](json& l) { l["width"] = 17; }, "width"},
    {"UnknownTemplate", [](json& l) { l["dot0"][0]["dotObject"] = "Crate"; }, "dot0[0].dotObject: unknown template"},
    {"EffectAsAPiece", [](json& l) { l["dot0"][0]["dotObject"] = "CleaningEffect"; },
     "dot0[0].dotObject: template \"CleaningEffect\" is not a piece"},
    {"GrassGoal", [](json& l) { l["grassCount"] = 2; }, "grassCount"},
    {"NoColourLeft", [](json& l) { l["colorDots"] = {"EmptyDot", "EmptyDot", "EmptyDot", "EmptyDot", "EmptyDot", "EmptyDot"}; },
     "colorDots: no colour left"},
    // Numbers out of bounds: the game sized its level list by a level of
    // 2147483647 and died of it; cameras of size 0 or less and bubbles
    // beyond the tile's three pictures passed too.
    {"LevelZero", [](json& l) { l["level"] = 0; }, "level: 0 is below 1"},
    {"LevelBeyondFiveDigits", [](json& l) { l["level"] = 100000; }, "level: 100000 is above 99999"},
    {"LevelLargestInt", [](json& l) { l["level"] = 2147483647; }, "level: 2147483647 is above 99999"},
    {"CameraSizeZero", [](json& l) { l["camAnchor"] = 0; }, "camAnchor: 0 is not above 0"},
    {"WideCameraSizeNegative", [](json& l) { l["swCamAnchor"] = -1; }, "swCamAnchor: -1 is not above 0"},
    {"WinRateAboveOne", [](json& l) { l["verifyMinWinRate"] = 1.5; }, "verifyMinWinRate: a share of seeds, 0 to 1"},
    {"BubblesBeyondThePictures", [](json& l) { l["dot0"][0]["bubbleLevel"] = 4; }, "dot0[0].bubbleLevel: 4 is above 3"},
    // What loads but leaves the level wrong.
    {"TooManyLayers", [](json& l) { l["dot2"][1]["breakableLevel"] = 4; }, "dot2[1].breakableLevel: 4 layers"},
    {"UnknownLockSide", [](json& l) { l["dot3"][2]["lockLevel"] = "TX"; }, "dot3[2].lockLevel: \"X\" is not a side"},
    {"LockSideTwice", [](json& l) { l["dot3"][2]["lockLevel"] = "TT"; }, "dot3[2].lockLevel: side \"T\" given twice"},
    {"LockedBox", [](json& l) { l["dot1"][1]["lockLevel"] = "T"; }, "dot1[1].lockLevel: only a colour dot"},
    {"RandomBox", [](json& l) { l["dot1"][1]["isRandom"] = true; }, "dot1[1].isRandom"},
    {"FixedWithoutLayers", [](json& l) { l["dot0"][0]["isLockBreakable"] = true; }, "dot0[0].isLockBreakable"},
    {"LayersOnAHole", [](json& l) { l["dot0"][0] = {{"dotObject", nullptr}, {"breakableLevel", 1}}; }, "dot0[0]: a hole"},
    {"ColourBoxOutsideTheSet", [](json& l) { l["dot0"][0] = {{"dotObject", "ColorBoxPurple"}}; },
     "dot0[0].dotObject: \"ColorBoxPurple\" is of a colour"},
    // The goal panel shows one to five goals; six colours beside the good
    // level's two goals would show none.
    {"EightGoals",
     [](json& l) {
         // blueCount is overwritten, not added, so the total is these six plus boxCount and
         // mobileBreakableCount: 8.
         for (const char* goal : {"blueCount", "redCount", "greenCount", "orangeCount", "purpleCount", "yellowCount"})
             l[goal] = 3;
     },
     "(goals): 8 goals, the goal panel shows at most 5"},
    {"BoxGoalAboveTheBoxes", [](json& l) { l["boxCount"] = 2; }, "boxCount: 2 asked, the board holds 1"},
    {"IceGoalAboveTheIce", [](json& l) { l["mobileBreakableCount"] = 3; }, "mobileBreakableCount: 3 asked"},
    {"FixedGoalWithoutFixed", [](json& l) { l["breakableCount"] = 1; }, "breakableCount: 1 asked, the board holds 0"},
    {"ToysWithoutABasket", [](json& l) { l["dot0"][0] = {{"dotObject", "Toy"}}; },
     "(cells): toys but no basket to bring them to"},
    {"ToyGoalAboveTheToys",
     [](json& l) {
         // One toy against a goal of two.
         l["dot0"][0] = {{"dotObject", "Toy"}};
         // The basket keeps the toy deliverable, so that the missing basket of the case above is
         // not the fault here and the count is.
         l["dot0"][2] = {{"dotObject", "Basket"}};
         l["toyCount"] = 2;
     },
     "toyCount: 2 asked, the board holds 1 toys"},
    {"ALetterWithoutItsBasket",
     [](json& l) {
         // A basket is on the board, but for another letter: the check has to compare K with U,
         // not merely find some letter basket.
         l["dot0"][0] = {{"dotObject", "Letter"}, {"letter", "K"}};
         l["dot0"][2] = {{"dotObject", "LetterBasket"}, {"letter", "U"}};
     },
     "dot0[0].letter: no letter basket shows \"K\""},
    {"EggGoalAboveTheEggs", [](json& l) { l["dot0"][0] = {{"dotObject", "Egg"}}; l["seaBallCount"] = 2; },
     "seaBallCount: 2 asked, the board holds 1 eggs"},
    {"GeneratorGoalWithoutGenerators", [](json& l) { l["generatorWashMachineCount"] = 5; },
     "generatorWashMachineCount: 5 asked, the board holds no generator"},
    {"BlockGoalAboveTheBlocks",
     [](json& l) {
         // One block on the board, two asked for below.
         l["dot0"][0] = {{"dotObject", "Block"}};
         l["blockMonsterCount"] = 2;
     },
     "blockMonsterCount: 2 asked, the board holds 1 blocks"},
    // Goals nothing on the board can count down.
    {"ColourGoalOutsideTheSet", [](json& l) { l["purpleCount"] = 4; },
     "purpleCount: no dot of that colour is on the board or in colorDots"},
    {"TubGoalWithoutATub", [](json& l) { l["washBashCount"] = 1; }, "washBashCount: the board holds no tub"},
    {"MonsterGoalWithoutAMonster", [](json& l) { l["monsterCount"] = 1; }, "monsterCount: the board holds no monster"},
    {"BubbleGoalWithoutBubbles", [](json& l) { l["glassCount"] = 2; }, "glassCount: the board holds no bubbles"},
    {"SpecialBoxOutOfEveryBlast",
     [](json& l) {
         // Holes fill the box's row and column: no special piece can stand there.
         for (int x = 0; x < 4; ++x) l["dot" + std::to_string(x)][0] = {{"dotObject", nullptr}};
         // Row 0 is already holes; these two empty the rest of column 0.
         l["dot0"][1] = {{"dotObject", nullptr}};
         l["dot0"][2] = {{"dotObject", nullptr}};
         // Has to come after the loop, which made dot0[0] a hole along with the rest of row 0.
         l["dot0"][0] = {{"dotObject", "SpecialBox"}};
         l["specialBoxCount"] = 1;
     },
     "dot0[0]: no special piece can stand in this special box's row or column"},
    // A press slides every wall along the line of the first two: a third
    // off that line would slide along it too.
    {"WallsOffOneLine",
     [](json& l) {
         // The first two walls share column 0 and so set the line. The third, at column 2, row 0,
         // shares a row with the first wall but is not in that column, which is enough to fail.
         l["dot0"][0] = {{"dotObject", "Wall"}};
         l["dot0"][1] = {{"dotObject", "Wall"}};
         l["dot2"][0] = {{"dotObject", "Wall"}};
     },
     "(walls): the walls do not stand in one row or one column; the first two, dot0[0] and dot0[1]"},
    {"TwoWallsCornerToCorner",
     [](json& l) {
         // Column 0, row 0 and column 2, row 2: neither the column nor the row is shared, so two
         // walls alone can break the rule.
         l["dot0"][0] = {{"dotObject", "Wall"}};
         l["dot2"][2] = {{"dotObject", "Wall"}};
     },
     "(walls): the walls do not stand in one row or one column"},
};

// The pairs are (column, row): two walls in column 1 with a gap between them, three in row 2, and
// one alone. None of them covers dot1[1] or dot2[1], whose box and ice the level's goals count; a
// wall there would make validate fail for a different reason.
TEST_F(LevelToolTest, ValidatePassesWallsInOneRowOrOneColumnAndASingleWall) {
    const std::vector<std::vector<std::pair<int, int>>> layouts = {
        {{1, 0}, {1, 2}}, {{0, 2}, {2, 2}, {3, 2}}, {{3, 1}}};
    for (const auto& walls : layouts) {
        // Built anew for each layout, so walls from the last one don't stay on the board. The file
        // is overwritten under the same name, which keeps the folder at one level.
        json level = goodLevel(1);
        for (const auto& [x, y] : walls) level["dot" + std::to_string(x)][y] = {{"dotObject", "Wall"}};
        writeLevel("level001.json", level);
        EXPECT_EQ(run({"validate", folder.path().string()}), 0) << err.str();
    }
}

// Joins the fixture's folder and streams with one BrokenCase per test.
class ValidateTest : public LevelToolTest, public ::testing::WithParamInterface<BrokenCase> {};

// Puts a sound file beside the broken one, which shows both that one bad level fails the whole
// command and that the complaint names the right file.
TEST_P(ValidateTest, NamesTheBrokenFileAndFieldAndFails) {
    writeLevel("level001.json", goodLevel(1));
    // Number 2, because a second level 1 would be a fault of its own.
    json broken = goodLevel(2);
    GetParam().breakIt(broken);
    writeLevel("level002.json", broken);

    EXPECT_EQ(run({"validate", folder.path().string()}), 1);
    // The message starts with the file's full path, then the field, so the text must follow the
    // path directly.
    const std::string expected = (folder / "level002.json").string() + ": " + GetParam().expected;
    EXPECT_NE(err.str().find(expected), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("level001.json"), std::string::npos) << err.str(); // the sound file is not blamed
}

// The name field labels each case, so a single fault can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Faults, ValidateTest, ::testing::ValuesIn(kBroken), CaseNames(&BrokenCase::name));

// Goals something on the board counts down, though not the colour set.
TEST_F(LevelToolTest, ValidatePassesGoalsThatAPieceOnTheBoardCountsDown) {
    // Counterparts of the refused goals above. Purple is not in the good level's colorDots, yet a
    // goal of 1 passes because one fixed purple dot stands on the board; the special box passes
    // because dots remain in its row and column.
    const std::vector<std::pair<const char*, std::function<void(json&)>>> sound = {
        {"a fixed purple dot", [](json& l) { l["dot0"][0] = {{"dotObject", "Purple"}}; l["purpleCount"] = 1; }},
        {"bubbles", [](json& l) { l["dot0"][0]["bubbleLevel"] = 2; l["glassCount"] = 2; }},
        {"a special box beside dots", [](json& l) { l["dot0"][0] = {{"dotObject", "SpecialBox"}}; l["specialBoxCount"] = 1; }},
    };
    // Every change starts from a fresh level and replaces the same file, so the three don't add
    // up.
    for (const auto& [name, change] : sound) {
        json level = goodLevel(1);
        change(level);
        writeLevel("level001.json", level);
        EXPECT_EQ(run({"validate", folder.path().string()}), 0) << name << ": " << err.str();
    }
}

// One folder taken through three states, in this order: empty, two sound levels, then a third file
// that repeats a number.
TEST_F(LevelToolTest, ValidatePassesSoundFilesAndFailsANumberUsedTwiceOrAnEmptyFolder) {
    EXPECT_EQ(run({"validate", folder.path().string()}), 1);
    EXPECT_NE(err.str().find("holds no level file"), std::string::npos) << err.str();

    writeLevel("level001.json", goodLevel(1));
    writeLevel("level002.json", goodLevel(2));
    EXPECT_EQ(run({"validate", folder.path().string()}), 0) << err.str();
    EXPECT_NE(out.str().find("2 level(s)"), std::string::npos);

    // The file name says 3 but its level field says 2. The numbers compared are those inside the
    // files, and the complaint goes to the later file and names the earlier one.
    writeLevel("level003.json", goodLevel(2));
    EXPECT_EQ(run({"validate", folder.path().string()}), 1);
    EXPECT_NE(err.str().find("level003.json: level: 2 is also level002.json"), std::string::npos) << err.str();
}

// Ties the shipped levels to the rules above: a new or stricter check in validate has to hold for
// them too, or they must be changed with it.
TEST_F(LevelToolTest, EveryShippedLevelValidates) {
    EXPECT_EQ(run({"validate", Platform::AssetFolder::Path("levels").string()}), 0) << err.str();
}

// ---- seed -------------------------------------------------------------------------------

TEST_F(LevelToolTest, SeedWritesOneDocumentPerLevelFileAndKeepsTheOthers) {
    // The level files get a folder of their own, apart from the store file that seed writes.
    const auto levels = folder / "levels";
    std::filesystem::create_directory(levels);
    json first = goodLevel(1);
    json twelfth = goodLevel(12);
    // A difficulty other than "Hard", so the test sees two names turned into two different
    // numbers.
    twelfth["LevelDifficulty"] = "SuperHard";
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // tool reads it.
    std::ofstream(levels / "level001.json") << first.dump();
    std::ofstream(levels / "level012.json") << twelfth.dump();
    const auto store = folder / "store";
    std::filesystem::create_directory(store);
    // 00001 has outdated values that must be replaced; 00030 has no level file and must survive.
    std::ofstream(store / "levels.json") << R"({"00001": {"mC": 1, "lD": 0, "dS": 1, "cC": 1}, "00030": {"mC": 7, "lD": 4, "dS": 99, "cC": 70}})";

    ASSERT_EQ(run({"seed", levels.string(), (store / "levels.json").string()}), 0) << err.str();

    // The game's own seeder reads what was written.
    auto seeded = Platform::StoreSeed::Load(store);
    ASSERT_TRUE(seeded.ok()) << seeded.error;
    // Flattened to path, field and number, so the checks below compare whole documents: a missing,
    // extra or wrong field fails alike.
    std::map<std::string, std::map<std::string, std::int64_t>> documents;
    for (const auto& document : seeded.documents) {
        for (const auto& [field, value] : document.fields) documents[document.path][field] = value.AsInteger();
    }
    using Fields = std::map<std::string, std::int64_t>;
    // Worked out from goodLevel(1): 20 + 1 moves, "Hard" as 1, score 40 + 1 and 10 + 1 coins, in
    // place of the old 1, 0, 1, 1.
    EXPECT_EQ(documents["levels/00001"], (Fields{{"mC", 21}, {"lD", 1}, {"dS", 41}, {"cC", 11}}));
    // Level 12 had no document before; "SuperHard" becomes 3.
    EXPECT_EQ(documents["levels/00012"], (Fields{{"mC", 32}, {"lD", 3}, {"dS", 52}, {"cC", 22}}));
    EXPECT_EQ(documents["levels/00030"], (Fields{{"mC", 7}, {"lD", 4}, {"dS", 99}, {"cC", 70}})); // kept
    // Indexing the map adds a missing key, but an absent document would already have failed its
    // own comparison with an empty one. What this adds is that no fourth document was written.
    EXPECT_EQ(documents.size(), 3u);
}

// Breaks one input at a time and compares the store's text before and after, since a half-done
// seed would leave documents that disagree with the levels.
TEST_F(LevelToolTest, SeedWritesNothingWhenALevelFileOrTheStoreFileIsBroken) {
    const auto levels = folder / "levels";
    std::filesystem::create_directory(levels);
    std::ofstream(levels / "level001.json") << goodLevel(1).dump();
    const auto store = folder / "levels.json";
    const std::string before = R"({"00001": {"mC": 1, "lD": 0, "dS": 1, "cC": 1}})";
    std::ofstream(store) << before;

    // Level 1 is sound and its document is out of date, yet it must not be updated: one bad level
    // file stops the whole run.
    json broken = goodLevel(2);
    broken["dot0"][0]["dotObject"] = "Crate";
    std::ofstream(levels / "level002.json") << broken.dump();
    EXPECT_EQ(run({"seed", levels.string(), store.string()}), 1);
    EXPECT_NE(err.str().find("level002.json: dot0[0].dotObject"), std::string::npos) << err.str();
    EXPECT_EQ(readAll(store), before);

    // With the broken level gone, the store file is the only thing left to refuse.
    std::filesystem::remove(levels / "level002.json");
    std::ofstream(store) << "{ not json";
    EXPECT_EQ(run({"seed", levels.string(), store.string()}), 1);
    EXPECT_NE(err.str().find("not valid JSON"), std::string::npos) << err.str();
    // The unreadable text stays as it was; seed does not start a new store over it.
    EXPECT_EQ(readAll(store), "{ not json");
}

// Pins the crash on tens of thousands of brackets (the parser's stack) and
// files read whole however large: both are refused with the file named.
TEST_F(LevelToolTest, FilesNestedTooDeepOrTooLargeAreRefusedByValidateAndSeed) {
    writeLevel("level001.json", goodLevel(1));
    // The brackets are balanced, and 80000 bytes are far below the size limit, so depth alone is
    // what gets this file refused.
    folder.write("level002.json", std::string(40000, '[') + std::string(40000, ']'));
    json large = goodLevel(3);
    // The letter alone is as long as the limit, so the quotes and the rest of the level push the
    // file over it.
    large["dot0"][0]["letter"] = std::string(LevelSO::kMaxFileBytes, 'A');
    writeLevel("level003.json", large);
    // One run has to report both files: validate goes on after a file it refuses.
    EXPECT_EQ(run({"validate", folder.path().string()}), 1);
    EXPECT_NE(err.str().find((folder / "level002.json").string() + ": not a level file: nested deeper than 64 levels"),
              std::string::npos) << err.str();
    EXPECT_NE(err.str().find((folder / "level003.json").string() + ": refused: larger than 1 MiB"), std::string::npos)
        << err.str();

    const auto levels = folder / "levels";
    std::filesystem::create_directory(levels);
    // Seed gets a folder with one sound level, so the refusal can only come from the store file.
    writeLevel("levels/level001.json", goodLevel(1));
    // 100 brackets inside an object pass the limit of 64 while the file stays tiny.
    const auto store = folder.write("levels.json", "{\"00001\": " + std::string(100, '[') + std::string(100, ']') + "}");
    EXPECT_EQ(run({"seed", levels.string(), store.string()}), 1);
    EXPECT_NE(err.str().find(store.string() + ": refused: nested deeper than 64 levels"), std::string::npos) << err.str();
}

// Seeding from the shipped levels must give back the shipped store file, byte for byte, layout
// included. After a change to a shipped level's moves, coins, score or difficulty, the store file
// has to be seeded again.
TEST_F(LevelToolTest, TheShippedDocumentsMatchTheShippedLevelFiles) {
    const auto store = folder / "levels.json";
    // Works on a copy, because seed writes into the file it is given.
    std::filesystem::copy_file(Platform::AssetFolder::Path("config/store/levels.json"), store);
    ASSERT_EQ(run({"seed", Platform::AssetFolder::Path("levels").string(), store.string()}), 0) << err.str();
    EXPECT_EQ(readAll(store), readAll(Platform::AssetFolder::Path("config/store/levels.json")));
}

// ---- new ----------------------------------------------------------------------------------

TEST_F(LevelToolTest, NewWritesALoadableBlankLevelAndNeverReplacesAFile) {
    const auto file = folder / "level020.json";
    // The arguments after the path are number, width and height.
    ASSERT_EQ(run({"new", file.string(), "20", "8", "11"}), 0) << err.str();
    std::string error;
    auto level = LevelSO::Load(file, &error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->level, 20);
    EXPECT_EQ(level->width, 8);
    EXPECT_EQ(level->height, 11);
    // Goes through all the columns a level can have, not just the 8 in use: each must hold at
    // least 11 cells, and every cell must be empty.
    for (int k = 0; k < LevelSO::kMaxWidth; ++k) {
        ASSERT_GE(level->column(k).size(), 11u) << "dot" << k;
        for (const DotInfo& cell : level->column(k)) EXPECT_FALSE(cell.dotObject);
    }
    for (const auto& colour : level->colorDots) EXPECT_TRUE(colour);
    EXPECT_TRUE(err.str().empty()) << err.str(); // no alignment complaints

    const std::string written = readAll(file);
    // Width and height may be left out. The command line is valid, so the refusal is exit code 1
    // and not 2.
    EXPECT_EQ(run({"new", file.string(), "21"}), 1);
    EXPECT_NE(err.str().find("exists already"), std::string::npos);
    EXPECT_EQ(readAll(file), written);
}

// ---- toggle-color ---------------------------------------------------------------------------

std::vector<std::string> slots(const std::filesystem::path& file) {
    std::vector<std::string> names;
    const json level = json::parse(readAll(file));
    // Keeps the file's order, so an index in the result is the slot number toggle-color takes. An
    // entry that is not a string throws and fails the test.
    for (const auto& entry : level["colorDots"]) names.push_back(entry.get<std::string>());
    return names;
}

TEST_F(LevelToolTest, ToggleColorSwitchesASlotAndRefusesAChangeThatBreaksTheLevel) {
    const auto file = folder / "level001.json";
    writeLevel("level001.json", goodLevel(1));

    // Slots count from 0, so 2 is Orange, which turns into "EmptyDot".
    ASSERT_EQ(run({"toggle-color", file.string(), "2", "off"}), 0) << err.str();
    EXPECT_EQ(slots(file), (std::vector<std::string>{"Blue", "Green", "EmptyDot", "Red", "EmptyDot", "EmptyDot"}));
    // The slot's position decides the colour: 5 comes back as Yellow. Slot 2 is still off, as each
    // command builds on the file the last one wrote.
    ASSERT_EQ(run({"toggle-color", file.string(), "5", "on"}), 0) << err.str();
    EXPECT_EQ(slots(file), (std::vector<std::string>{"Blue", "Green", "EmptyDot", "Red", "EmptyDot", "Yellow"}));

    // No such slot; the last colours; a colour a colour box needs.
    json level = goodLevel(1);
    // Blue is the only colour left, so switching slot 0 off would leave none.
    level["colorDots"] = {"Blue", "EmptyDot", "EmptyDot", "EmptyDot", "EmptyDot", "EmptyDot"};
    level["dot0"][0] = {{"dotObject", "ColorBoxBlue"}};
    writeLevel("level001.json", level);
    const std::string before = readAll(file);
    // Slot 6 is a proper number but one past the last slot, so it ends in 1 and not in the usage
    // text.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"toggle-color", file.string(), "6", "on"},
                                                 std::vector<std::string>{"toggle-color", file.string(), "0", "off"}}) {
        EXPECT_EQ(run(args), 1) << args[2];
        EXPECT_EQ(readAll(file), before) << args[2];
    }
    // With a second colour on, the set would no longer be empty without Blue, so the colour box at
    // dot0[0] is now the reason to refuse.
    level["colorDots"][1] = "Green";
    writeLevel("level001.json", level);
    const std::string withGreen = readAll(file);
    EXPECT_EQ(run({"toggle-color", file.string(), "0", "off"}), 1);
    EXPECT_NE(err.str().find("\"ColorBoxBlue\" is of a colour"), std::string::npos) << err.str();
    EXPECT_EQ(readAll(file), withGreen);
}

// ---- the command line ---------------------------------------------------------------------

TEST_F(LevelToolTest, AWrongCommandLineExitsWithTwo) {
    // No command, an unknown one, missing arguments, words where a number or on/off belongs, and
    // one argument too many.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"explode"},
        {"new", "x.json"},
        {"new", "x.json", "one"},
        {"toggle-color", "x.json", "1"},
        {"toggle-color", "x.json", "first", "on"},
        {"toggle-color", "x.json", "1", "maybe"},
        {"validate", "a", "b"},
    };
    for (const auto& args : wrong) {
        // The first entry is empty, so args[0] can't be read for the message without the check.
        EXPECT_EQ(run(args), 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_NE(err.str().find("usage: ostrel-levels"), std::string::npos);
    }
    // The path is relative to the working directory; a refused `new` must not have created the
    // file there.
    EXPECT_FALSE(std::filesystem::exists("x.json"));
}

} // namespace
} // namespace Ostrel::Testing
