// Level files: what a valid file gives, every rejection, folders, and the
// shipped levels.

#include "board/BoardFixture.h"
#include "platform/device/AssetFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <set>

namespace Ostrel::Testing {
namespace {

using nlohmann::json;

// A 3 x 2 level: column 0 blue, column 1 random, column 2 a hole over an empty cell.
json validLevel() {
    // In nlohmann json a braced list becomes an object when each element is a pair led by a
    // string, and an array otherwise. So {{"dotObject", "Blue"}} is a cell with one field, while
    // the six colour names stay a list. Each cell list runs from the bottom row up and holds two
    // cells, matching the height. Fields such as coinAmount are left out so that the defaults
    // show. Random cells still name a dotObject, since the parser refuses them without one.
    return json{
        {"level", 4},
        {"width", 3},
        {"height", 2},
        {"camAnchor", 5.5},
        {"moveCount", 21},
        {"LevelDifficulty", "Hard"},
        {"isPuzzleLevel", true},
        {"blueCount", 12},
        {"glassCount", 1},
        {"colorDots", {"Blue", "Green", "Red", "EmptyDot", "EmptyDot", "EmptyDot"}},
        {"dot0", {{{"dotObject", "Blue"}, {"bubbleLevel", 1}}, {{"dotObject", "Blue"}}}},
        {"dot1", {{{"dotObject", "Blue"}, {"isRandom", true}}, {{"dotObject", "Blue"}, {"isRandom", true}}}},
        {"dot2", {{{"dotObject", "EmptyDot"}}, {{"dotObject", nullptr}, {"letter", "A"}, {"lockLevel", "T"}}}},
    };
}

// Parsing resolves dotObject and colorDots names against the object templates, so these must exist
// before a test body runs.
class LevelFileTest : public BoardTest {
protected:
    // Goes through dumped text, so the whole text path is exercised. "level004.json" is only the
    // label that error messages start with; no such file is read here.
    std::shared_ptr<LevelSO> parse(const json& file, std::string* error) {
        return LevelSO::Parse(file.dump(), "level004.json", error);
    }
};

TEST_F(LevelFileTest, AValidFileGivesEveryFieldAndResolvesTemplatesByName) {
    // A successful parse must empty the caller's error text, so it starts out filled.
    std::string error = "stale";
    auto level = parse(validLevel(), &error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(level->level, 4);
    EXPECT_EQ(level->width, 3);
    EXPECT_EQ(level->height, 2);
    EXPECT_FLOAT_EQ(level->camAnchor, 5.5f);
    EXPECT_FLOAT_EQ(level->camX, 4.0f); // left out: the code default
    EXPECT_EQ(level->moveCount, 21);
    EXPECT_EQ(level->coinAmount, 19);
    EXPECT_EQ(level->LevelDifficulty, Enums::LevelDifficulty::Hard);
    EXPECT_TRUE(level->isPuzzleLevel);
    EXPECT_EQ(level->blueCount, 12);
    EXPECT_EQ(level->glassCount, 1);
    // The pointers are compared, not the names: a level refers to the template itself, not to an
    // instance made from it.
    EXPECT_EQ(level->colorDots[0].get(), Platform::ObjectTemplates::Get("Blue"));
    EXPECT_EQ(level->colorDots[5]->name(), "EmptyDot");
    ASSERT_EQ(level->dot0.size(), 2u);
    EXPECT_EQ(level->dot0[0].dotObject.get(), Platform::ObjectTemplates::Get("Blue"));
    EXPECT_EQ(level->dot0[0].bubbleLevel, 1);
    EXPECT_TRUE(level->dot1[1].isRandom);
    // A null dotObject makes the cell a hole, yet its other fields are still read, as the letter
    // and the lock text below show.
    EXPECT_FALSE(level->dot2[1].dotObject);
    EXPECT_EQ(level->dot2[1].letter, "A");
    EXPECT_EQ(level->dot2[1].lockLevel, "T");
}

TEST_F(LevelFileTest, ABrokenFileIsRejectedWithTheFileAndTheFieldNamed) {
    struct Case {
        const char* name;
        std::function<void(json&)> breakIt;
        // Only the start of the message is compared, so the parser may add more after it, as with
        // "colorDots[4]: every colour slot".
        const char* expected; // follows "level004.json: "
    };
    // A case breaks one field of an otherwise valid level, but the damage can spread: a height of
    // 2.5 also leaves no whole number to measure the column lists against. The expected text
    // therefore also pins down which complaint comes first, namely the one about the field itself.
    const Case cases[] = {
        {"a column list shorter than the height", [](json& f) { f["dot1"].erase(1); },
         "dot1: holds 1 cells, the level is 2 high"},
        {"wider than 16", [](json& f) { f["width"] = 17; }, "width: 17 is above 16"},
        {"no columns", [](json& f) { f["width"] = 0; }, "width: 0 is below 1"},
        {"an unknown template", [](json& f) { f["dot0"][1]["dotObject"] = "Bluee"; },
         "dot0[1].dotObject: unknown template \"Bluee\""},
        {"an unknown colour template", [](json& f) { f["colorDots"][2] = "Rad"; },
         "colorDots[2]: unknown template \"Rad\""},
        {"a colour slot holding no colour dot", [](json& f) { f["colorDots"][1] = "Smart"; },
         "colorDots[1]: template \"Smart\" is not a colour dot"},
        {"no colour left once EmptyDot is left out",
         [](json& f) { f["colorDots"] = {"EmptyDot", "EmptyDot", "EmptyDot", "EmptyDot", "EmptyDot", "EmptyDot"}; },
         "colorDots: no colour left once \"EmptyDot\" is left out"},
        {"five colour slots", [](json& f) { f["colorDots"].erase(0); },
         "colorDots: expected a list of 6 template names"},
        {"an empty colour slot", [](json& f) { f["colorDots"][4] = nullptr; }, "colorDots[4]: every colour slot"},
        {"a grass goal", [](json& f) { f["grassCount"] = 3; }, "grassCount: nothing on the board counts grass down"},
        {"a negative goal", [](json& f) { f["redCount"] = -1; }, "redCount: -1 is below 0"},
        {"a misspelt field", [](json& f) { f["blueCnt"] = 3; }, "blueCnt: unknown field"},
        {"a misspelt cell field", [](json& f) { f["dot0"][0]["bubble"] = 2; }, "dot0[0].bubble: unknown field"},
        {"a fraction for a whole number", [](json& f) { f["height"] = 2.5; }, "height: expected a whole number"},
        {"text for a flag", [](json& f) { f["isPuzzleLevel"] = "yes"; }, "isPuzzleLevel: expected true or false"},
        {"a random cell without a template",
         [](json& f) { f["dot1"][0] = {{"dotObject", nullptr}, {"isRandom", true}}; },
         "dot1[0].isRandom: a random cell needs a dotObject"},
        {"an unknown difficulty", [](json& f) { f["LevelDifficulty"] = "Easy"; },
         "LevelDifficulty: unknown difficulty \"Easy\""},
        {"no level number", [](json& f) { f.erase("level"); }, "level: missing"},
        {"no colour set", [](json& f) { f.erase("colorDots"); }, "colorDots: missing"},
        {"a column that is not a list", [](json& f) { f["dot2"] = 5; }, "dot2: expected a list of cells"},
        {"negative layers", [](json& f) { f["dot0"][0]["breakableLevel"] = -2; },
         "dot0[0].breakableLevel: -2 is below 0"},
        {"not an object", [](json& f) { f = json::array(); }, "(file): expected a level object"},
        // Out-of-bounds numbers: the level list is sized by the level number
        // (2147483647 exhausted memory), a camera of size 0 or less shows
        // nothing, and a tile has bubble pictures for 1 to 3 only.
        {"level 0", [](json& f) { f["level"] = 0; }, "level: 0 is below 1"},
        {"level beyond five digits", [](json& f) { f["level"] = 100000; }, "level: 100000 is above 99999"},
        {"the largest int as the level", [](json& f) { f["level"] = 2147483647; },
         "level: 2147483647 is above 99999"},
        {"a camera size of 0", [](json& f) { f["camAnchor"] = 0; }, "camAnchor: 0 is not above 0"},
        {"a negative wide-screen camera size", [](json& f) { f["swCamAnchor"] = -4.5; },
         "swCamAnchor: -4.5 is not above 0"},
        {"a camera size beyond a float", [](json& f) { f["camAnchor"] = 1e300; }, "camAnchor: 1e+300 is out of range"},
        {"more bubbles than pictures", [](json& f) { f["dot0"][0]["bubbleLevel"] = 4; },
         "dot0[0].bubbleLevel: 4 is above 3"},
        // A letter shows one character, which its basket must show too.
        {"a letter without its character", [](json& f) { f["dot0"][1] = {{"dotObject", "Letter"}}; },
         "dot0[1].letter: a Letter needs exactly one character"},
        {"a letter of two characters", [](json& f) { f["dot0"][1] = {{"dotObject", "Letter"}, {"letter", "AB"}}; },
         "dot0[1].letter: a Letter needs exactly one character"},
        {"a letter basket of two Turkish characters",
         [](json& f) { f["dot0"][1] = {{"dotObject", "LetterBasket"}, {"letter", "ÇŞ"}}; },
         "dot0[1].letter: a LetterBasket needs exactly one character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level for each case, since breakIt changes it in place and one case's damage
        // would otherwise hide the next one's message.
        json file = validLevel();
        c.breakIt(file);
        std::string error;
        EXPECT_FALSE(parse(file, &error));
        // rfind with position 0 can match only at the very start, so a result of 0 means "starts
        // with"; a message that has the text further on gives npos and fails.
        EXPECT_EQ(error.rfind(std::string("level004.json: ") + c.expected, 0), 0u) << error;
    }
}

// The one-character rule counts characters, not bytes: in UTF-8 "A" takes one byte and "Ğ" two,
// and both must pass. The rejected "ÇŞ" in the test above is the other side of the same rule.
TEST_F(LevelFileTest, LettersAndLetterBasketsTakeOneCharacterTurkishLettersToo) {
    for (const char* text : {"A", "z", "Ğ", "İ", "ı", "ş", "Ü"}) {
        SCOPED_TRACE(text);
        json file = validLevel();
        file["dot0"][0] = {{"dotObject", "Letter"}, {"letter", text}};
        file["dot0"][1] = {{"dotObject", "LetterBasket"}, {"letter", text}};
        std::string error;
        auto level = parse(file, &error);
        ASSERT_TRUE(level) << error;
        EXPECT_EQ(level->dot0[1].letter, text);
    }
}

// The accepting side of the limits in the rejection table: 99999 passes where 100000 fails, and 3
// bubbles pass where 4 fail. Camera sizes have no smallest accepted value, because the limit of 0
// is itself refused, so a small positive size stands in for the bound.
TEST_F(LevelFileTest, TheBoundsThemselvesAreAccepted) {
    json file = validLevel();
    file["level"] = LevelSO::kMaxLevel;
    file["camAnchor"] = 0.5;
    file["swCamAnchor"] = 0.5;
    file["dot0"][0]["bubbleLevel"] = BoardTemplates::kMaxBubbles;
    std::string error;
    auto level = parse(file, &error);
    ASSERT_TRUE(level) << error;
    // Written as plain numbers although the input used the constants, so that changing a constant
    // shows up here.
    EXPECT_EQ(level->level, 99999);
    EXPECT_EQ(level->dot0[0].bubbleLevel, 3);
}

TEST_F(LevelFileTest, TextThatIsNotJsonIsRejectedAndAMissingFileNamed) {
    std::string error;
    EXPECT_FALSE(LevelSO::Parse("{\"level\": 1,", "broken.json", &error));
    EXPECT_EQ(error.rfind("broken.json: not a level file", 0), 0u) << error;
    TempFolder folder;
    EXPECT_FALSE(LevelSO::Load(folder / "absent.json", &error));
    // A search anywhere in the text, unlike the prefix check above, because the name may follow
    // the folder's path.
    EXPECT_NE(error.find("absent.json: cannot be read"), std::string::npos) << error;
    EXPECT_FALSE(LevelSO::Parse("[]", "quiet.json", nullptr)); // no error text asked for
}

// The two written texts are compared with each other, not with the source file, so fields the
// source left out do not matter. A field that writing dropped would be missing from both texts
// alike, which is why some values are also checked one by one against the known input.
TEST_F(LevelFileTest, WrittenTextReadsBackToTheSameAsset) {
    auto level = parse(validLevel(), nullptr);
    ASSERT_TRUE(level);
    std::string error;
    auto again = LevelSO::Parse(level->ToJson(), "again.json", &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->ToJson(), level->ToJson());
    EXPECT_EQ(again->dot1[0].isRandom, true);
    EXPECT_EQ(again->dot0[0].dotObject.get(), level->dot0[0].dotObject.get());
    EXPECT_EQ(again->LevelDifficulty, Enums::LevelDifficulty::Hard);
}

TEST_F(LevelFileTest, AFolderLoadsInLevelOrderLeavingBrokenAndDuplicateFilesOut) {
    TempFolder folder;
    // Every file holds the same valid level under another number, so order and duplicates are
    // decided by the number alone.
    auto write = [&](const char* name, int number) {
        json file = validLevel();
        file["level"] = number;
        folder.write(name, file.dump());
    };
    // File names and level numbers run in opposite order: a.json holds 3 and b.json holds 1. Level
    // 1 coming first below thus proves sorting by number, not by name.
    write("a.json", 3);
    write("b.json", 1);
    write("c.json", 3); // the same number again
    folder.write("d.json", "{ not json");
    folder.write("notes.txt", "not a level");
    std::vector<std::string> errors;
    auto levels = LevelSO::LoadAll(folder.path(), &errors);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]->level, 1);
    EXPECT_EQ(levels[1]->level, 3);
    ASSERT_EQ(errors.size(), 2u);
    // Of two files with the same number the one earlier by name stays, so c.json is reported and
    // a.json kept. The text file gives neither a level nor an error, which leaves exactly two
    // messages.
    EXPECT_NE(errors[0].find("c.json: level: 3 is also a.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("d.json: not a level file"), std::string::npos) << errors[1];

    // Emptied so that the count below covers the second call alone. A folder that cannot be listed
    // gives an empty result and one message.
    errors.clear();
    EXPECT_TRUE(LevelSO::LoadAll(folder / "absent", &errors).empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("absent: cannot be listed"), std::string::npos) << errors[0];
}

TEST_F(LevelFileTest, EveryShippedLevelLoadsAndIsPlayable) {
    std::vector<std::string> errors;
    auto levels = LevelSO::LoadAll(Platform::AssetFolder::Path("levels"), &errors);
    // The message operand is evaluated only when the expectation fails, so front() is not reached
    // while the list is empty.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_GE(levels.size(), 12u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelSO& level = *levels[i];
        SCOPED_TRACE("level " + std::to_string(level.level));
        // LoadAll returns the levels in number order, so index i must hold level i + 1. With files
        // 1, 2 and 4, index 2 would hold 4 instead of 3 and fail.
        EXPECT_EQ(level.level, static_cast<int>(i) + 1); // numbered without gaps
        EXPECT_GE(level.width, 7);
        EXPECT_LE(level.width, 16);
        EXPECT_GE(level.height, 7);
        EXPECT_LE(level.height, 20);
        // Only the colours of the level's set may be asked for as goals.
        std::set<Enums::DotType> colours;
        // EmptyDot only fills unused slots and offers no colour, so it is skipped. Being a set,
        // colours counts a colour placed in two slots once, which matters for the minimum of three
        // below.
        for (const auto& dot : level.colorDots) {
            if (dot->name() != "EmptyDot") colours.insert(dot->GetComponent<Dot>()->dotType);
        }
        const std::pair<int, Enums::DotType> goals[] = {
            {level.blueCount, Enums::DotType::Blue},     {level.greenCount, Enums::DotType::Green},
            {level.redCount, Enums::DotType::Red},       {level.orangeCount, Enums::DotType::Orange},
            {level.purpleCount, Enums::DotType::Purple}, {level.yellowCount, Enums::DotType::Yellow}};
        int goalCount = 0;
        for (const auto& [count, colour] : goals) {
            // A count of 0 means the colour is no goal, so it may lie outside the level's set.
            if (count > 0) {
                ++goalCount;
                EXPECT_TRUE(colours.count(colour)) << "a goal colour outside the colour set";
            }
        }
        // Only the six colour goals are counted, so a level that asked for nothing but boxes or
        // sea balls would fail here.
        EXPECT_GT(goalCount, 0);
        EXPECT_GE(colours.size(), 3u);
        int cells = 0;
        for (int x = 0; x < level.width; ++x) {
            // Indexing up to the height is within bounds because the parser rejects a column list
            // shorter than the height.
            for (int y = 0; y < level.height; ++y) cells += level.column(x)[static_cast<std::size_t>(y)].dotObject ? 1 : 0;
        }
        // At least half the cells must hold something, with the half rounded down: a 7 x 7 level
        // needs 24 of its 49.
        EXPECT_GE(cells, level.width * level.height / 2);
    }
}

} // namespace
} // namespace Ostrel::Testing
