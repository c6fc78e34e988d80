/*
 * Checks how configuration values are looked up by dotted path through layers: a defaults file, an
 * override file merged over it, and values set by a test on top of both. Most tests write small
 * JSON files into a temporary folder, pass their paths to UseFilesForTests, where an empty second
 * path means no override, and then read values back. The configuration is static and shared by the
 * whole process, so the fixture resets it after each test. The last tests cover secrets, which
 * come from environment variables, and the game.json that ships with the assets.
 */
#include "platform/device/AppConfig.h"
#include "platform/device/AssetFolder.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "platform/prefs/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

using namespace Ostrel::Platform;
using Ostrel::Testing::LogCapture;
using Ostrel::Testing::TempFolder;

namespace {

class AppConfigTest : public ::testing::Test {
protected:
    // The data folder is moved into the temporary one before the test body reads any
    // configuration.
    void SetUp() override { DataFolder::Set(folder / "data"); }
    void TearDown() override { AppConfig::ResetForTests(); }

    // GoogleTest builds a new fixture object for each test, so files written by one test are not
    // seen by the next.
    TempFolder folder;
    LogCapture log;
};

// Has text, numbers, a list and nested objects, so lookups can also be tried with the wrong type,
// past the end of the list or below a plain text value.
constexpr const char* defaultsText = R"({
  "cloud": { "functionsUrl": "", "region": "eu" },
  "net": { "connectTimeoutMs": 10000, "totalTimeoutMs": 30000 },
  "store": { "products": [ { "id": "1000coins", "price": "₺29,99" }, { "id": "5000coins", "price": "₺119,99" } ] },
  "app": { "targetFrameRate": 60 }
})";

} // namespace

// Objects are merged key by key at each level: net takes 5000 for totalTimeoutMs from the override
// but keeps 10000 for connectTimeoutMs from the defaults.
TEST_F(AppConfigTest, TheOverrideFileReplacesOnlyTheKeysItNames) {
    auto defaults = folder.write("game.json", defaultsText);
    auto overrides = folder.write("config.json", R"({
      "cloud": { "functionsUrl": "https://functions.example.test" },
      "net": { "totalTimeoutMs": 5000 },
      "store": { "products": [ { "id": "1000coins", "price": "$0.99" } ] }
    })");
    AppConfig::UseFilesForTests(defaults, overrides);

    EXPECT_EQ(AppConfig::String("cloud.functionsUrl"), "https://functions.example.test");
    EXPECT_EQ(AppConfig::String("cloud.region"), "eu");               // sibling kept
    EXPECT_EQ(AppConfig::Int("net.totalTimeoutMs"), 5000);
    EXPECT_EQ(AppConfig::Int("net.connectTimeoutMs"), 10000);         // sibling kept
    // A list is a value, not an object: it is replaced whole.
    ASSERT_EQ(AppConfig::Json("store.products").size(), 1u);
    // A number in the path is an index into a list, so this reads the price of the first product.
    EXPECT_EQ(AppConfig::String("store.products.0.price"), "$0.99");
    EXPECT_EQ(AppConfig::Int("app.targetFrameRate"), 60);
    EXPECT_EQ(log.count(LogType::Error), 0);
}

TEST_F(AppConfigTest, MissingOrMistypedKeysAnswerTheirFallback) {
    AppConfig::UseFilesForTests(folder.write("game.json", defaultsText), {});

    EXPECT_EQ(AppConfig::String("cloud.nothing", "fallback"), "fallback");
    // The key exists but holds the number 10000. It is not converted to text; the fallback is
    // returned instead.
    EXPECT_EQ(AppConfig::String("net.connectTimeoutMs", "text wanted"), "text wanted");
    EXPECT_EQ(AppConfig::Int("cloud.region", 7), 7);
    // The list has two products, so index 9 is past its end and the walk stops with the fallback.
    EXPECT_EQ(AppConfig::Int("store.products.9.id", 3), 3);
    // The path goes on below a text value, which has no members; this too gives the fallback.
    EXPECT_EQ(AppConfig::Int("cloud.functionsUrl.deeper", 4), 4);
    EXPECT_TRUE(AppConfig::Json("no.such.key").is_null());
    // An empty path names the whole document, unlike an unknown key, which gives null.
    EXPECT_TRUE(AppConfig::Json("").is_object());
}

TEST_F(AppConfigTest, ABrokenOverrideIsReportedAndLeftOnDiskWhileTheDefaultsApply) {
    // Two closing braces are missing, so the text does not parse. The override is dropped whole:
    // its 5 is not used and the default 30000 stands.
    const std::string broken = R"({ "net": { "totalTimeoutMs": 5 )";
    auto overrides = folder.write("config.json", broken);
    AppConfig::UseFilesForTests(folder.write("game.json", defaultsText), overrides);

    EXPECT_EQ(AppConfig::Int("net.totalTimeoutMs"), 30000);
    EXPECT_EQ(log.count(LogType::Error), 1);
    EXPECT_TRUE(log.anyContains("config.json"));
    EXPECT_EQ(TempFolder::ReadFile(overrides), broken);   // the player's file is not lost
}

TEST_F(AppConfigTest, BrokenOrMissingDefaultsLeaveAnEmptyConfigurationAndOneError) {
    // An empty file, valid JSON whose top level is a list, and an object cut short. The second
    // shows that parsing is not enough: the top level must be an object.
    for (const char* text : {"", "[1, 2]", "{ \"a\": "}) {
        // A new capture for each input, so the count of one error belongs to that input alone.
        LogCapture caseLog;
        AppConfig::UseFilesForTests(folder.write("game.json", text), {});
        EXPECT_EQ(AppConfig::Int("app.targetFrameRate", -1), -1) << text;
        EXPECT_EQ(caseLog.count(LogType::Error), 1) << text;
    }
    LogCapture missingLog;
    AppConfig::UseFilesForTests(folder / "absent.json", {});
    EXPECT_EQ(AppConfig::String("cloud.functionsUrl", "none"), "none");
    EXPECT_EQ(missingLog.count(LogType::Error), 1);
}

TEST_F(AppConfigTest, ReloadPicksUpAChangedOverrideAndEarlierReferencesStayValid) {
    auto overrides = folder.write("config.json", R"({ "app": { "targetFrameRate": 30 } })");
    AppConfig::UseFilesForTests(folder.write("game.json", defaultsText), overrides);
    // Held across the Reload below, which must neither free nor change the document this was read
    // from.
    const nlohmann::json& before = AppConfig::Json("app");

    folder.write("config.json", R"({ "app": { "targetFrameRate": 144 } })");
    AppConfig::Reload();

    EXPECT_EQ(AppConfig::Int("app.targetFrameRate"), 144);
    EXPECT_EQ(before.at("targetFrameRate"), 30);   // the old document is still alive
}

TEST_F(AppConfigTest, TestValuesSitOnTopOfBothFilesUntilReset) {
    AppConfig::UseFilesForTests(folder.write("game.json", defaultsText), {});
    AppConfig::SetForTests("net.totalTimeoutMs", 250);
    // Neither brand nor new exists in the files, so setting the value has to create the objects on
    // the way to it.
    AppConfig::SetForTests("brand.new.key", "value");
    // Reading the files again must not wipe the values set by the test; only ResetForTests removes
    // them.
    AppConfig::Reload();
    EXPECT_EQ(AppConfig::Int("net.totalTimeoutMs"), 250);
    EXPECT_EQ(AppConfig::Int("net.connectTimeoutMs"), 10000);
    EXPECT_EQ(AppConfig::String("brand.new.key"), "value");

    AppConfig::ResetForTests();
    // Asks only that 250 is gone, since the value that applies after the reset does not come from
    // this test's files.
    EXPECT_NE(AppConfig::Int("net.totalTimeoutMs"), 250);
    EXPECT_EQ(AppConfig::String("brand.new.key", "gone"), "gone");
}

TEST_F(AppConfigTest, SecretsComeFromTheEnvironmentAndAreNeverLogged) {
    const std::string key = "0123456789abcdef0123456789abcdef";
    // The last argument makes setenv replace a value that is already there.
    setenv("OSTREL_TEST_ACCESS_KEY", key.c_str(), 1);
    // Even a configuration that mentions the key does not make it loggable.
    AppConfig::UseFilesForTests(folder.write("game.json", defaultsText), folder.write("config.json", "{ broken"));

    EXPECT_EQ(AppConfig::Secret("OSTREL_TEST_ACCESS_KEY"), key);
    // An unset variable gives empty text, the same answer as a refused name, so callers cannot
    // tell the two apart.
    EXPECT_EQ(AppConfig::Secret("OSTREL_UNSET_SECRET_FOR_TESTS"), "");
    // Only plain variable names are looked up.
    EXPECT_EQ(AppConfig::Secret("OSTREL_TEST_ACCESS_KEY=x"), "");
    EXPECT_EQ(AppConfig::Secret("ostrel_test_access_key"), "");
    EXPECT_EQ(AppConfig::Secret(""), "");
    EXPECT_FALSE(log.anyContains(key));
    // The environment belongs to the process and the fixture does not restore it, so the variable
    // is removed here.
    unsetenv("OSTREL_TEST_ACCESS_KEY");
}

TEST_F(AppConfigTest, TheShippedDefaultsOfferEveryStoreProductAndHoldNoAccessKey) {
    AppConfig::UseFilesForTests(AssetFolder::Path("config/game.json"), {});
    // Stops the test at once, because with unreadable defaults the checks below would fail for a
    // misleading reason.
    ASSERT_EQ(log.count(LogType::Error), 0);

    // Only the type is checked: an empty address is accepted in the shipped file.
    EXPECT_TRUE(AppConfig::Json("cloud.functionsUrl").is_string());
    EXPECT_GT(AppConfig::Int("app.targetFrameRate"), 0);
    const auto& products = AppConfig::Json("store.products");
    for (const char* id : {"1000coins", "5000coins", "10000coins", "25000coins", "50000coins", "specialoffer01",
                           "foamtreasure", "ducktreasure", "bubbletreasure"}) {
        bool found = false;
        for (const auto& product : products) {
            // A product without an id counts as empty text and matches none of the names. A
            // matching one must also have a price that is not empty.
            if (product.value("id", "") == id) {
                found = true;
                EXPECT_FALSE(product.value("price", "").empty()) << id;
            }
        }
        EXPECT_TRUE(found) << id;
    }
    // An access key is 32 hexadecimal characters; none may be shipped.
    std::string text = TempFolder::ReadFile(AssetFolder::Path("config/game.json"));
    // Searches the raw text, so a run of 32 such characters is found in any key or value, and also
    // inside a longer run.
    EXPECT_FALSE(std::regex_search(text, std::regex("[0-9a-fA-F]{32}")));
}
