// The app's lifecycle in the user record: the session opened at the first
// run, pause, resume and quit in and out of a level, the sign-in sheet's
// known pause (which must never outlast that sheet), and the capture of
// logged errors; then the same in the embedded store, with the error
// writer's repeat limit, its secret stripping and its own failures.

#include "backend/UserManager.h"

#include "backend/BackendTest.h"
#include "backend/DataBaseManager.h"
#include "backend/DeviceManager.h"
#include "backend/FieldWriteStub.h"
#include "backend/TimeManager.h"
#include "board/Board.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Time.h"
#include "platform/device/AppConfig.h"
#include "platform/device/AppLifecycle.h"
#include "support/CaseName.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <source_location>
#include <string>
#include <thread>
#include <vector>

using Ostrel::Platform::AppLifecycle;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Log;
using Ostrel::Platform::LogMessage;
using Ostrel::Platform::LogType;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::FieldWriteStub;
using Ostrel::User::UserManager;
using BoardEvents = Ostrel::Board::Board;

namespace {

// Everything the lifecycle raises, in one ordered list:
//   "open L"          session opened with L lives
//   "close S I L"     session written with length S, in-game flag I, lives L
//   "save"            life timer saved
//   "server"          server time requested anew
//   "level X"         the running level told to record X
//   "error <text>"    error record requested
class Journal {
public:
    std::vector<std::string> entries;
    // The device dates passed with the error records.
    std::vector<std::int64_t> dates;
    // What the life keeper answers.
    int lives = 4;

    Journal() {
        DataBaseManager::onDBUserStartSession.attach(this, [this](int l) { add("open " + std::to_string(l)); });
        DataBaseManager::onDBUserFinishedSession.attach(this, [this](int s, int i, int l) {
            add("close " + std::to_string(s) + " " + std::to_string(i) + " " + std::to_string(l));
        });
        DataBaseManager::onDBSendErrorLog.attach(this, [this](std::string text, std::int64_t date) {
            add("error " + text);
            dates.push_back(date);
        });
        TimeManager::onSaveTimeLife.attach(this, [this] { add("save"); });
        TimeManager::onGetServerTime.attach(this, [this] { add("server"); });
        TimeManager::onCurrentLife.attach(this, [this] { return lives; });
    }
    ~Journal() {
        DataBaseManager::onDBUserStartSession.detachAll(this);
        DataBaseManager::onDBUserFinishedSession.detachAll(this);
        DataBaseManager::onDBSendErrorLog.detachAll(this);
        TimeManager::onSaveTimeLife.detachAll(this);
        TimeManager::onGetServerTime.detachAll(this);
        TimeManager::onCurrentLife.detachAll(this);
        leaveLevel();
    }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // A loaded level listens for the letter; the menu scene has no listener.
    void enterLevel() {
        BoardEvents::onWriteFinishedDataBase.attach(&level_, [this](std::string s) { add("level " + s); });
    }
    void leaveLevel() { BoardEvents::onWriteFinishedDataBase.detachAll(&level_); }

    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(entries);
        return out;
    }

private:
    void add(std::string entry) { entries.push_back(std::move(entry)); }
    int level_ = 0;
};

class SessionTest : public EngineTest {
protected:
    SessionTest() { AppLifecycle::ResetForTests(); }
    ~SessionTest() override { AppLifecycle::ResetForTests(); }

    // An existing player's manager past its first run (2 frames, 1/30 s).
    UserManager* make() {
        GameObject* go = GameObject::Create("UserManager");
        UserManager* user = go->AddComponent<UserManager>();
        DataBaseManager::OnDataLoaded.raise(FieldMap{{"general/gs", ""},
                                                     {"general/coin", 100},
                                                     {"general/star", 1},
                                                     {"general/motivation", 50},
                                                     {"general/upn", "Ada"},
                                                     {"general/upp", ""},
                                                     {"general/creatin_date", std::int64_t{1'700'000'000}},
                                                     {"general/pl", "Android"}});
        driver.advance(2);
        return user;
    }

    FieldWriteStub writes;
    Journal journal;
};

// ===== Session and lifecycle =====

TEST_F(SessionTest, FirstRunOpensTheSessionOnceWithTheLivesAtHand) {
    journal.lives = 3;
    UserManager* user = make();
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"open 3"}));
    // The start's motivation rule runs with the opening: 50 - 5.
    EXPECT_EQ(user->motivation, 45);

    // Neither later frames nor a pause and resume open another session.
    driver.advance(10);
    AppLifecycle::RaisePause(true);
    AppLifecycle::RaisePause(false);
    for (const std::string& entry : journal.take()) EXPECT_NE(entry.rfind("open", 0), 0u) << entry;
}

// A run as a table: each step and what it sends, in order. The manager has
// run 2 frames (1/30 s) before the first step; lengths are whole seconds
// since the app started.
struct Step {
    enum Kind { Pause, Resume, Quit, Wait, EnterLevel, LeaveLevel, Lives, Mark } kind;
    double value = 0; // seconds for Wait, the count for Lives, 1 or 0 for Mark
    std::vector<std::string> expected = {};
};
using S = Step;

struct LifecycleCase {
    const char* id;
    std::vector<Step> steps;
};

// The id, then the steps: "PauseInTheMenuHasNoLevelRecord: Wait 12, Pause".
void PrintTo(const LifecycleCase& c, std::ostream* out) {
    static const char* const kinds[] = {"Pause", "Resume", "Quit", "Wait", "EnterLevel", "LeaveLevel", "Lives", "Mark"};
    *out << c.id << ":";
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        *out << (i ? ", " : " ") << kinds[step.kind];
        if (step.kind == S::Wait || step.kind == S::Lives || step.kind == S::Mark) *out << " " << step.value;
    }
}

class LifecycleTest : public SessionTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleTest, EachStepSendsItsRecordsInOrder) {
    make();
    journal.take();
    const LifecycleCase& c = GetParam();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        switch (step.kind) {
        case S::Pause: AppLifecycle::RaisePause(true); break;
        case S::Resume: AppLifecycle::RaisePause(false); break;
        case S::Quit: AppLifecycle::RaiseQuit(); break;
        case S::Wait: driver.advanceSeconds(step.value); break;
        case S::EnterLevel: journal.enterLevel(); break;
        case S::LeaveLevel: journal.leaveLevel(); break;
        case S::Lives: journal.lives = static_cast<int>(step.value); break;
        case S::Mark: UserManager::onIsKnownPause.raise(step.value != 0); break;
        }
        EXPECT_EQ(journal.take(), step.expected) << "step " << i;
    }
}

const std::vector<std::string> kClosedAt12 = {"close 12 0 4", "save"};
const std::vector<std::string> kResumed = {"close 0 1 4", "server"};

INSTANTIATE_TEST_SUITE_P(
    PauseResumeQuit, LifecycleTest,
    ::testing::Values(
        LifecycleCase{"PauseInALevelRecordsTheLevelFirst",
                      {{S::EnterLevel}, {S::Wait, 12}, {S::Pause, 0, {"level P", "close 12 0 4", "save"}}}},
        LifecycleCase{"QuitInALevelRecordsTheLevelLast",
                      {{S::EnterLevel}, {S::Wait, 12}, {S::Quit, 0, {"close 12 0 4", "save", "level Q"}}}},
        LifecycleCase{"PauseInTheMenuHasNoLevelRecord", {{S::Wait, 12}, {S::Pause, 0, kClosedAt12}}},
        LifecycleCase{"QuitInTheMenuHasNoLevelRecord", {{S::Wait, 12}, {S::Quit, 0, kClosedAt12}}},
        LifecycleCase{"ResumeReopensWithTheLivesOfItsMoment",
                      {{S::Wait, 12},
                       {S::Pause, 0, kClosedAt12},
                       {S::Lives, 2},
                       {S::Resume, 0, {"close 0 1 2", "server"}}}},
        LifecycleCase{"LengthCountsFromTheAppsStartAcrossResumes",
                      {{S::EnterLevel},
                       {S::Wait, 12},
                       {S::Pause, 0, {"level P", "close 12 0 4", "save"}},
                       {S::Resume, 0, kResumed},
                       {S::Wait, 30},
                       {S::LeaveLevel},
                       {S::Pause, 0, {"close 42 0 4", "save"}},
                       {S::Quit, 0, {"close 42 0 4", "save"}}}}),
    Ostrel::Testing::CaseNames(&LifecycleCase::id));

// The sign-in sheet's pause is passed over, and only that one: afterwards
// pauses, resumes and the server-time refresh work as before.
INSTANTIATE_TEST_SUITE_P(
    KnownPause, LifecycleTest,
    ::testing::Values(
        LifecycleCase{"SheetPausePassesAndTheNextPauseIsRecorded",
                      {{S::EnterLevel},
                       {S::Mark, 1},
                       {S::Pause},
                       {S::Resume},
                       {S::Wait, 5},
                       {S::Pause, 0, {"level P", "close 5 0 4", "save"}},
                       {S::Resume, 0, kResumed},
                       {S::Pause, 0, {"level P", "close 5 0 4", "save"}},
                       {S::Resume, 0, kResumed}}},
        LifecycleCase{"QuitUnderTheSheetStillClosesTheSession",
                      {{S::EnterLevel}, {S::Mark, 1}, {S::Pause}, {S::Quit, 0, {"close 0 0 4", "save", "level Q"}}}},
        LifecycleCase{"MarkTakenBackBeforeAnyPause", {{S::Mark, 1}, {S::Mark, 0}, {S::Pause, 0, {"close 0 0 4", "save"}}}},
        LifecycleCase{"MarkTakenBackWhileTheSheetIsUpGivesAPlainResume",
                      {{S::Mark, 1}, {S::Pause}, {S::Mark, 0}, {S::Resume, 0, kResumed}}},
        LifecycleCase{"MarkWithNoPauseLapses",
                      {{S::Mark, 1},
                       {S::Wait, 31},
                       {S::Pause, 0, {"close 31 0 4", "save"}},
                       {S::Resume, 0, kResumed}}},
        LifecycleCase{"MarkSetWhileAwayLeavesTheResumeOfARecordedPause",
                      {{S::Pause, 0, {"close 0 0 4", "save"}}, {S::Mark, 1}, {S::Resume, 0, kResumed}}}),
    Ostrel::Testing::CaseNames(&LifecycleCase::id));

// ===== Error capture =====

struct CaptureCase {
    LogType type;
    const char* text;
    bool captured;
};

TEST_F(SessionTest, ErrorsAndExceptionsOnTheMainThreadBecomeErrorRecords) {
    make();
    journal.take();
    log.clear();
    const CaptureCase cases[] = {
        {LogType::Info, "Coin Added", false},
        {LogType::Warning, "Profile picture: no address stored.", false},
        {LogType::Error, "Level document missing", true},
        {LogType::Exception, "std::out_of_range: map::at", true},
        {LogType::Error, "two\nlines", true},
        // The error writer's own refusal is never sent back to it.
        {LogType::Error, "Failed to log error: permission-denied", false},
    };
    const auto before = std::chrono::system_clock::now();
    for (const CaptureCase& c : cases) {
        Log::Write(c.type, c.text, std::source_location::current());
        const std::vector<LogMessage> seen = log.messages();
        // The capture takes nothing away from the other listeners.
        ASSERT_FALSE(seen.empty()) << c.text;
        EXPECT_EQ(seen.back().text, c.text);
        const std::string origin = seen.back().origin;
        log.clear();
        const std::vector<std::string> sent = journal.take();
        if (!c.captured) {
            EXPECT_TRUE(sent.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(sent, (std::vector<std::string>{"error Error: " + std::string(c.text) + "\nStackTrace: " + origin}))
            << c.text;
        EXPECT_NE(origin.find("UserManagerSessionTests.cpp"), std::string::npos) << origin;
    }
    // The date passed is the device's UTC time (the writer uses the server's).
    ASSERT_EQ(journal.dates.size(), 3u);
    const auto unix = [](auto point) {
        return std::chrono::duration_cast<std::chrono::seconds>(point.time_since_epoch()).count();
    };
    for (std::int64_t date : journal.dates) {
        EXPECT_GE(date, unix(before));
        EXPECT_LE(date, unix(std::chrono::system_clock::now()));
    }
}

TEST_F(SessionTest, RefusedSubtractionIsOneErrorRecord) {
    UserManager* user = make();
    journal.take();
    user->SubtractCoins(1000); // 100 held
    const std::vector<std::string> sent = journal.take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rfind("error Error: Hata: Çıkarılmak istenen miktar mevcut coin miktarından daha fazla."
                            "\nStackTrace: ",
                            0),
              0u)
        << sent[0];
}

TEST_F(SessionTest, ErrorsFromOtherThreadsAreNotCaptured) {
    make();
    journal.take();
    std::thread worker([] { Log::Error("write report from the store's thread"); });
    worker.join();
    EXPECT_TRUE(journal.take().empty());
    EXPECT_EQ(log.count(LogType::Error, "write report from the store's thread"), 1);
}

TEST_F(SessionTest, CaptureAndLifecycleHooksFollowTheComponent) {
    UserManager* user = make();
    journal.take();

    user->setEnabled(false);
    Log::Error("while disabled");
    AppLifecycle::RaisePause(true);
    AppLifecycle::RaisePause(false);
    AppLifecycle::RaiseQuit();
    EXPECT_TRUE(journal.take().empty());

    // Enabled again (and again): one record per error, one close per pause.
    user->setEnabled(true);
    user->setEnabled(false);
    user->setEnabled(true);
    Log::Error("enabled again");
    AppLifecycle::RaisePause(true);
    const std::vector<std::string> sent = journal.take();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].rfind("error Error: enabled again\n", 0), 0u) << sent[0];
    EXPECT_EQ(sent[1].rfind("close ", 0), 0u) << sent[1];
    EXPECT_EQ(sent[2], "save");
    AppLifecycle::RaisePause(false);
    journal.take();

    // Gone: nothing is left listening that could reach it.
    Ostrel::Platform::Object::Destroy(user->gameObject());
    driver.advance(1);
    Log::Error("after it was destroyed");
    AppLifecycle::RaisePause(true);
    AppLifecycle::RaiseQuit();
    EXPECT_TRUE(journal.take().empty());
}

TEST_F(SessionTest, LeavingAndComingBackAreLogged) {
    make();
    driver.advanceSeconds(12);
    log.clear();
    AppLifecycle::RaisePause(true);
    EXPECT_EQ(log.count(LogType::Info, "Application paused"), 1);
    // 2 frames and 12 s of 1/60 s frames.
    EXPECT_EQ(log.count(LogType::Info, "Application ending after 12.03"), 1);
    EXPECT_EQ(log.count(LogType::Info, " seconds"), 1);
    AppLifecycle::RaisePause(false);
    EXPECT_EQ(log.count(LogType::Info, "Application resumed"), 1);
}

} // namespace

// ===== With the data layer and the embedded store =====

namespace {

using Ostrel::Platform::DocumentSnapshot;
using Ostrel::Platform::StoreCaller;
using Ostrel::Testing::BackendTest;
using Ostrel::Testing::ScriptedStore;
using Ostrel::Testing::StartRig;

class SessionStoreTest : public BackendTest {
protected:
    SessionStoreTest() {
        AppLifecycle::ResetForTests();
        TimeManager::OnServerTime.attach(this, [this] { return clock; });
        TimeManager::onCurrentLife.attach(this, [this] { return lives; });
        uid = signIn();
        rig = buildStartRig();
        user = rig.managers->AddComponent<UserManager>();
        EXPECT_TRUE(until([&] { return !rig.probe->records.empty(); })) << "the start step never finished";
        frames(2);
    }
    ~SessionStoreTest() override {
        TimeManager::OnServerTime.detachAll(this);
        TimeManager::onCurrentLife.detachAll(this);
        AppLifecycle::ResetForTests();
    }

    std::vector<DocumentSnapshot> documents(const std::string& collection) {
        auto query = sqlite->Query(StoreCaller::Operator(), collection);
        EXPECT_TRUE(sqlite->WaitForIdle(kBound));
        Ostrel::Platform::MainThread::Drain();
        EXPECT_TRUE(query.IsSucceeded()) << query.Error();
        return query.Result().Documents();
    }
    // The error records whose report holds `fragment`.
    std::vector<std::string> reports(const std::string& fragment) {
        std::vector<std::string> out;
        for (const DocumentSnapshot& d : documents("errors")) {
            const FieldValue* report = d.Find("errorReport");
            if (report && report->IsText() && report->AsText().find(fragment) != std::string::npos) {
                out.push_back(report->AsText());
            }
        }
        return out;
    }
    std::size_t errorWrites() {
        std::size_t n = 0;
        for (const auto& w : store->writes()) n += w.path.starts_with("errors/") ? 1 : 0;
        return n;
    }
    int whole(const FieldMap& record, const char* field) {
        const auto it = record.find(field);
        EXPECT_TRUE(it != record.end() && it->second.IsInteger()) << field;
        return it != record.end() && it->second.IsInteger() ? static_cast<int>(it->second.AsInteger()) : -1;
    }

    std::int64_t clock = 1'766'000'000;
    int lives = 5;
    std::string uid;
    StartRig rig;
    UserManager* user = nullptr;
};

// One document for the whole run, opened before the clock is known and dated
// by the first fetch; pause, resume and quit rewrite it.
TEST_F(SessionStoreTest, OneSessionDocumentFollowsTheRun) {
    const std::string id = rig.data->sessionsPath;
    ASSERT_FALSE(id.empty()) << "the first run opened no session";
    const std::string path = "sessions/" + id;

    seconds(2.5);
    TimeManager::OnServerTimeFetched.raise(clock);
    frames(2);
    FieldMap record = peek(path).ToDictionary();
    EXPECT_EQ(record.at("userID"), FieldValue(uid));
    const std::int64_t openedAt = clock - 2; // when it opened, not when the clock came
    EXPECT_EQ(record.at("od"), FieldValue(openedAt));
    EXPECT_EQ(record.at("ssl"), FieldValue(5));
    EXPECT_EQ(record.at("ig"), FieldValue(1));

    struct Move {
        const char* name;
        std::function<void()> raise;
        int lives;
        bool closes;
    };
    const Move moves[] = {
        {"pause", [] { AppLifecycle::RaisePause(true); }, 4, true},
        {"resume", [] { AppLifecycle::RaisePause(false); }, 3, false},
        {"quit", [] { AppLifecycle::RaiseQuit(); }, 2, true},
    };
    for (const Move& m : moves) {
        seconds(10);
        clock += 100;
        lives = m.lives;
        const int sinceStart = static_cast<int>(Ostrel::Platform::Time::realtimeSinceStartupAsDouble());
        m.raise();
        frames(2);
        record = peek(path).ToDictionary();
        EXPECT_EQ(whole(record, "sl"), m.closes ? sinceStart : 0) << m.name;
        EXPECT_EQ(whole(record, "ig"), m.closes ? 0 : 1) << m.name;
        EXPECT_EQ(whole(record, "sel"), m.lives) << m.name;
        EXPECT_EQ(record.at("fd"), FieldValue(clock)) << m.name;
        EXPECT_EQ(record.at("od"), FieldValue(openedAt)) << m.name;
    }
    EXPECT_EQ(documents("sessions").size(), 1u);
}

TEST_F(SessionStoreTest, CapturedErrorsReachTheStoreWithoutSecretsOrFloods) {
    TimeManager::OnServerTimeFetched.raise(clock);
    const char* leaky = "Level fetch failed: https://ada:pw@api.example.com/levels/7?key=SECRET123&x=1";
    // A flood: the same error from the same place, frame after frame.
    const auto logLeaky = [leaky] { Log::Error(leaky); };
    for (int i = 0; i < 20; ++i) {
        logLeaky();
        frames(1);
    }
    Log::Error("Shop failed: access_token=abc123 for the bundle");
    frames(3);
    std::vector<std::string> level = reports("Level fetch failed");
    ASSERT_EQ(level.size(), 1u) << "the same error again within a minute";
    EXPECT_EQ(level[0].rfind("Error: Level fetch failed: https://api.example.com/levels/7\nStackTrace: ", 0), 0u)
        << level[0];
    std::vector<std::string> shop = reports("Shop failed");
    ASSERT_EQ(shop.size(), 1u);
    for (const std::string& report : {level[0], shop[0]}) {
        for (const char* secret : {"SECRET123", "abc123", "pw@", "ada:"}) {
            EXPECT_EQ(report.find(secret), std::string::npos) << secret << " in " << report;
        }
    }

    // Still held back within the minute; a minute on it is news again.
    seconds(30);
    logLeaky();
    frames(3);
    EXPECT_EQ(reports("Level fetch failed").size(), 1u);
    seconds(31);
    logLeaky();
    frames(3);
    EXPECT_EQ(reports("Level fetch failed").size(), 2u);

    // A store that refuses error records: one refusal logged, and the
    // refusal itself never becomes another error write.
    store->fail(ScriptedStore::Kind::Write, "errors/", "permission-denied: no");
    const std::size_t before = errorWrites();
    Log::Error("Board asset missing");
    frames(10);
    EXPECT_EQ(errorWrites(), before + 1);
    EXPECT_EQ(log.count(LogType::Error, "Failed to log error: "), 1);
    EXPECT_TRUE(reports("Board asset missing").empty());
}

// A new player's clock reads 0 until the first fetch: an error logged before
// it waits for the fetch and is dated back by the time waited; one logged
// after it, before the tick has moved the clock, counts on from the fetch.
TEST_F(SessionStoreTest, ANewPlayersEarlyErrorsAreDatedByTheFetchedServerTime) {
    clock = 0;
    ::setenv("OSTREL_IPGEO_KEY", "0123456789abcdef", 1);
    Ostrel::Platform::AppConfig::SetForTests("ipGeolocation.checkUrl", "https://geo.example.test/check?access_key=");
    GameObject* go = GameObject::Create("DeviceManager");
    go->SetActive(false);
    DeviceManager* device = go->AddComponent<DeviceManager>();
    device->ipInfoRequest = [](std::string) {
        return Ostrel::Platform::Task<Ostrel::Platform::HttpResponse>::FromResult({0, "", "could not connect", ""});
    };
    go->SetActive(true);
    DataBaseManager::OnDataLoaded.raise(FieldMap{});
    frames(4);
    ASSERT_EQ(log.count(LogType::Error, "IP Info request error: could not connect"), 1);
    EXPECT_TRUE(reports("IP Info request error").empty()) << "written before the clock was known";

    seconds(2.5);
    const std::int64_t fetched = 1'766'000'100;
    TimeManager::OnServerTimeFetched.raise(fetched);
    frames(3);
    seconds(1.5);
    Log::Error("Board asset missing");
    frames(3);

    const std::pair<const char*, std::int64_t> expected[] = {
        {"IP Info request error", fetched - 2},
        {"Board asset missing", fetched + 1},
    };
    for (const auto& [fragment, date] : expected) {
        SCOPED_TRACE(fragment);
        int found = 0;
        for (const Ostrel::Platform::DocumentSnapshot& d : documents("errors")) {
            const FieldValue* report = d.Find("errorReport");
            if (!report || report->AsText().find(fragment) == std::string::npos) continue;
            ++found;
            EXPECT_EQ(d.ToDictionary().at("date"), FieldValue(date));
        }
        EXPECT_EQ(found, 1);
    }
    ::unsetenv("OSTREL_IPGEO_KEY");
    Ostrel::Platform::AppConfig::ResetForTests();
}

// A write to the user record that fails is logged, and the player is told
// by a panel; it is the store's trouble, not a fault to record.
TEST_F(SessionStoreTest, FailedUserRecordWritesLeaveNoErrorRecord) {
    TimeManager::OnServerTimeFetched.raise(clock);
    store->fail(ScriptedStore::Kind::Write, "users/", "unavailable: the store is down");
    Ostrel::User::UserManagerEvents::OnAddCoins.raise(100);
    Ostrel::User::UserManagerEvents::OnUpdateMotivation.raise(0);
    frames(10);
    EXPECT_EQ(log.count(LogType::Error, "Failed to update coin: unavailable: the store is down"), 1);
    EXPECT_EQ(log.count(LogType::Error, "Failed to update motivation: unavailable: the store is down"), 1);
    EXPECT_EQ(log.count(LogType::Error, "Failed to update General Coin"), 1);
    EXPECT_TRUE(documents("errors").empty());

    // The capture still records the game's own errors.
    store->clear();
    Log::Error("Board asset missing");
    frames(3);
    EXPECT_EQ(reports("Board asset missing").size(), 1u);
    EXPECT_EQ(documents("errors").size(), 1u);
}

} // namespace
