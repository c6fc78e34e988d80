// The device profile: the device facts written once, the IP-geolocation
// lookup with and without a stored country, the access key kept out of every
// log line, and the offset from UTC with its daylight-saving rule.

#include "backend/DeviceManager.h"

#include "backend/DataBaseManager.h"
#include "backend/FieldWriteStub.h"
#include "platform/core/GameObject.h"
#include "platform/device/AppConfig.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using Ostrel::Platform::AppConfig;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::HttpResponse;
using Ostrel::Platform::LogType;
using Ostrel::Platform::Task;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::FieldWriteStub;

namespace {

const char* kKey = "0123456789abcdef0123456789abcdef";
const char* kCheckUrl = "https://geo.example.test/check?access_key=";

// Builds an instant in UTC from a calendar date and a whole hour. sys_days counts days from the
// epoch, so no local zone enters into it and the tests give the same result on a machine set to
// any zone.
std::chrono::sys_seconds Utc(int y, unsigned mo, unsigned d, int h) {
    using namespace std::chrono;
    return sys_days{std::chrono::year{y} / std::chrono::month{mo} / std::chrono::day{d}} + hours{h};
}
// Two instants half a year apart, both at noon and in mid-month, far from the days on which zones
// change their clocks. Berlin is one hour ahead of UTC at the first and two at the second; Sydney
// has its summer time at the first instead.
const std::chrono::sys_seconds kWinter = Utc(2026, 1, 15, 12);
const std::chrono::sys_seconds kSummer = Utc(2026, 7, 15, 12);

// Only the zone id can be varied. The gmt_offset stays 3600 whatever zone is put in, so a reply
// for another zone does not describe a consistent place. is_proxy is a JSON boolean, which the
// stored field must keep as a boolean and not as text.
std::string BerlinReply(const std::string& zone = "Europe/Berlin") {
    return R"({"ip":"203.0.113.7","type":"ipv4","country_name":"Germany","region_name":"Berlin",)"
           R"("time_zone":{"id":")" +
           zone + R"(","gmt_offset":3600},"security":{"is_proxy":true,"threat_level":"low"}})";
}

class DeviceManagerTest : public EngineTest {
protected:
    // The key and the address must be in place before make(), since the manager wakes with them.
    // The notice is reset because it outlives a manager, and an earlier test may already have used
    // it up.
    DeviceManagerTest() {
        ::setenv("OSTREL_IPGEO_KEY", kKey, 1);
        AppConfig::SetForTests("ipGeolocation.checkUrl", kCheckUrl);
        DeviceManager::ResetNoticeForTests();
    }
    // The environment, the configuration and the notice belong to the whole process, so they are
    // put back here and the next test does not inherit them.
    ~DeviceManagerTest() override {
        ::unsetenv("OSTREL_IPGEO_KEY");
        AppConfig::ResetForTests();
        DeviceManager::ResetNoticeForTests();
    }

    // A manager that wakes with the configuration of the moment; its lookup
    // answers `reply` and its device reports `model` and `culture`.
    DeviceManager* make(std::optional<std::chrono::sys_seconds> deviceNow = std::nullopt) {
        GameObject* go = GameObject::Create("DeviceManager");
        // Kept inactive while the hooks below are fitted, so that waking at SetActive(true) cannot
        // run with the real device or the real network.
        go->SetActive(false);
        DeviceManager* device = go->AddComponent<DeviceManager>();
        // The hooks capture the fixture and read its members when called, so a test may change
        // model, culture or reply until the manager asks for them.
        device->deviceModel = [this] { return model; };
        device->cultureName = [this] { return culture; };
        device->ipInfoRequest = [this](std::string url) {
            requested.push_back(url);
            return Task<HttpResponse>::FromResult(reply);
        };
        // Without an instant the manager keeps its own clock. The value is copied into the lambda
        // because the parameter is gone once make() returns, while the hook lives on.
        if (deviceNow) device->deviceUtcNow = [at = *deviceNow] { return at; };
        go->SetActive(true);
        return device;
    }

    bool keyInAnyLog() const { return log.anyContains(kKey); }

    // Attaches itself when constructed, so writes have a receiver before the first manager exists.
    // Tests that run through rows make a fresh stub for each row, to begin with an empty list of
    // writes.
    FieldWriteStub store;
    std::string model = "Pixel 8";
    std::string culture = "Turkish (Türkiye)";
    HttpResponse reply{200, BerlinReply(), "", "application/json"};
    std::vector<std::string> requested;
};

// ===== A new player =====

TEST_F(DeviceManagerTest, NewPlayerRecordsTheDeviceAndLooksUpTheAddressOnce) {
    DeviceManager* device = make(kSummer);
    DataBaseManager::OnDataLoaded.raise(FieldMap{});
    // The stub answers a write in a later frame and fills `stored` only then, so frames must pass
    // before the values can be read.
    driver.advance(4);

    ASSERT_EQ(requested, (std::vector<std::string>{std::string(kCheckUrl) + kKey}));
    // Comparing the whole list checks the order as well, and that no field is written twice: first
    // the two device facts, then what the lookup found.
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"settings/dm", "settings/dl", "settings/uip", "settings/ucn",
                                                      "settings/urn", "settings/utz", "settings/uproxy",
                                                      "settings/uthreat"}));
    EXPECT_EQ(store.stored.at("settings/dm"), FieldValue("Pixel 8"));
    EXPECT_EQ(store.stored.at("settings/dl"), FieldValue("Turkish (Türkiye)"));
    EXPECT_EQ(store.stored.at("settings/uip"), FieldValue("203.0.113.7"));
    EXPECT_EQ(store.stored.at("settings/ucn"), FieldValue("Germany"));
    EXPECT_EQ(store.stored.at("settings/urn"), FieldValue("Berlin"));
    EXPECT_EQ(store.stored.at("settings/utz"), FieldValue("Europe/Berlin"));
    EXPECT_EQ(store.stored.at("settings/uproxy"), FieldValue(true));
    EXPECT_EQ(store.stored.at("settings/uthreat"), FieldValue("low"));

    // The zone found is taken at the next start; this run keeps the default.
    EXPECT_EQ(device->timeZone, "Europe/Istanbul");
    // The instant is in July, when Istanbul is at +3 and Berlin at +2, so three hours shows that
    // the zone just found has not been taken up.
    EXPECT_EQ(DeviceManager::OnGetUtcOffset.raise(), std::chrono::hours(3));
    EXPECT_FALSE(keyInAnyLog());
}

TEST_F(DeviceManagerTest, DeviceFactsAreWrittenOnlyWhenMissing) {
    struct Row {
        const char* name;
        FieldMap record;
        std::string model;
        std::string culture;
        std::vector<std::pair<std::string, FieldValue>> written;
    };
    // A stored country keeps the lookup from running, so the device facts are the only writes a
    // row can produce.
    const FieldMap withCountry{{"settings/ucn", "Türkiye"}, {"settings/utz", "Europe/Istanbul"}};
    FieldMap both = withCountry;
    both["settings/dm"] = "Old";
    both["settings/dl"] = "Old";
    const Row rows[] = {
        {"both missing", withCountry, "Pixel 8", "German (Germany)",
         {{"settings/dm", "Pixel 8"}, {"settings/dl", "German (Germany)"}}},
        {"an empty model and culture", withCountry, "", "", {{"settings/dm", "Empty"}, {"settings/dl", "Empty"}}},
        {"both present", both, "Pixel 8", "German (Germany)", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FieldWriteStub rowStore;
        model = row.model;
        culture = row.culture;
        DeviceManager* device = make();
        DataBaseManager::OnDataLoaded.raise(row.record);
        driver.advance(3);
        std::vector<std::pair<std::string, FieldValue>> written;
        // Copied into pairs because the stub's Write has no equality operator, whereas pairs can
        // be compared with the expected list directly.
        for (const auto& w : rowStore.writes) written.emplace_back(w.key, w.value);
        EXPECT_EQ(written, row.written);
        EXPECT_TRUE(requested.empty());
        // The old manager must be gone before the next row raises OnDataLoaded, or it could
        // respond to that load as well and add its own writes.
        GameObject::Destroy(device->gameObject());
        driver.advance(1);
    }
    // The log is not cleared between rows, so this counts over all three: only the row with an
    // empty model may add the line.
    EXPECT_EQ(log.count(LogType::Info, "Device Model Empty"), 1);
}

// ===== A stored country =====

TEST_F(DeviceManagerTest, StoredZoneIsUsedOnlyWhenTheDatabaseKnowsIt) {
    struct Row {
        const char* name;
        // Null leaves the field out of the record altogether, which is a different case from a
        // field that holds empty text.
        std::optional<FieldValue> storedZone;
        std::string zone;
        std::chrono::seconds winter;
        std::chrono::seconds summer;
    };
    using std::chrono::hours;
    // Sydney's larger offset belongs to January, so a rule that took July for summer everywhere
    // would fail there. Each row with an unusable zone expects Istanbul's three hours at both
    // instants, since that zone does not change its clocks.
    const Row rows[] = {
        {"a zone with daylight saving", FieldValue("Europe/Berlin"), "Europe/Berlin", hours(1), hours(2)},
        {"a zone south of the equator", FieldValue("Australia/Sydney"), "Australia/Sydney", hours(11), hours(10)},
        {"an unknown zone", FieldValue("Mars/Olympus_Mons"), "Europe/Istanbul", hours(3), hours(3)},
        {"a path instead of a zone", FieldValue("../../etc/passwd"), "Europe/Istanbul", hours(3), hours(3)},
        {"an empty zone", FieldValue(""), "Europe/Istanbul", hours(3), hours(3)},
        {"a zone that is not text", FieldValue(42), "Europe/Istanbul", hours(3), hours(3)},
        {"a country without a zone", std::nullopt, "Europe/Istanbul", hours(3), hours(3)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FieldMap record{{"settings/dm", "x"}, {"settings/dl", "x"}, {"settings/ucn", "Somewhere"}};
        if (row.storedZone) record["settings/utz"] = *row.storedZone;
        DeviceManager* device = make(kWinter);
        DataBaseManager::OnDataLoaded.raise(record);
        // Checked before any frame has passed: a stored zone must be in use by the time the raise
        // returns.
        EXPECT_EQ(device->timeZone, row.zone);
        EXPECT_EQ(DeviceManager::OnGetUtcOffset.raise(), row.winter);
        // Moving the clock after the load shows that the offset is worked out anew at each call.
        // For Berlin the same manager answers one hour, then two.
        device->deviceUtcNow = [] { return kSummer; };
        EXPECT_EQ(DeviceManager::OnGetUtcOffset.raise(), row.summer);
        driver.advance(2);
        EXPECT_TRUE(requested.empty());
        GameObject::Destroy(device->gameObject());
        driver.advance(1);
    }
}

TEST_F(DeviceManagerTest, ZoneThatCannotBeFoundGivesZeroOffset) {
    DeviceManager* device = make(kSummer);
    // Set directly, past the check made on a stored zone at load. The offset then falls to zero
    // instead of Istanbul's three hours.
    device->timeZone = "Nowhere/Atlantis";
    EXPECT_EQ(device->GetUtcOffset(), std::chrono::seconds(0));
    EXPECT_EQ(log.count(LogType::Warning, "The timezone was not found."), 1);
    EXPECT_EQ(log.count(LogType::Info, "Device Manager - 2  GetUTCOffset"), 1);
}

// ===== The lookup's failures =====

TEST_F(DeviceManagerTest, FailedLookupWritesNothingAndNeverShowsTheKey) {
    struct Row {
        const char* name;
        HttpResponse reply;
        std::vector<std::string> written; // beyond the device facts
        const char* error;                // fragment of the one error line, or null
    };
    const std::string keyEcho = std::string("rejected access_key=") + kKey;
    // An error text is reported when there is one, otherwise the status: 401 without text gives
    // "HTTP status 401". The service's own error arrives with status 200 and is recognised by the
    // missing ip. An unknown zone is no error: the other five fields are written and only
    // settings/utz is left out.
    const Row rows[] = {
        {"unreachable", {0, "", "could not connect", ""}, {}, "IP Info request error: could not connect"},
        {"an error status", {401, "{}", "", "application/json"}, {}, "IP Info request error: HTTP status 401"},
        {"an error text that echoes the key", {500, "", keyEcho, ""}, {}, "rejected access_key=***"},
        {"the service's own error object", {200, R"({"success":false,"error":{"code":101}})", "", ""}, {},
         "IP Info request error: unexpected JSON: ip: missing"},
        {"not JSON", {200, "<html>", "", "text/html"}, {}, "IP Info request error: malformed JSON"},
        {"a zone the database does not know",
         {200, BerlinReply("Mars/Olympus_Mons"), "", "application/json"},
         {"settings/uip", "settings/ucn", "settings/urn", "settings/uproxy", "settings/uthreat"},
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FieldWriteStub rowStore;
        log.clear();
        reply = row.reply;
        DeviceManager* device = make();
        // With the device facts present and no country, the lookup runs and whatever is written
        // comes from it alone.
        DataBaseManager::OnDataLoaded.raise(FieldMap{{"settings/dm", "x"}, {"settings/dl", "x"}});
        driver.advance(4);
        EXPECT_EQ(rowStore.keys(), row.written);
        if (row.error) {
            EXPECT_EQ(log.count(LogType::Error, row.error), 1);
        } else {
            EXPECT_EQ(log.count(LogType::Error), 0);
        }
        EXPECT_FALSE(keyInAnyLog());
        GameObject::Destroy(device->gameObject());
        driver.advance(1);
    }
    // The list of requests is kept across the rows, so six rows must have made six requests, one
    // for each manager.
    EXPECT_EQ(requested.size(), std::size(rows)); // every start tries again
}

TEST_F(DeviceManagerTest, WithoutKeyOrAddressNoLookupIsMadeAndThatIsSaidOnce) {
    struct Row {
        const char* name;
        bool key;
        bool url;
    };
    const Row rows[] = {{"no key", false, true}, {"no address", true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Gives each row its own notice; otherwise the first row would use it up and the second
        // would find no warning.
        DeviceManager::ResetNoticeForTests();
        log.clear();
        if (row.key) {
            ::setenv("OSTREL_IPGEO_KEY", kKey, 1);
        } else {
            ::unsetenv("OSTREL_IPGEO_KEY");
        }
        AppConfig::SetForTests("ipGeolocation.checkUrl", row.url ? kCheckUrl : "");
        // Two managers are started one after the other under the same notice. One warning in total
        // shows that it is remembered beyond the life of a single manager.
        for (int start = 0; start < 2; ++start) {
            DeviceManager* device = make();
            DataBaseManager::OnDataLoaded.raise(FieldMap{});
            driver.advance(3);
            EXPECT_EQ(device->timeZone, "Europe/Istanbul");
            GameObject::Destroy(device->gameObject());
            driver.advance(1);
        }
        EXPECT_TRUE(requested.empty());
        EXPECT_EQ(log.count(LogType::Warning, "IP geolocation is not configured"), 1);
        EXPECT_FALSE(keyInAnyLog());
    }
}

TEST_F(DeviceManagerTest, KeyComesFromTheEnvironmentVariableTheConfigurationNames) {
    // The setting holds the name of a variable, not the key itself.
    AppConfig::SetForTests("ipGeolocation.accessKeyEnv", "OSTREL_TEST_GEO_KEY");
    ::setenv("OSTREL_TEST_GEO_KEY", "feedfacefeedfacefeedfacefeedface", 1);
    EXPECT_EQ(DeviceManager::ConfiguredApiKey(), "feedfacefeedfacefeedfacefeedface");
    EXPECT_EQ(DeviceManager::ConfiguredApiUrl(), kCheckUrl);
    ::unsetenv("OSTREL_TEST_GEO_KEY");
    // The fixture's OSTREL_IPGEO_KEY is still set here, so an empty result shows that the key is
    // read at each call and that there is no falling back to another variable once the
    // configuration names one.
    EXPECT_EQ(DeviceManager::ConfiguredApiKey(), "");
}

} // namespace
