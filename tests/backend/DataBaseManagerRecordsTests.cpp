// The analytics records of the data layer in the embedded store: the play
// record's entry and finish writes and which finish letters may rewrite it,
// the end of an attempt with its scene, spendings, the session record with
// its open date, error records (repeat limit, secrets) and failed writes.

#include "BackendTest.h"

#include "backend/DataBaseManager.h"
#include "backend/TimeManager.h"
#include "backend/UserManager.h"
#include "pieces/SmartDrop.h"
#include "platform/core/SceneManager.h"
#include "progression/LevelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

using Ostrel::Platform::DocumentSnapshot;
using Ostrel::Platform::DocumentWrite;
using Ostrel::Platform::FieldArray;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::LogType;
using Ostrel::Platform::SceneManager;
using Ostrel::Platform::StoreCaller;
using Ostrel::Platform::WriteKind;
using Ostrel::Testing::BackendTest;
using Ostrel::Testing::ScriptedStore;
using Ostrel::Testing::StartRig;

namespace {

const std::regex kGuid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");

const std::vector<std::string> kEntryFields = {
    "userID", "lvl",    "date", "bbb",  "bb",  "br", "brkn", "sID", "status", "jhc", "jhr",
    "jvr",    "jslidec", "jsc", "movec", "lenght", "task", "exM", "pc", "mtv",  "Spendings"};
const std::vector<std::string> kFinishFields = {"status", "jhc",  "jhr", "jvr", "jslidec", "jsc",           "movec",
                                                "lenght", "task", "brkn", "exM", "pc",      "difficultyScores"};
const std::vector<std::string> kSessionFields = {"userID", "od", "gc", "ig", "sl", "ssl", "Spendings"};

// The values a board passes with a finish letter.
struct Finish {
    std::string status;
    int endTime = 0;
    int hammer = 0, hor = 0, ver = 0, slide = 0, shuffle = 0;
    int moves = 0;
    std::string missions = "S";
    int pauses = 0;
    int extraMoves = 0;
};

class RecordsTest : public BackendTest {
protected:
    RecordsTest() {
        TimeManager::OnServerTime.attach(this, [this] { return clock; });
        Ostrel::User::UserManager::OnGetMotivation.attach(this, [] { return 7; });
        SmartDrop::OnGetDifficultyScoresArray.attach(this, [] { return std::vector<std::string>{"0.5", "0.75"}; });
        Ostrel::Level::LevelManager::onSetLevelCount.attach(this, [] { return 11; });
        SceneManager::RegisterScene("GameScene", [] {});

        uid = signIn();
        rig = buildStartRig();
        EXPECT_TRUE(until([&] { return !rig.probe->records.empty(); })) << "the start step never finished";
        data = rig.data.get();
        // In the game the sign-in object keeps itself across scene loads.
        Ostrel::Platform::Object::DontDestroyOnLoad(rig.signIn->gameObject());
    }
    ~RecordsTest() override {
        TimeManager::OnServerTime.detachAll(this);
        Ostrel::User::UserManager::OnGetMotivation.detachAll(this);
        SmartDrop::OnGetDifficultyScoresArray.detachAll(this);
        Ostrel::Level::LevelManager::onSetLevelCount.detachAll(this);
    }

    // ---- Raising what the board, the menu and the shop raise ------------------
    std::string enter(int level = 7, int bigBomb = 0, int bomb = 1, int rocket = 0, int moves = 25) {
        DataBaseManager::onDBUpdateUserEnterBoard.raise(level, 123, bigBomb, bomb, rocket, moves);
        frames(2);
        return data->gamePath;
    }
    void finish(const Finish& f) {
        DataBaseManager::onDBUpdateUserFinishedBoard.raise(f.status, f.endTime, f.hammer, f.hor, f.ver, f.slide,
                                                           f.shuffle, f.moves, f.missions, f.pauses, f.extraMoves);
        frames(2);
    }
    // The server time's first fetch of the run, answering the test's clock.
    void fetchClock() { TimeManager::OnServerTimeFetched.raise(clock); }
    std::string openSession(int lives = 4) {
        DataBaseManager::onDBUserStartSession.raise(lives);
        frames(2);
        return data->sessionsPath;
    }
    // A retry, a restart or the way to the menu: the attempt's scene goes.
    void loadScene() {
        SceneManager::LoadScene("GameScene");
        frames(2);
    }

    // ---- Reading the store ------------------------------------------------------
    FieldMap record(const std::string& path) { return peek(path).ToDictionary(); }
    std::vector<DocumentSnapshot> errorRecords() {
        auto query = sqlite->Query(StoreCaller::Operator(), "errors");
        EXPECT_TRUE(sqlite->WaitForIdle(kBound));
        Ostrel::Platform::MainThread::Drain();
        EXPECT_TRUE(query.IsSucceeded()) << query.Error();
        return query.Result().Documents();
    }
    // The fields written to `path`, one entry per write, "userID" left out
    // where it rides along with another field.
    std::vector<std::string> writtenFields(const std::string& path, std::size_t from = 0) {
        std::vector<std::string> names;
        const auto& writes = store->writes();
        for (std::size_t i = from; i < writes.size(); ++i) {
            const DocumentWrite& w = writes[i];
            if (w.path != path) continue;
            EXPECT_EQ(w.kind, WriteKind::Merge) << path;
            EXPECT_EQ(w.fields.count("userID"), 1u) << "a write without the owner's id: " << path;
            for (const auto& [name, value] : w.fields) {
                if (name != "userID" || w.fields.size() == 1) names.push_back(name);
            }
        }
        return names;
    }
    std::size_t writesTo(const std::string& prefix) {
        std::size_t n = 0;
        for (const DocumentWrite& w : store->writes()) n += w.path.starts_with(prefix) ? 1 : 0;
        return n;
    }

    std::int64_t clock = 1'766'000'000;
    std::string uid;
    StartRig rig;
    DataBaseManager* data = nullptr;
};

// ===== Play records =====

TEST_F(RecordsTest, entry_opens_a_fresh_record_with_its_21_fields_in_order_and_typed) {
    const std::string session = openSession();
    const std::size_t before = store->writes().size();
    const std::string id = enter(7, 0, 1, 0, 25);

    EXPECT_TRUE(std::regex_match(id, kGuid)) << id;
    EXPECT_EQ(DataBaseManager::OnGetGameID.raise(), id);
    EXPECT_EQ(data->CurrentGameStatus(), "G");
    EXPECT_EQ(writtenFields("games/" + id, before), kEntryFields);

    const FieldMap expected = {
        {"userID", uid},  {"lvl", 7},     {"date", clock}, {"bbb", 0},     {"bb", 1},      {"br", 0},
        {"brkn", 1},      {"sID", session}, {"status", "G"}, {"jhc", 0},    {"jhr", 0},     {"jvr", 0},
        {"jslidec", 0},   {"jsc", 0},     {"movec", 25},   {"lenght", 0},  {"task", "G"},  {"exM", 0},
        {"pc", 0},        {"mtv", 7},     {"Spendings", FieldArray{}}};
    EXPECT_EQ(record("games/" + id), expected) << "the date argument (123) must not be stored";

    // The same level again: a second record; the first keeps what it had.
    clock += 60;
    const std::string second = enter(7, 1, 0, 0, 30);
    EXPECT_NE(second, id);
    EXPECT_EQ(record("games/" + id), expected);
    EXPECT_EQ(record("games/" + second).at("bbb"), FieldValue(1));
    EXPECT_EQ(record("games/" + second).at("date"), FieldValue(clock));
}

TEST_F(RecordsTest, finish_rewrites_its_13_fields_in_order_and_the_game_id_goes_back_to_NA) {
    const std::string id = enter();
    const std::size_t before = store->writes().size();
    finish({"F", 42, 1, 2, 3, 4, 5, 0, "(0,4)-(2,1)", 2, 1});

    EXPECT_EQ(writtenFields("games/" + id, before), kFinishFields);
    EXPECT_EQ(data->gamePath, "NA");
    EXPECT_EQ(DataBaseManager::OnGetGameID.raise(), "NA");
    const FieldMap stored = record("games/" + id);
    const FieldMap finished = {{"status", "F"},        {"jhc", 1},    {"jhr", 2},  {"jvr", 3}, {"jslidec", 4},
                               {"jsc", 5},             {"movec", 0},  {"lenght", 42},
                               {"task", "(0,4)-(2,1)"}, {"brkn", 0},   {"exM", 1},  {"pc", 2},
                               {"difficultyScores", FieldValue(std::vector<std::string>{"0.5", "0.75"})}};
    for (const auto& [name, value] : finished) EXPECT_EQ(stored.at(name), value) << name;
    // What only the entry writes stays.
    EXPECT_EQ(stored.at("lvl"), FieldValue(7));
    EXPECT_EQ(stored.at("userID"), FieldValue(uid));
    EXPECT_EQ(stored.size(), kEntryFields.size() + 1);
}

TEST_F(RecordsTest, finish_letters_rewrite_a_record_only_as_the_attempt_allows) {
    // Each finish carries its position as its length, so the stored length
    // tells which letter wrote last.
    struct Case {
        std::vector<std::string> letters;
        std::string status;
        int writtenBy;
    };
    const std::vector<Case> cases = {
        {{"S", "P"}, "S", 0},      {{"S", "Q"}, "S", 0},      {{"S", "M"}, "S", 0},
        {{"S", "R"}, "S", 0},      {{"S", "F"}, "S", 0},      {{"F", "P"}, "F", 0},
        {{"F", "Q"}, "F", 0},      {{"F", "M"}, "M", 1},      {{"F", "R"}, "R", 1},
        {{"F", "F"}, "F", 1},      {{"F", "S"}, "S", 1},      {{"F", "P", "M"}, "M", 2},
        {{"F", "Q", "F"}, "F", 2}, {{"P", "P", "S"}, "S", 2}, {{"P", "F", "Q"}, "F", 1},
        {{"Q"}, "Q", 0},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const auto& l : c.letters) trace += l;
        SCOPED_TRACE(trace);
        const std::string id = enter();
        for (std::size_t i = 0; i < c.letters.size(); ++i) {
            finish({c.letters[i], static_cast<int>(i) + 100});
        }
        const FieldMap stored = record("games/" + id);
        EXPECT_EQ(stored.at("status"), FieldValue(c.status));
        EXPECT_EQ(stored.at("lenght"), FieldValue(c.writtenBy + 100));
        EXPECT_EQ(stored.at("brkn"), FieldValue(0));
        EXPECT_EQ(data->gamePath, "NA");
    }
}

TEST_F(RecordsTest, a_finish_with_no_record_opened_in_the_run_writes_nothing) {
    for (const char* letter : {"P", "Q", "R", "M", "F", "S"}) finish({letter});
    DataBaseManager::OnDBAddSpendingToGames.raise("Hammer 3");
    frames(2);
    EXPECT_EQ(writesTo("games/"), 0u);
    EXPECT_EQ(data->gamePath, "NA");
    EXPECT_EQ(data->CurrentGameStatus(), "");
}

TEST_F(RecordsTest, once_the_attempts_scene_is_gone_no_letter_or_spending_reaches_its_record) {
    // A loss, then a retry (the scene loads again): the next attempt's early
    // restart, leave or pause comes before its own entry.
    for (const char* letter : {"R", "M", "P", "Q", "F", "S"}) {
        SCOPED_TRACE(letter);
        const std::string id = enter();
        finish({"F", 11});
        loadScene();
        const std::size_t before = store->writes().size();
        finish({letter, 99});
        DataBaseManager::OnDBAddSpendingToGames.raise("Hammer 3");
        frames(2);
        EXPECT_EQ(writtenFields("games/" + id, before), std::vector<std::string>{});
        EXPECT_EQ(record("games/" + id).at("status"), FieldValue("F"));
        EXPECT_EQ(record("games/" + id).at("lenght"), FieldValue(11));
    }

    // An attempt left with no letter at all: its id is no longer current,
    // and an error logged now carries no game.
    fetchClock();
    const std::string id = enter();
    EXPECT_EQ(data->gamePath, id);
    loadScene();
    finish({"P", 5});
    EXPECT_EQ(record("games/" + id).at("status"), FieldValue("G"));
    EXPECT_EQ(data->gamePath, "NA");
    DataBaseManager::onDBSendErrorLog.raise("Error: after the reload\nStackTrace: ", 0);
    frames(2);
    const auto errors = errorRecords();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToDictionary().at("gameID"), FieldValue("NA"));

    // The next attempt's own entry takes letters again.
    const std::string next = enter();
    finish({"R", 3});
    EXPECT_EQ(record("games/" + next).at("status"), FieldValue("R"));
}

// ===== Spendings =====

TEST_F(RecordsTest, spendings_are_appended_to_the_running_record_and_the_session_once_each) {
    const std::string session = openSession();
    const std::string game = enter();
    DataBaseManager::OnDBAddSpendingToGames.raise("Hammer 12");
    DataBaseManager::OnDBAddSpendingToGames.raise("Hammer 12"); // the same second: stored once
    DataBaseManager::OnDBAddSpendingToSession.raise("BuyLife");
    frames(2);
    clock += 1;
    DataBaseManager::OnDBAddSpendingToGames.raise("Hammer 12");
    DataBaseManager::OnDBAddSpendingToSession.raise("BuyLife");
    DataBaseManager::OnDBAddSpendingToSession.raise("BuyLife");
    frames(2);

    const std::string t0 = std::to_string(clock - 1), t1 = std::to_string(clock);
    EXPECT_EQ(record("games/" + game).at("Spendings"),
              FieldValue(std::vector<std::string>{t0 + "--Hammer 12", t1 + "--Hammer 12"}));
    // The level count plus one sits between the time and the text.
    EXPECT_EQ(record("sessions/" + session).at("Spendings"),
              FieldValue(std::vector<std::string>{t0 + "-12-BuyLife", t1 + "-12-BuyLife"}));

    // After the finish the record still takes the attempt's spendings.
    finish({"F", 1});
    DataBaseManager::OnDBAddSpendingToGames.raise("Shuffle 0");
    frames(2);
    EXPECT_EQ(record("games/" + game).at("Spendings").AsArray().size(), 3u);
}

TEST_F(RecordsTest, spendings_before_their_record_exists_are_not_written) {
    DataBaseManager::OnDBAddSpendingToSession.raise("BuyLife");
    DataBaseManager::OnDBAddSpendingToGames.raise("Hammer 1");
    frames(2);
    EXPECT_EQ(writesTo("sessions/"), 0u);
    EXPECT_EQ(writesTo("games/"), 0u);
}

// ===== Sessions =====

TEST_F(RecordsTest, a_session_opens_counts_games_and_closes_and_reopens_in_one_document) {
    TimeManager::OnServerTimeFetched.raise(clock);
    // Nothing before the session exists.
    DataBaseManager::onDBUpdateSessionGameCount.raise(1);
    DataBaseManager::onDBUserFinishedSession.raise(5, 0, 3);
    frames(2);
    EXPECT_EQ(writesTo("sessions/"), 0u);

    const std::size_t before = store->writes().size();
    const std::string id = openSession(4);
    EXPECT_TRUE(std::regex_match(id, kGuid)) << id;
    EXPECT_EQ(DataBaseManager::OnGetSessionsID.raise(), id);
    EXPECT_EQ(writtenFields("sessions/" + id, before), kSessionFields);
    EXPECT_EQ(record("sessions/" + id), (FieldMap{{"userID", uid},
                                                  {"od", clock},
                                                  {"gc", 0},
                                                  {"ig", 1},
                                                  {"sl", 0},
                                                  {"ssl", 4},
                                                  {"Spendings", FieldArray{}}}));

    // The count is the menu's, not summed here.
    DataBaseManager::onDBUpdateSessionGameCount.raise(3);
    DataBaseManager::onDBUpdateSessionGameCount.raise(2);
    frames(2);
    EXPECT_EQ(record("sessions/" + id).at("gc"), FieldValue(2));

    // Pause: length, flag 0, the time and the lives, in this order.
    clock += 125;
    std::size_t mark = store->writes().size();
    DataBaseManager::onDBUserFinishedSession.raise(125, 0, 2);
    frames(2);
    EXPECT_EQ(writtenFields("sessions/" + id, mark), (std::vector<std::string>{"sl", "ig", "fd", "sel"}));
    FieldMap stored = record("sessions/" + id);
    EXPECT_EQ(stored.at("sl"), FieldValue(125));
    EXPECT_EQ(stored.at("ig"), FieldValue(0));
    EXPECT_EQ(stored.at("fd"), FieldValue(clock));
    EXPECT_EQ(stored.at("sel"), FieldValue(2));

    // Resume: the same document.
    clock += 30;
    DataBaseManager::onDBUserFinishedSession.raise(0, 1, 5);
    frames(2);
    stored = record("sessions/" + id);
    EXPECT_EQ(stored.at("sl"), FieldValue(0));
    EXPECT_EQ(stored.at("ig"), FieldValue(1));
    EXPECT_EQ(stored.at("fd"), FieldValue(clock));
    EXPECT_EQ(stored.at("sel"), FieldValue(5));
    EXPECT_EQ(stored.at("od"), FieldValue(clock - 155));
    EXPECT_EQ(data->sessionsPath, id);

    // A play record names its session.
    const std::string game = enter();
    EXPECT_EQ(record("games/" + game).at("sID"), FieldValue(id));
}

TEST_F(RecordsTest, a_session_opened_before_the_clock_is_fetched_dates_itself_from_the_fetch) {
    // The clock still answers the stored last-seen time of an earlier run.
    clock = 1'700'000'000;
    const std::size_t before = store->writes().size();
    const std::string id = openSession();
    seconds(3.0);
    const std::vector<std::string> early = writtenFields("sessions/" + id, before);
    EXPECT_EQ(std::count(early.begin(), early.end(), "od"), 0) << "a stale open date was written";

    // The fetch answers 3 s after the session opened.
    TimeManager::OnServerTimeFetched.raise(1'766'000'100);
    frames(2);
    EXPECT_EQ(record("sessions/" + id).at("od"), FieldValue(std::int64_t{1'766'000'097}));

    // A later fetch (a resume) leaves the open date alone.
    TimeManager::OnServerTimeFetched.raise(1'766'009'000);
    frames(2);
    EXPECT_EQ(record("sessions/" + id).at("od"), FieldValue(std::int64_t{1'766'000'097}));
}

TEST_F(RecordsTest, a_session_opened_after_the_fetch_counts_on_from_it_before_the_first_tick) {
    clock = 1'700'000'000; // the tick has not moved the clock yet
    TimeManager::OnServerTimeFetched.raise(1'766'000'100);
    seconds(2.5);
    const std::string id = openSession();
    EXPECT_EQ(record("sessions/" + id).at("od"), FieldValue(std::int64_t{1'766'000'102}));
}

// ===== Error records =====

TEST_F(RecordsTest, an_error_record_holds_its_five_fields_and_the_game_it_happened_in) {
    const std::string session = openSession();
    fetchClock();
    const std::int64_t fetched = clock;
    const double fetchedAt = Ostrel::Platform::Time::realtimeSinceStartupAsDouble();
    struct Step {
        const char* when;
        std::function<void()> before;
        std::function<std::string()> gameId;
    };
    std::string game;
    const std::vector<Step> steps = {
        {"before the first level", [] {}, [] { return std::string("NA"); }},
        {"during a level", [&] { game = enter(); }, [&] { return game; }},
        {"after the finish", [&] { finish({"S", 30}); }, [] { return std::string("NA"); }},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.when);
        step.before();
        seconds(7.0);
        const std::size_t before = store->writes().size();
        // Counted on from the fetch, whatever the clock's tick says.
        clock = 1;
        const std::int64_t date =
            fetched + static_cast<std::int64_t>(Ostrel::Platform::Time::realtimeSinceStartupAsDouble() - fetchedAt);
        const std::string report = "Error: failure " + std::to_string(++n) + "\nStackTrace: Board.cpp:12";
        DataBaseManager::onDBSendErrorLog.raise(report, 42);
        frames(2);
        ASSERT_EQ(store->writes().size(), before + 1);
        const DocumentWrite& w = store->writes().back();
        EXPECT_TRUE(w.path.starts_with("errors/"));
        EXPECT_EQ(w.kind, WriteKind::Set) << "written whole, at once";
        EXPECT_TRUE(std::regex_match(w.path.substr(7), kGuid)) << w.path;
        EXPECT_EQ(record(w.path), (FieldMap{{"errorReport", report},
                                            {"userID", uid},
                                            {"date", date},
                                            {"gameID", step.gameId()},
                                            {"sID", session}}));
    }
    EXPECT_EQ(log.count(LogType::Info, "Error logged successfully."), 3);
}

TEST_F(RecordsTest, the_same_error_is_recorded_at_most_once_a_minute) {
    fetchClock();
    driver.setFrameSeconds(0.5);
    const std::string a = "Error: Failed to subtract coins\nStackTrace: UserManager.cpp:300";
    const std::string b = "Error: No level data found for level ID: 00009\nStackTrace: ";
    for (int i = 0; i < 5; ++i) DataBaseManager::onDBSendErrorLog.raise(a, 0);
    DataBaseManager::onDBSendErrorLog.raise(b, 0);
    frames(2);
    EXPECT_EQ(errorRecords().size(), 2u);

    seconds(50.0);
    DataBaseManager::onDBSendErrorLog.raise(a, 0);
    frames(2);
    EXPECT_EQ(errorRecords().size(), 2u) << "still within the minute";

    seconds(10.0);
    DataBaseManager::onDBSendErrorLog.raise(a, 0);
    DataBaseManager::onDBSendErrorLog.raise(a, 0);
    frames(2);
    EXPECT_EQ(errorRecords().size(), 3u) << "a minute on, once more";
}

TEST_F(RecordsTest, secrets_are_taken_out_of_error_texts) {
    struct Case {
        const char* text;
        const char* stripped;
    };
    const std::vector<Case> cases = {
        {"IP Info request error at https://api.geo.example/v1/check?access_key=ab12cd&fields=all",
         "IP Info request error at https://api.geo.example/v1/check"},
        {"GET http://user:pa55@host.example:8080/a/b?x=1#frag failed",
         "GET http://host.example:8080/a/b failed"},
        {"see \"https://h.example/p?k=v\" and https://h.example/q#t.",
         "see \"https://h.example/p\" and https://h.example/q"},
        {"request with apiKey=XYZ987&mode=2 refused", "request with apiKey=[hidden]&mode=2 refused"},
        {"token=abc, password=hunter2; secret_value=s", "token=[hidden], password=[hidden]; secret_value=[hidden]"},
        {"Authorization: Bearer eyJhbGciOi.payload.sig rejected", "Authorization: Bearer [hidden] rejected"},
        {"Failed to update coin: permission-denied: users/u1 (level=3)",
         "Failed to update coin: permission-denied: users/u1 (level=3)"},
        {"Error: plain text with no address\nStackTrace: a.cpp:1",
         "Error: plain text with no address\nStackTrace: a.cpp:1"},
        {"https://host.example", "https://host.example"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DataBaseManager::StripSecrets(c.text), c.stripped) << c.text;

    // And in the store.
    fetchClock();
    DataBaseManager::onDBSendErrorLog.raise(
        "Error: IP Info request error: https://api.geo.example/check?key=SECRET123\nStackTrace: ", 0);
    frames(2);
    const auto errors = errorRecords();
    ASSERT_EQ(errors.size(), 1u);
    const std::string stored = errors[0].ToDictionary().at("errorReport").AsText();
    EXPECT_EQ(stored.find("SECRET123"), std::string::npos) << stored;
    EXPECT_NE(stored.find("https://api.geo.example/check"), std::string::npos) << stored;
}

// ===== Failed writes =====

TEST_F(RecordsTest, a_failed_field_write_is_logged_and_the_later_writes_still_land) {
    store->fail(ScriptedStore::Kind::Write, "games/", "unavailable: the store is down");
    const std::string id = enter();
    EXPECT_EQ(log.count(LogType::Error, "Failed to update "), static_cast<int>(kEntryFields.size()));
    EXPECT_EQ(log.count(LogType::Error, "Failed to update movec: unavailable: the store is down"), 1);
    EXPECT_FALSE(peek("games/" + id).Exists());

    // The store is back: the finish still makes a record that is the player's.
    store->clear();
    finish({"F", 20, 0, 0, 0, 0, 0, 0, "(1,2)", 0, 0});
    const FieldMap stored = record("games/" + id);
    EXPECT_EQ(stored.at("userID"), FieldValue(uid));
    EXPECT_EQ(stored.at("status"), FieldValue("F"));
    EXPECT_EQ(stored.at("task"), FieldValue("(1,2)"));

    // A session whose first write is lost keeps the rest.
    store->fail(ScriptedStore::Kind::Write, "sessions/");
    TimeManager::OnServerTimeFetched.raise(clock);
    const std::string session = openSession();
    store->clear();
    DataBaseManager::onDBUserFinishedSession.raise(60, 0, 3);
    frames(2);
    EXPECT_EQ(record("sessions/" + session),
              (FieldMap{{"userID", uid}, {"sl", 60}, {"ig", 0}, {"fd", clock}, {"sel", 3}}));
}

TEST_F(RecordsTest, failed_appends_and_error_records_are_logged_and_never_feed_themselves) {
    fetchClock();
    const std::string session = openSession();
    store->fail(ScriptedStore::Kind::Write, "sessions/", "unavailable: down");
    DataBaseManager::OnDBAddSpendingToSession.raise("BuyLife");
    frames(2);
    EXPECT_EQ(log.count(LogType::Error, "Failed to add spending: unavailable: down"), 1);
    store->clear();

    store->fail(ScriptedStore::Kind::Write, "errors/", "unavailable: down");
    DataBaseManager::onDBSendErrorLog.raise("Error: first\nStackTrace: ", 0);
    frames(2);
    EXPECT_EQ(log.count(LogType::Error, "Failed to log error: unavailable: down"), 1);
    EXPECT_EQ(log.count(LogType::Info, "Error logged successfully."), 0);

    // The capture hands that failure back: it is not written again.
    const std::size_t before = writesTo("errors/");
    DataBaseManager::onDBSendErrorLog.raise("Error: Failed to log error: unavailable: down\nStackTrace: ", 0);
    frames(2);
    EXPECT_EQ(writesTo("errors/"), before);

    // Other errors still go out once the store takes them.
    store->clear();
    DataBaseManager::onDBSendErrorLog.raise("Error: second\nStackTrace: ", 0);
    frames(2);
    EXPECT_EQ(errorRecords().size(), 1u);
}

// ===== Record ids =====

TEST(RecordIds, are_random_version_4_guids_in_lower_case) {
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        const std::string id = DataBaseManager::NewGuid();
        ASSERT_TRUE(std::regex_match(id, kGuid)) << id;
        EXPECT_EQ(id[14], '4') << id;
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 500u);
}

} // namespace
