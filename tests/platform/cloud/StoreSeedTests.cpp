// The seed files: the defaults shipped in assets/config/store are complete
// and in the shape the game reads; broken seed files are refused with the
// file named; seeding at start-up adds what is missing and replaces nothing.

#include "CloudTestSupport.h"

#include "platform/cloud/StoreSeed.h"
#include "platform/device/Application.h"

#include <cstdlib>

namespace Ostrel::Testing {
namespace {

// Picks the folder to test at run time: OSTREL_ASSET_DIR if it is set and not empty, otherwise the
// asset folder fixed when the tests were built. The check of *env matters because a variable set
// to nothing would otherwise give the relative path "config/store".
std::filesystem::path defaultsFolder() {
    const char* env = std::getenv("OSTREL_ASSET_DIR");
    std::filesystem::path assets = env && *env ? env : OSTREL_SOURCE_ASSET_DIR;
    return assets / "config" / "store";
}

// Loads the shipped defaults through the same StoreSeed::Load that the broken-file tests use and
// indexes them by document path. A failed load is recorded with EXPECT, since ASSERT cannot be
// used in a function that returns a value; the callers then fail on their own lookups.
std::map<std::string, FieldMap> loadDefaults() {
    StoreSeed::Result seed = StoreSeed::Load(defaultsFolder());
    EXPECT_TRUE(seed.ok()) << seed.error;
    std::map<std::string, FieldMap> byPath;
    for (auto& document : seed.documents) byPath.emplace(document.path, document.fields);
    return byPath;
}

// Pads to two digits, so 7 becomes "07" and 12 stays "12". The table keys are compared as text, so
// "7" would not be found.
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

TEST(StoreDefaults, every_level_document_holds_its_four_integer_fields) {
    auto defaults = loadDefaults();
    for (int level = 1; level <= 24; ++level) {
        // Level ids are padded to five digits: for 7 the text has one character, so four zeros go
        // in front and the id is "00007"; 24 gives "00024".
        std::string id = std::string(5 - std::to_string(level).size(), '0') + std::to_string(level);
        // Has to be an ASSERT, because at() below throws when the document is missing and the
        // message would no longer name the level.
        ASSERT_TRUE(defaults.contains("levels/" + id)) << id;
        const FieldMap& fields = defaults.at("levels/" + id);
        for (const char* key : {"mC", "lD", "dS", "cC"}) {
            ASSERT_TRUE(fields.contains(key)) << id << " " << key;
            EXPECT_TRUE(fields.at(key).IsInteger()) << id << " " << key;
        }
        EXPECT_GT(fields.at("mC").AsInteger(), 0) << id;
        EXPECT_GE(fields.at("lD").AsInteger(), 0) << id;
        EXPECT_LE(fields.at("lD").AsInteger(), 4) << id;
    }
}

TEST(StoreDefaults, the_game_wide_tables_hold_every_key_the_game_reads_as_text) {
    auto defaults = loadDefaults();
    // One table document: its keys are the prefix followed by a two-digit number, with first and
    // last both included.
    struct Table {
        std::string path;
        std::string prefix;
        int first;
        int last;
    };
    const std::vector<Table> tables = {
        {"gameupdates/events/spinevent/spin", "", 1, 8},
        {"gameupdates/events/stableRewards/stableRewards", "", 1, 20},
        {"gameupdates/events/betaevent/betasilver", "", 1, 31},
        {"gameupdates/events/betaevent/betagold", "", 1, 31},
        {"gameupdates/areaRewards/rewards/areaRewards", "", 1, 8},
        {"userrewards/monthly1", "day", 1, 32},
    };
    for (const auto& table : tables) {
        ASSERT_TRUE(defaults.contains(table.path)) << table.path;
        const FieldMap& fields = defaults.at(table.path);
        // The exact size, together with the loop over every expected key, rules out extra keys as
        // well as missing ones. For the monthly table 32 - 1 + 1 = 32 fields are expected.
        EXPECT_EQ(fields.size(), static_cast<std::size_t>(table.last - table.first + 1)) << table.path;
        for (int k = table.first; k <= table.last; ++k) {
            std::string key = table.prefix + twoDigits(k);
            ASSERT_TRUE(fields.contains(key)) << table.path << " " << key;
            ASSERT_TRUE(fields.at(key).IsText()) << table.path << " " << key;
            EXPECT_FALSE(fields.at(key).AsText().empty()) << table.path << " " << key;
        }
    }
    // Calendar days: one code per item kind (17), commas between.
    for (int day = 1; day <= 32; ++day) {
        std::string codes = defaults.at("userrewards/monthly1").at("day" + twoDigits(day)).AsText();
        // With the commas gone, each remaining character counts as one code: 17 codes with 16
        // commas are 33 characters before and 17 after.
        std::erase(codes, ',');
        EXPECT_EQ(codes.size(), 17u) << "day" << day;
    }
    // Weekly track steps: pieces of exactly three parts.
    for (const auto& [key, text] : defaults.at("gameupdates/events/stableRewards/stableRewards")) {
        std::string step = text.AsText();
        std::size_t start = 0;
        // Splits at '-'. For "a,b,c-d,e,f" the first round finds the dash at 5 and checks "a,b,c",
        // the second starts at 6, finds no dash, checks the rest and stops. A dash at the very end
        // leaves start equal to the size, so an empty last piece is still checked, and fails.
        while (start <= step.size()) {
            std::size_t end = step.find('-', start);
            std::string piece = step.substr(start, end == std::string::npos ? std::string::npos : end - start);
            EXPECT_EQ(std::count(piece.begin(), piece.end(), ','), 2) << key << ": " << piece;
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
}

// The expected version comes from Application::Version(), so a change of the build's version needs
// the same change in the shipped gameupdates file.
TEST(StoreDefaults, the_version_gate_names_this_build_and_the_admin_list_is_empty) {
    auto defaults = loadDefaults();
    const FieldMap& version = defaults.at("gameupdates/version");
    // The gate stays shut for the build that ships with it.
    EXPECT_EQ(version.at("currentAndroidVersion"), FieldValue(Ostrel::Platform::Application::Version()));
    EXPECT_TRUE(version.at("testAndroidVersion").IsText());
    EXPECT_TRUE(version.at("urlA").IsText());
    // The document must exist and hold no field: at() throws if it is missing, so leaving it out
    // of the seed files does not pass as an empty list.
    EXPECT_TRUE(defaults.at("gameupdates/admin").empty());
    for (const char* key : {"srdate", "betaeventdate", "monthorder"}) EXPECT_TRUE(defaults.at("gameupdates/events").at(key).IsText()) << key;
    // Finding the table below this path is not enough; the parent has to be a document of its own.
    EXPECT_TRUE(defaults.contains("gameupdates/areaRewards"));
    const FieldMap& ranges = defaults.at("activity_score_ranges/activity_score_ranges");
    for (const char* key : {"today_gamecount", "lastfive_av_daily_count", "lastfive_playdays", "pastfifteen_av_daily_count", "pastfifteen_playdays"}) {
        EXPECT_TRUE(ranges.contains(key)) << key;
    }
}

TEST(StoreSeedFiles, broken_seed_files_are_refused_with_the_file_named) {
    // The fragment is searched for inside the error, so the rest of the wording may change. Where
    // it begins with a file name, it also pins which file is blamed; for the document defined
    // twice that is the second file, levels.more.json.
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        const char* fragment;
    };
    // The large integer is 2^64 - 1, which is valid JSON but above the signed limit of 2^63 - 1,
    // so it must be refused for its range and not for its syntax.
    const std::vector<Case> cases = {
        {"malformed JSON", {{"levels.json", "{\"00001\": {\"mC\": 25,}"}}, "levels.json: not valid JSON"},
        {"a document that is no object", {{"levels.json", "{\"00001\": 25}"}}, "levels.json: the document \"levels/00001\" is not a JSON object"},
        {"the whole file no object", {{"levels.json", "[1, 2]"}}, "levels.json: the collection \"levels\" is not a JSON object"},
        {"a player collection", {{"users.json", "{\"someone\": {\"coin\": 1}}"}}, "users.json: \"users\" is not a configuration collection"},
        {"a document defined twice", {{"levels.json", "{\"00001\": {}}"}, {"levels.more.json", "{\"00001\": {}}"}}, "levels.more.json: the document \"levels/00001\" is defined twice"},
        {"an integer too large", {{"levels.json", "{\"00001\": {\"mC\": 18446744073709551615}}"}}, "does not fit 64 signed bits"},
        {"a reserved field name", {{"levels.json", "{\"00001\": {\"__x\": 1}}"}}, "reserved"},
        {"a bad sub-collection", {{"gameupdates.json", "{\"events\": {\"__collections\": {\"spinevent\": 5}}}"}}, "is not a JSON object of documents"},
        {"a bad document id", {{"levels.json", "{\"a/b\": {}}"}}, "names a collection"},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps the files of one case from causing the error of the
        // next.
        TempFolder dir;
        for (const auto& [name, text] : c.files) TempFolder::WriteFile(dir.path() / name, text);
        StoreSeed::Result result = StoreSeed::Load(dir.path());
        EXPECT_FALSE(result.ok()) << c.what;
        // A refused load hands over no documents at all, not even those from a good file read
        // before the broken one, so a caller cannot seed half a set.
        EXPECT_TRUE(result.documents.empty()) << c.what;
        EXPECT_NE(result.error.find(c.fragment), std::string::npos) << c.what << ": " << result.error;
    }
}

TEST(StoreSeedFiles, sub_collections_nest_and_numbers_keep_their_kind) {
    TempFolder dir;
    TempFolder::WriteFile(dir.path() / "gameupdates.json",
              R"({"events": {"srdate": "2030:01:06 10:00", "n": 12, "d": 12.0,
                  "__collections": {"spinevent": {"spin": {"01": "13,100", "__collections": {"deeper": {"x": {"k": true}}}}}}}})");
    TempFolder::WriteFile(dir.path() / "README.md", "not a seed file");
    StoreSeed::Result result = StoreSeed::Load(dir.path());
    ASSERT_TRUE(result.ok()) << result.error;
    // Three documents from one JSON file: "events", "spin" below it and "x" below that. The
    // README.md in the same folder adds nothing and causes no error.
    ASSERT_EQ(result.documents.size(), 3u);
    // The order is part of the check: a parent comes before the documents nested in it.
    EXPECT_EQ(result.documents[0].path, "gameupdates/events");
    EXPECT_EQ(result.documents[1].path, "gameupdates/events/spinevent/spin");
    EXPECT_EQ(result.documents[2].path, "gameupdates/events/spinevent/spin/deeper/x");
    // 12 and 12.0 are equal as numbers, but the kind written in the file has to survive loading.
    EXPECT_TRUE(result.documents[0].fields.at("n").IsInteger());
    EXPECT_TRUE(result.documents[0].fields.at("d").IsDouble());
    EXPECT_FALSE(result.documents[0].fields.contains("__collections"));
}

class SeedMissingTest : public StoreTest {};

TEST_F(SeedMissingTest, start_up_seeding_adds_what_is_missing_and_replaces_nothing) {
    // A stored value that differs from the default makes any overwriting visible.
    put("levels/00003", {{"mC", 99}});
    const auto& first = await(db->SeedMissingDefaults(defaultsFolder()));
    ASSERT_TRUE(first.IsSucceeded()) << first.Error();
    std::size_t total = loadDefaults().size();
    // Every default except levels/00003, which was already there, counts as added.
    EXPECT_EQ(first.Result(), static_cast<int>(total) - 1);
    EXPECT_EQ(peek("levels/00003").ToDictionary(), (FieldMap{{"mC", 99}})) << "seeding replaced a stored document";
    EXPECT_EQ(peek("levels/00004").ToDictionary().at("mC"), FieldValue(25));

    const auto& second = await(db->SeedMissingDefaults(defaultsFolder()));
    // With everything present, a second run adds nothing, so seeding can be repeated at every
    // start.
    EXPECT_EQ(second.Result(), 0);

    // An unreadable folder ends in a faulted task and a single logged error.
    const auto& broken = await(db->SeedMissingDefaults(folder.path() / "nowhere"));
    EXPECT_TRUE(broken.IsFaulted());
    EXPECT_EQ(log.count(LogType::Error, "default documents cannot be read"), 1);
}

} // namespace
} // namespace Ostrel::Testing
