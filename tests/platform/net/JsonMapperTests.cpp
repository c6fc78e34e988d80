/*
 * Turns reply text into typed records and checks both the values and the error messages. FromJson
 * parses the text, the from_json overload of the record pulls members through Required or
 * Optional, and a nested record recurses through its own overload. A failure at any depth gives an
 * empty result and a message that carries the path of the member at fault. Most cases pass literal
 * text; the last one fetches a cut-off body over loopback HTTP and has to let the client finish
 * and drain the main thread before it reads the task.
 */
#include "platform/core/MainThread.h"
#include "platform/net/HttpClient.h"
#include "platform/net/JsonMapper.h"
#include "platform/net/LoopbackServer.h"

#include <gtest/gtest.h>

using namespace Ostrel::Platform;
using namespace std::chrono_literals;

// Records as the game declares them.
namespace {

struct Timestamp {
    std::int64_t _seconds = 0;
    std::int32_t _nanoseconds = 0;
};
struct ServerTimeData {
    Timestamp timestamp;
};
// The overloads live in the same unnamed namespace as their records, because nlohmann finds
// from_json by argument-dependent lookup.
void from_json(const nlohmann::json& j, Timestamp& t) {
    JsonMapper::Required(j, "_seconds", t._seconds);
    // Optional forgives absence, not a bad value: a present _nanoseconds that does not fit 32 bits
    // still fails the whole record.
    JsonMapper::Optional(j, "_nanoseconds", t._nanoseconds);
}
void from_json(const nlohmann::json& j, ServerTimeData& d) { JsonMapper::Required(j, "timestamp", d.timestamp); }

struct TimeZone {
    std::string id;
};
struct Security {
    bool is_proxy = false;
    std::string threat_level;
};
struct IPInfo {
    std::string ip;
    std::string country_name;
    std::string region_name;
    TimeZone time_zone;
    Security security;
};
void from_json(const nlohmann::json& j, TimeZone& t) { JsonMapper::Required(j, "id", t.id); }
void from_json(const nlohmann::json& j, Security& s) {
    JsonMapper::Required(j, "is_proxy", s.is_proxy);
    JsonMapper::Required(j, "threat_level", s.threat_level);
}
void from_json(const nlohmann::json& j, IPInfo& i) {
    JsonMapper::Required(j, "ip", i.ip);
    JsonMapper::Required(j, "country_name", i.country_name);
    JsonMapper::Required(j, "region_name", i.region_name);
    JsonMapper::Required(j, "time_zone", i.time_zone);
    JsonMapper::Required(j, "security", i.security);
}

struct Catalogue {
    std::vector<std::string> ids;
    // Stays empty when the reply has no "note", so absent and empty text remain distinguishable.
    std::optional<std::string> note;
    std::map<std::string, int> counts;
};
void from_json(const nlohmann::json& j, Catalogue& c) {
    JsonMapper::Required(j, "ids", c.ids);
    JsonMapper::Optional(j, "note", c.note);
    JsonMapper::Optional(j, "counts", c.counts);
}

} // namespace

TEST(JsonMapper, AWellFormedReplyFillsTheWholeRecordAndIgnoresExtraMembers) {
    // Starts with old text so that the emptiness check below proves a successful parse clears the
    // message.
    std::string error = "stale";
    auto time = JsonMapper::FromJson<ServerTimeData>(
        R"({"timestamp":{"_seconds":1700000000,"_nanoseconds":123},"extra":[1,2]})", &error);
    ASSERT_TRUE(time) << error;
    EXPECT_EQ(time->timestamp._seconds, 1700000000);
    EXPECT_EQ(time->timestamp._nanoseconds, 123);
    EXPECT_TRUE(error.empty());

    auto info = JsonMapper::FromJson<IPInfo>(R"({
      "ip": "203.0.113.7", "type": "ipv4", "country_name": "Türkiye", "region_name": "Istanbul",
      "time_zone": { "id": "Europe/Istanbul", "gmt_offset": 10800 },
      "security": { "is_proxy": false, "proxy_type": null, "threat_level": "low" }
    })", &error);
    ASSERT_TRUE(info) << error;
    // Matches only if the UTF-8 bytes of the name come through the parser unchanged.
    EXPECT_EQ(info->country_name, "Türkiye");
    EXPECT_EQ(info->time_zone.id, "Europe/Istanbul");
    EXPECT_FALSE(info->security.is_proxy);
    EXPECT_EQ(info->security.threat_level, "low");
}

TEST(JsonMapper, MalformedOrUnexpectedRepliesAreAnErrorNamingWhatIsWrong) {
    // One bad reply and a fragment its message must contain. Matching a fragment leaves the parser
    // free to add detail such as a position.
    struct Row {
        std::string text;
        std::string errorMentions;
    };
    // The rows run from text that does not parse, through a wrong top-level kind, to members that
    // are missing, of the wrong type or out of range. The 100000 open brackets check that deep
    // nesting ends as an error and not as an exhausted stack. 18446744073709551615 is 2^64-1,
    // beyond a signed 64-bit integer, and 4294967296 is 2^32, which would become 0 if it were
    // narrowed to 32 bits unchecked.
    const Row rows[] = {
        {"", "malformed JSON"},
        {"{", "malformed JSON"},
        {"<html>502 Bad Gateway</html>", "malformed JSON"},
        {R"({"timestamp":{"_seconds":1}} trailing)", "malformed JSON"},
        {std::string(100000, '['), "malformed JSON"},
        {"[]", "expected an object"},
        {"null", "expected an object"},
        {"{}", "timestamp: missing"},
        {R"({"timestamp":null})", "timestamp: expected an object"},
        {R"({"timestamp":{}})", "timestamp._seconds: missing"},
        {R"({"timestamp":{"_seconds":"1700000000"}})", "timestamp._seconds: expected a whole number"},
        {R"({"timestamp":{"_seconds":1.5}})", "timestamp._seconds: expected a whole number"},
        {R"({"timestamp":{"_seconds":1e300}})", "timestamp._seconds"},
        {R"({"timestamp":{"_seconds":18446744073709551615}})", "out of range"},
        {R"({"timestamp":{"_seconds":1,"_nanoseconds":4294967296}})", "timestamp._nanoseconds: number out of range"},
        {R"({"timestamp":{"_seconds":true}})", "timestamp._seconds"},
    };
    for (const auto& row : rows) {
        std::string error;
        auto record = JsonMapper::FromJson<ServerTimeData>(row.text, &error);
        // Only the first 80 characters are printed, which keeps the row of brackets from flooding
        // the output.
        EXPECT_FALSE(record) << row.text.substr(0, 80);
        EXPECT_NE(error.find(row.errorMentions), std::string::npos) << row.text.substr(0, 80) << " -> " << error;
    }
}

TEST(JsonMapper, AReplyMissingOneNestedMemberGivesNoRecordAtAll) {
    std::string error;
    // Only is_proxy is wrong here, text where a boolean belongs. The members before it are valid
    // and read first, so this shows that a late failure discards them too and no half-filled
    // record gets out.
    auto info = JsonMapper::FromJson<IPInfo>(
        R"({"ip":"203.0.113.7","country_name":"Türkiye","region_name":"Istanbul",
            "time_zone":{"id":"Europe/Istanbul"},"security":{"is_proxy":"no","threat_level":"low"}})",
        &error);
    EXPECT_FALSE(info);
    EXPECT_NE(error.find("security.is_proxy: expected true or false"), std::string::npos) << error;
}

TEST(JsonMapper, ListsOptionalsAndMapsAreCheckedElementByElement) {
    std::string error;
    auto good = JsonMapper::FromJson<Catalogue>(R"({"ids":["a","b"],"counts":{"x":1}})", &error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->ids, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(good->note);
    EXPECT_EQ(good->counts.at("x"), 1);

    // Element paths use a zero-based index for lists and the key for maps: the 2 in ["a",2] is
    // ids[1], and the "1" under x is counts.x. The error string is reused, but each check looks
    // for a different path, so a message left from the previous call would not pass.
    EXPECT_FALSE(JsonMapper::FromJson<Catalogue>(R"({"ids":["a",2]})", &error));
    EXPECT_NE(error.find("ids[1]: expected text"), std::string::npos) << error;
    EXPECT_FALSE(JsonMapper::FromJson<Catalogue>(R"({"ids":[],"counts":{"x":"1"}})", &error));
    EXPECT_NE(error.find("counts.x: expected a whole number"), std::string::npos) << error;
    EXPECT_FALSE(JsonMapper::FromJson<Catalogue>(R"({"ids":[],"note":5})", &error));
    EXPECT_NE(error.find("note: expected text"), std::string::npos) << error;
}

TEST(JsonMapper, AMalformedReplyFromTheServerBecomesAnErrorResult) {
    Ostrel::Testing::LoopbackServer server;
    // The body stops inside the number with both objects still open, as a cut-off transfer would
    // leave it, yet HTTP sees a complete response.
    server.server.Get("/getServerTime", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"timestamp":{"_seconds":17000)", "application/json");
    });
    MainThread::Clear();
    auto task = HttpClient::Get(server.url("/getServerTime"));
    // Both waits come before the task is read: first the client goes idle, then the work queued
    // for the main thread runs here.
    ASSERT_TRUE(HttpClient::WaitUntilIdle(10s));
    MainThread::Drain();
    ASSERT_TRUE(task.IsSucceeded());
    ASSERT_TRUE(task.Result().ok());   // the transfer itself went well

    std::string error;
    auto time = JsonMapper::FromJson<ServerTimeData>(task.Result().body, &error);
    EXPECT_FALSE(time);
    EXPECT_NE(error.find("malformed JSON"), std::string::npos) << error;
}
