// The preference store: typed values, the file it keeps them in, and what
// happens when that file is corrupt or cannot be written.

#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/EngineTest.h"
#include "FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Testing::FileSizeLimit;
using Ostrel::Testing::LogCapture;
using Ostrel::Testing::TempFolder;
using Json = nlohmann::json;

namespace {

// Drives the static PlayerPrefs store through a real prefs.json in a temporary folder. Values are
// set, saved and then read after reload, so what is compared has been through the disk; damaged
// files are written directly and must turn up again under a prefs.json.corrupt- name. The store
// and the chosen data folder are shared by the whole process, so the fixture sets them up before a
// test and clears them after it. The log capture shows whether a problem was reported, and how
// often.
class PlayerPrefsTest : public ::testing::Test {
protected:
    // The folder is chosen before the Reset, so the first use of the store in the test loads from
    // this folder.
    PlayerPrefsTest() {
        Log::SetEcho(false);
        DataFolder::Set(folder.path());
        PlayerPrefs::Reset();
    }
    // This body runs before the members are destroyed, so the store has dropped its values and the
    // folder choice is cleared before the temporary folder object goes.
    ~PlayerPrefsTest() override {
        PlayerPrefs::Reset();
        DataFolder::Set({});
        Log::SetEcho(true);
    }

    std::filesystem::path file() const { return folder.path() / "prefs.json"; }
    // Forgets the memory and reads the file again, as the next run would.
    static void reload() {
        // Reset drops unsaved changes without writing them. A getter would load on first use
        // anyway, but the explicit Load makes it happen now, for tests that read nothing
        // afterwards.
        PlayerPrefs::Reset();
        PlayerPrefs::Load();
    }
    // Gives bare names, not paths, so callers join them with folder.path().
    std::vector<std::string> asideFiles() const { return folder.names("prefs.json.corrupt-"); }

    TempFolder folder{"ostrel-prefs"};
    LogCapture log;
};

// Floats are compared by bit pattern because == calls 0.0 and -0.0 equal and calls NaN unequal to
// itself.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// "prefs.json.corrupt-yyyymmddThhmmss", maybe followed by "-<n>".
bool isAsideName(const std::string& name) {
    const std::string prefix = "prefs.json.corrupt-";
    // In the part after the prefix, 'd' stands for a digit and 'T' for itself: eight digits, T,
    // six digits.
    const std::string form = prefix + "ddddddddTdddddd";
    // The length check also keeps the indexing in the loop inside the name.
    if (name.size() < form.size() || !name.starts_with(prefix)) return false;
    for (std::size_t i = prefix.size(); i < form.size(); ++i) {
        bool digit = name[i] >= '0' && name[i] <= '9';
        if (form[i] == 'd' ? !digit : name[i] != form[i]) return false;
    }
    if (name.size() == form.size()) return true;
    // Whatever follows the stamp must be a dash with at least one character after it, so a name
    // ending in a bare "-" is refused.
    if (name[form.size()] != '-' || name.size() == form.size() + 1) return false;
    // Finding no character outside 0-9 after the dash means the suffix is a number, as in "-12".
    return name.find_first_not_of("0123456789", form.size() + 1) == std::string::npos;
}

// ===== Values and types =====

TEST_F(PlayerPrefsTest, ValuesOfEveryTypeSurviveASaveAndAReload) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"gameCount", 1}, {"Sound", 0}, {"min", std::numeric_limits<int>::min()}, {"max", std::numeric_limits<int>::max()}};
    // JSON has no number for infinity or NaN, so the last three rows require the store to save
    // them in some other form.
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"negativeZero", -0.0f},
        {"smallestDenormal", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"third", 1.0f / 3.0f},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minusInfinity", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()}};
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"appleUserId", "001234.5f6e7d8c9b0a.1234"},
        {"empty", ""},
        {"unicode", "h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x8E\xB2"},
        {"escapes", "quote \" backslash \\ newline \n tab \t nul-free"},
        {"key with spaces and \"quotes\"", "x"}};

    for (const auto& [key, value] : ints) PlayerPrefs::SetInt(key, value);
    for (const auto& [key, value] : floats) PlayerPrefs::SetFloat(key, value);
    for (const auto& [key, value] : strings) PlayerPrefs::SetString(key, value);
    ASSERT_TRUE(PlayerPrefs::Save());
    reload();

    // The defaults passed here and below match no stored value, so a lost key or a wrong type
    // cannot pass for a hit.
    for (const auto& [key, value] : ints) EXPECT_EQ(PlayerPrefs::GetInt(key, -7), value) << key;
    for (const auto& [key, value] : floats)
        EXPECT_EQ(bits(PlayerPrefs::GetFloat(key, -7.0f)), bits(value)) << key << " read back as " << PlayerPrefs::GetFloat(key);
    for (const auto& [key, value] : strings) EXPECT_EQ(PlayerPrefs::GetString(key, "default"), value) << key;
    EXPECT_EQ(log.count(LogType::Warning), 0);
}

TEST_F(PlayerPrefsTest, EveryKindOfFloatComesBackBitForBit) {
    // A spread over every exponent and many mantissas, both signs, denormals included.
    std::vector<float> values;
    // The counter is 64 bits wide because a 32-bit one could never exceed 0xFFFFFFFF and the loop
    // would not end. The odd step changes the low mantissa bits too and gives 16384 patterns,
    // about 32 for each sign and exponent.
    for (std::uint64_t pattern = 0; pattern <= 0xFFFFFFFFull; pattern += 262147) {
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(pattern));
        // Infinities and NaNs are left to the test above.
        if (std::isfinite(f)) values.push_back(f);
    }
    for (std::size_t i = 0; i < values.size(); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), values[i]);
    ASSERT_TRUE(PlayerPrefs::Save());
    reload();
    int wrong = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The list holds no NaN, so a missing key reads as a mismatch.
        float back = PlayerPrefs::GetFloat("f" + std::to_string(i), std::numeric_limits<float>::quiet_NaN());
        // Each mismatch is counted, but only the first five are printed, so a general failure does
        // not flood the output.
        if (bits(back) != bits(values[i]) && ++wrong <= 5)
            ADD_FAILURE() << "0x" << std::hex << bits(values[i]) << " came back as 0x" << bits(back);
    }
    EXPECT_EQ(wrong, 0) << "of " << values.size();
}

TEST_F(PlayerPrefsTest, TheFileHoldsEachKeyWithItsTypeInShortReadableNumbers) {
    PlayerPrefs::SetInt("gameCount", 3);
    PlayerPrefs::SetFloat("volume", 0.8f);
    PlayerPrefs::SetString("appleUserId", "abc");
    ASSERT_TRUE(PlayerPrefs::Save());

    const std::string text = TempFolder::ReadFile(file());
    // Parsed documents are compared, so spacing and key order do not matter; the text itself is
    // searched only for how the float is written.
    EXPECT_EQ(Json::parse(text), Json::parse(R"({"gameCount": {"int": 3}, "volume": {"float": 0.8},
                                                 "appleUserId": {"string": "abc"}})"));
    EXPECT_NE(text.find("0.8"), std::string::npos);
    EXPECT_EQ(text.find("0.800000011920929"), std::string::npos) << "floats are written as the float, not its double";
}

TEST_F(PlayerPrefsTest, AKeyHoldsOneTypeAndOtherTypesReadAsTheDefault) {
    struct Case {
        const char* what;
        void (*set)();
        int asInt;
        float asFloat;
        std::string asString;
    };
    // -1, -1.0f and "dflt" are the defaults the getters are given below, so they mark the types
    // the key does not hold. The string "5" reads as int -1: nothing is converted.
    const Case cases[] = {
        {"an int", [] { PlayerPrefs::SetInt("k", 5); }, 5, -1.0f, "dflt"},
        {"a float", [] { PlayerPrefs::SetFloat("k", 2.5f); }, -1, 2.5f, "dflt"},
        {"a string", [] { PlayerPrefs::SetString("k", "5"); }, -1, -1.0f, "5"},
        {"an int replaced by a float", [] { PlayerPrefs::SetInt("k", 5); PlayerPrefs::SetFloat("k", 2.5f); }, -1, 2.5f, "dflt"},
        {"a string replaced by an int", [] { PlayerPrefs::SetString("k", "x"); PlayerPrefs::SetInt("k", 7); }, 7, -1.0f, "dflt"},
    };
    for (const Case& c : cases) {
        // Each row runs once from memory and once through the file, since the type must survive
        // both.
        for (bool afterReload : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (afterReload ? ", after a reload" : ""));
            PlayerPrefs::DeleteAll();
            c.set();
            if (afterReload) {
                ASSERT_TRUE(PlayerPrefs::Save());
                reload();
            }
            EXPECT_TRUE(PlayerPrefs::HasKey("k"));
            EXPECT_EQ(PlayerPrefs::GetInt("k", -1), c.asInt);
            EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), c.asFloat);
            EXPECT_EQ(PlayerPrefs::GetString("k", "dflt"), c.asString);
        }
    }
}

TEST_F(PlayerPrefsTest, MissingAndDeletedKeysReadAsTheDefault) {
    EXPECT_FALSE(PlayerPrefs::HasKey("Music"));
    EXPECT_EQ(PlayerPrefs::GetInt("Music"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Music", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("Music"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("Music"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("Music")) << "reading a default stores nothing";

    PlayerPrefs::SetInt("Music", 1);
    PlayerPrefs::SetInt("Sound", 1);
    PlayerPrefs::DeleteKey("Music");
    EXPECT_FALSE(PlayerPrefs::HasKey("Music"));
    EXPECT_EQ(PlayerPrefs::GetInt("Music", 9), 9);
    EXPECT_TRUE(PlayerPrefs::HasKey("Sound"));
    ASSERT_TRUE(PlayerPrefs::Save());
    reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("Music")) << "a deletion is saved too";
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);

    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("Sound"));
}

// The reload throws away the 2 that was only in memory, and the 1 on disk comes back.
TEST_F(PlayerPrefsTest, UnsavedChangesAreGoneAfterAReset) {
    PlayerPrefs::SetInt("gameCount", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("gameCount", 2);
    reload();
    EXPECT_EQ(PlayerPrefs::GetInt("gameCount"), 1);
}

TEST_F(PlayerPrefsTest, TextThatIsNotUtf8IsStoredAsWhatWillBeSaved) {
    // The JSON writer refuses such bytes; without care one bad string would make every Save fail.
    PlayerPrefs::SetString("name", "ab\xFF" "cd");
    // 0xC3 opens a two-byte sequence, but 'k' cannot continue it, so the key is not valid UTF-8
    // either.
    PlayerPrefs::SetInt("bad\xC3key", 4);
    // One warning for the string value and one for the key.
    EXPECT_EQ(log.count(LogType::Warning, "UTF-8"), 2);
    // EF BF BD is U+FFFD, the replacement character, here in place of the single byte FF. The
    // literal is split because "cd" would otherwise be read as more hex digits of the escape.
    const std::string expected = "ab\xEF\xBF\xBD" "cd";
    EXPECT_EQ(PlayerPrefs::GetString("name"), expected);
    // This works only if the getter cleans the key in the same way as the setter did.
    EXPECT_EQ(PlayerPrefs::GetInt("bad\xC3key"), 4) << "the same key finds it again";
    ASSERT_TRUE(PlayerPrefs::Save());
    reload();
    EXPECT_EQ(PlayerPrefs::GetString("name"), expected);
    EXPECT_EQ(PlayerPrefs::GetInt("bad\xC3key"), 4);
}

// ===== Writing the file =====

TEST_F(PlayerPrefsTest, SaveWritesOnlyWhenSomethingChanged) {
    // Between steps the file is swapped for a marker; a Save that writes replaces it.
    const std::string marker = R"({"marker": {"int": 1}})";
    struct Step {
        const char* what;
        void (*change)();
        bool writes;
    };
    // The rows build on each other, since the store is not reset between them. The first NaN row
    // writes because "f" is new; the next must not, which a plain == on floats would get wrong.
    const Step steps[] = {
        {"a new key", [] { PlayerPrefs::SetInt("gameCount", 1); }, true},
        {"nothing", [] {}, false},
        {"the same int again", [] { PlayerPrefs::SetInt("gameCount", 1); }, false},
        {"another int", [] { PlayerPrefs::SetInt("gameCount", 2); }, true},
        {"the same NaN again", [] { PlayerPrefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN()); }, true},
        {"NaN once more", [] { PlayerPrefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN()); }, false},
        {"zero over minus zero", [] { PlayerPrefs::SetFloat("f", -0.0f); PlayerPrefs::SetFloat("f", 0.0f); }, true},
        {"the same string", [] { PlayerPrefs::SetString("s", "a"); }, true},
        {"the string again", [] { PlayerPrefs::SetString("s", "a"); }, false},
        {"a missing key deleted", [] { PlayerPrefs::DeleteKey("nothing"); }, false},
        {"a key deleted", [] { PlayerPrefs::DeleteKey("s"); }, true},
        {"everything deleted", [] { PlayerPrefs::DeleteAll(); }, true},
        {"everything deleted again", [] { PlayerPrefs::DeleteAll(); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The marker is itself a valid preference file, because the first change makes the store
        // load it. Later rounds swap the file without the store noticing, as it works from memory.
        TempFolder::WriteFile(file(), marker);
        step.change();
        ASSERT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(TempFolder::ReadFile(file()) != marker, step.writes);
    }
}

TEST_F(PlayerPrefsTest, NothingIsWrittenWhenNothingWasUsedOrChanged) {
    // A store that was never used has nothing to save: Save succeeds and does not even create the
    // file.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(folder.names().empty());

    TempFolder::WriteFile(file(), R"({"Sound": {"int": 1}})");
    reload();
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);
    TempFolder::WriteFile(file(), "marker");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(TempFolder::ReadFile(file()), "marker") << "a loaded file that did not change is not rewritten";
}

// The first save creates the file and the second replaces it; neither may leave a temporary file
// beside it.
TEST_F(PlayerPrefsTest, ASaveLeavesOnlyTheFileBehind) {
    PlayerPrefs::SetInt("gameCount", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetString("appleUserId", "id");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PlayerPrefsTest, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
    PlayerPrefs::SetInt("gameCount", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = TempFolder::ReadFile(file());

    // Four times the limit set below, so the new file cannot be written whole.
    PlayerPrefs::SetString("long", std::string(4096, 'x'));
    {
        FileSizeLimit limit(1024);  // the write stops after 1 KiB
        EXPECT_FALSE(PlayerPrefs::Save());
    }
    EXPECT_EQ(TempFolder::ReadFile(file()), before);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"prefs.json"}) << "no temporary file left behind";
    EXPECT_EQ(log.count(LogType::Error, file().string()), 1);

    EXPECT_TRUE(PlayerPrefs::Save()) << "the change is still there to save";
    reload();
    EXPECT_EQ(PlayerPrefs::GetString("long").size(), 4096u);
}

TEST_F(PlayerPrefsTest, AnUnwritableFolderFailsTheSaveLogsItAndKeepsTheValues) {
    struct Case {
        // Two steps in one: calling it does the damage, and the function it returns undoes it. The
        // path is captured by value there, so the repair does not depend on the caller's
        // reference.
        const char* what;
        // Breaks the folder after the store has loaded; answers how to mend it.
        std::function<std::function<void()>(const std::filesystem::path& folder)> breakIt;
        bool needsNonRoot;
    };
    const Case cases[] = {
        {"the folder was removed and a file is in its place",
         [](const std::filesystem::path& f) {
             std::filesystem::remove_all(f);
             TempFolder::WriteFile(f, "not a folder");
             return std::function<void()>([f] {
                 std::filesystem::remove(f);
                 std::filesystem::create_directory(f);
             });
         },
         false},
        {"a folder is where the file goes",
         [](const std::filesystem::path& f) {
             // A file cannot be renamed over a folder, and the entry inside keeps this one from
             // being removed as if it were empty.
             std::filesystem::create_directories(f / "prefs.json" / "inside");
             return std::function<void()>([f] { std::filesystem::remove_all(f / "prefs.json"); });
         },
         false},
        {"the folder is read-only",
         [](const std::filesystem::path& f) {
             // Creating or renaming a file needs write permission on the folder, not on the file.
             // The repair is also needed for the remove_all at the end of the round.
             std::filesystem::permissions(f, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
             return std::function<void()>([f] { std::filesystem::permissions(f, std::filesystem::perms::owner_all); });
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsNonRoot && ::geteuid() == 0) continue;  // root writes into read-only folders
        // A subfolder is used because the first case deletes the data folder itself, and the
        // fixture's own folder has to stay.
        const std::filesystem::path sub = folder.path() / "data";
        std::filesystem::create_directories(sub);
        DataFolder::Set(sub);
        PlayerPrefs::Reset();
        // The first SetInt loads the store while the folder is still intact, so the failure below
        // belongs to Save and not to loading.
        PlayerPrefs::SetInt("gameCount", 5);
        PlayerPrefs::SetString("appleUserId", "id");
        // Cleared so that the count below covers the failed Save alone.
        log.clear();

        auto mend = c.breakIt(sub);
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(log.count(LogType::Error, (sub / "prefs.json").string()), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("gameCount"), 5);
        EXPECT_EQ(PlayerPrefs::GetString("appleUserId"), "id");

        // Nothing is set between the two saves, so the failed one must have left the changes
        // marked as unsaved.
        mend();
        EXPECT_TRUE(PlayerPrefs::Save()) << "once mended, the kept values are saved";
        reload();
        EXPECT_EQ(PlayerPrefs::GetInt("gameCount"), 5);
        std::vector<std::string> left;
        // A temporary file left by the failed save would be listed here as well.
        for (const auto& e : std::filesystem::directory_iterator(sub)) left.push_back(e.path().filename());
        EXPECT_EQ(left, std::vector<std::string>{"prefs.json"});
        std::filesystem::remove_all(sub);
    }
}

// ===== A corrupt file =====

TEST_F(PlayerPrefsTest, ACorruptFileIsLoggedKeptAsideAndReplacedByDefaults) {
    // The array and the number are valid JSON, but the top level must be an object, so they count
    // as corrupt. So does an empty file, unlike one that is missing.
    const std::pair<const char*, std::string> cases[] = {
        {"cut short", R"({"gameCount": {"int": 3}, "Sound": {"in)"},
        {"empty", ""},
        {"not JSON at all", "gameCount=3\n"},
        {"an array", R"([{"gameCount": {"int": 3}}])"},
        {"a number", "42"},
        {"not UTF-8", "{\"appleUserId\": {\"string\": \"\xFF\xFE\"}}"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // Clears the files kept aside in the last round too, or the count of one below would fail.
        for (const auto& name : folder.names()) std::filesystem::remove_all(folder.path() / name);
        TempFolder::WriteFile(file(), bytes);
        // Only a Reset, with no Load: the GetInt below has to trigger the load and its error.
        PlayerPrefs::Reset();
        log.clear();

        EXPECT_EQ(PlayerPrefs::GetInt("gameCount", -1), -1);
        EXPECT_FALSE(PlayerPrefs::HasKey("gameCount"));
        EXPECT_EQ(log.count(LogType::Error, file().string()), 1);
        const auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(TempFolder::ReadFile(folder.path() / aside[0]), bytes) << "kept byte for byte";
        EXPECT_NE(log.messages().back().text.find(aside[0]), std::string::npos) << "the log says where it went";
        // A file that is corrupt as a whole is moved, not copied, so its name is free for the next
        // save.
        EXPECT_FALSE(std::filesystem::exists(file()));

        PlayerPrefs::SetInt("gameCount", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        reload();
        EXPECT_EQ(PlayerPrefs::GetInt("gameCount"), 1);
        // Loading the good file must neither add another kept file nor touch this one.
        EXPECT_EQ(asideFiles(), aside) << "the kept file stays";
    }
}

TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsKeptAsideToo) {
    // A folder under the file's name cannot be read as a file, but it can still be renamed,
    // contents included.
    std::filesystem::create_directories(file() / "inside");
    EXPECT_EQ(PlayerPrefs::GetInt("gameCount", -1), -1);
    EXPECT_EQ(log.count(LogType::Error, file().string()), 1);
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / aside[0] / "inside"));
    PlayerPrefs::SetInt("gameCount", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
}

TEST_F(PlayerPrefsTest, ALaterCorruptFileNeverReplacesAnEarlierOneKeptAside) {
    const std::vector<std::string> corrupt = {"first {", "second {", "third {"};
    for (const auto& bytes : corrupt) {
        TempFolder::WriteFile(file(), bytes);
        // Each round loads the bad bytes and moves them aside. Rounds within the same second get
        // the same stamp, and then a number has to keep the names apart.
        reload();
    }
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), corrupt.size());
    std::vector<std::string> kept;
    for (const auto& name : aside) kept.push_back(TempFolder::ReadFile(folder.path() / name));
    // Sorted so the check does not depend on the order in which the names are listed.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first {", "second {", "third {"}));
    for (const auto& name : aside) EXPECT_TRUE(isAsideName(name)) << name;
}

TEST_F(PlayerPrefsTest, AMalformedEntryIsDroppedAndLoggedWhileTheOthersStay) {
    // Each row breaks one rule: the value must fit its type, and an entry holds exactly one known
    // type. 3000000000 is above the int maximum of 2147483647, and 1e300 is above the float
    // maximum of about 3.4e38.
    const std::pair<const char*, const char*> bad[] = {
        {"intAsText", R"({"int": "3"})"},
        {"intWithFraction", R"({"int": 1.5})"},
        {"intTooLarge", R"({"int": 3000000000})"},
        {"intTooSmall", R"({"int": -3000000000})"},
        {"floatAsWord", R"({"float": "many"})"},
        {"floatTooLarge", R"({"float": 1e300})"},
        {"stringAsNumber", R"({"string": 5})"},
        {"unknownType", R"({"bool": true})"},
        {"bare", "7"},
        {"twoTypes", R"({"int": 1, "float": 2})"},
        {"noType", "{}"},
    };
    std::string text = R"({"gameCount": {"int": 4}, "volume": {"float": 1}, "appleUserId": {"string": "id"}})";
    // Takes off the closing brace so the loop can append entries such as , "bare": 7 before the
    // brace is put back.
    text.pop_back();
    for (const auto& [key, entry] : bad) text += std::string(", \"") + key + "\": " + entry;
    text += "}";
    TempFolder::WriteFile(file(), text);

    EXPECT_EQ(PlayerPrefs::GetInt("gameCount"), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("appleUserId"), "id");
    for (const auto& [key, entry] : bad) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        // One error per dropped entry, naming its key in quotes.
        EXPECT_EQ(log.count(LogType::Error, std::string("\"") + key + "\""), 1) << key;
    }
    // Those same errors also name the file, and there are no others that do: eleven rows, eleven
    // errors.
    EXPECT_EQ(log.count(LogType::Error, file().string()), static_cast<int>(std::size(bad)));

    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // With only some entries bad, the file is copied aside and not moved, so the original is still
    // in place below.
    EXPECT_EQ(TempFolder::ReadFile(folder.path() / aside[0]), text);
    EXPECT_EQ(TempFolder::ReadFile(file()), text) << "the file stays until the next save";

    reload();  // no save: nothing lost, the next run sees the same
    EXPECT_EQ(PlayerPrefs::GetInt("gameCount"), 4);
    EXPECT_EQ(TempFolder::ReadFile(file()), text);

    // No setter has run since the reload, so dropping entries while loading must itself count as a
    // change to save.
    ASSERT_TRUE(PlayerPrefs::Save()) << "the next save writes the cleaned file";
    EXPECT_EQ(Json::parse(TempFolder::ReadFile(file())),
              Json::parse(R"({"gameCount": {"int": 4}, "volume": {"float": 1.0}, "appleUserId": {"string": "id"}})"));
}

TEST_F(PlayerPrefsTest, ACorruptFileThatCannotBeKeptAsideIsNeverReplaced) {
    // Pins the fault where the cleaned file would overwrite the only copy of the dropped entries.
    const std::string text = R"({"gameCount": {"int": 4}, "broken": {"int": ")" + std::string(2048, 'x') + R"("}})";
    TempFolder::WriteFile(file(), text);
    {
        FileSizeLimit limit(512);  // the copy beside it cannot be written
        // The intact entry is still served although the copy failed during this load.
        EXPECT_EQ(PlayerPrefs::GetInt("gameCount"), 4);
        EXPECT_TRUE(asideFiles().empty());
        PlayerPrefs::SetInt("gameCount", 5);
        // Drops the errors from loading, so the count below is for the Save alone.
        log.clear();
        // The new file would be small enough for the limit. Save must refuse because the dropped
        // entry exists nowhere else, not because the write itself fails.
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(log.count(LogType::Error, file().string()), 1);
        EXPECT_EQ(TempFolder::ReadFile(file()), text);
    }
    // With the limit lifted, Save makes the missing copy first and then replaces the file.
    EXPECT_TRUE(PlayerPrefs::Save());
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(TempFolder::ReadFile(folder.path() / aside[0]), text);
    reload();
    EXPECT_EQ(PlayerPrefs::GetInt("gameCount"), 5);
}

TEST_F(PlayerPrefsTest, AWholeCorruptFileThatCannotBeMovedAsideIsNeverReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "root renames inside read-only folders";
    TempFolder::WriteFile(file(), "not json");
    // The file stays readable, but moving it needs write permission on the folder, so the load
    // finds it corrupt and cannot put it aside.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(PlayerPrefs::GetInt("gameCount", -1), -1);
    PlayerPrefs::SetInt("gameCount", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    // Write permission comes back before the second Save, which has to move the old file aside
    // before writing the new one.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(TempFolder::ReadFile(file()), "not json");
    EXPECT_TRUE(PlayerPrefs::Save());
    ASSERT_EQ(asideFiles().size(), 1u);
    EXPECT_EQ(TempFolder::ReadFile(folder.path() / asideFiles()[0]), "not json");
}

} // namespace
