// The data layer: the start step (network wait, dead ends, the order of
// switching the managers on and broadcasting, the administrator fetch), the
// user-record read, the single-field write with its failures, and the id
// queries.

#include "BackendTest.h"

#include "backend/AdminManager.h"
#include "backend/DataBaseManager.h"
#include "foundation/GameManager.h"
#include "platform/core/Time.h"
#include "support/CaseName.h"
#include "support/EventSpy.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using Ostrel::Admin::AdminManager;
using Ostrel::Platform::Component;
using Ostrel::Platform::FieldArray;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::LogType;
using Ostrel::Platform::Reachability;
using Ostrel::Platform::Ref;
using Ostrel::Platform::Time;
using Ostrel::Testing::BackendTest;
using Ostrel::Testing::EventSpy;
using Ostrel::Testing::ScriptedStore;
using Ostrel::Testing::StartRig;
using Ostrel::UserInterface::UIManager;
using GameManagerComponent = Ostrel::GameManager::GameManager;

namespace {

// Any owner of user-record keys: runs the write routine on itself.
class Writer : public Component {
public:
    // The routine runs on the writer itself, so it lives and dies with the writer's GameObject:
    // switching that object off ends the wait for the answer, and done is then not called. The
    // arguments are moved into the raise, so the writer keeps no copy of them.
    void Write(std::string group, std::string field, FieldValue value, std::function<void(bool)> done) {
        StartCoroutine(DataBaseManager::OnUpdateUserField.raise(std::move(group), std::move(field), std::move(value),
                                                                std::move(done)));
    }
    // Same path for a whole map of fields, which share one request and one completion: done
    // reports the group as a whole, not field by field.
    void WriteFields(std::string group, FieldMap fields, std::function<void(bool)> done) {
        StartCoroutine(DataBaseManager::OnUpdateUserFields.raise(std::move(group), std::move(fields), std::move(done)));
    }
};

class DataBaseManagerTest : public BackendTest {
protected:
    // Signs in (unless told not to), builds the rig and runs until the
    // record is broadcast.
    StartRig startOnline() {
        // Store contents, sign-in and scripted failures have to be in place before this call,
        // because the reads begin while the wait below steps the frames. EXPECT is used because a
        // fatal ASSERT cannot stand in a function that returns a value.
        StartRig r = buildStartRig();
        EXPECT_TRUE(until([&] { return !r.probe->records.empty(); })) << "the record was never broadcast";
        return r;
    }
    // A fresh active object per call, so a test can switch its writer off without touching the
    // rig.
    Writer* writer() {
        GameObject* go = GameObject::Create("Writer");
        return go->AddComponent<Writer>();
    }
    // The document inside a group's collection carries the group's own name: for group "general"
    // and user "u1" the path is "users/u1/general/general". It reads uid, so uid must be assigned
    // first.
    std::string userPath(const std::string& group) { return "users/" + uid + "/" + group + "/" + group; }

    // Stays empty until a test stores the result of signIn() here; signed-out tests leave it so.
    std::string uid;
};

// ===== Start step =====

TEST_F(DataBaseManagerTest, managers_are_switched_on_before_the_record_arrives_and_admins_are_fetched_once_at_1_1_s) {
    uid = signIn();
    put(userPath("general"), {{"coin", 2000}, {"tda", FieldValue(std::vector<std::string>{"1", "0"})}});
    put(userPath("settings"), {{"utz", "Europe/Istanbul"}});
    // One entry in the admin document, so exactly one OnAddAdmin raise is expected later.
    put("gameupdates/admin", {{uid, uid}});
    // Both values are stored as text. The broadcast is expected to turn "7" into the integer 7,
    // while "1,3,5,8" is no single number and stays text.
    put("activity_score_ranges/activity_score_ranges", {{"today_gamecount", "1,3,5,8"}, {"limit", "7"}});

    // Attached before the rig exists, so a raise during start-up cannot slip by uncounted.
    EventSpy setManagers(GameManagerComponent::OnSetManagers);
    std::vector<float> adminAdded;
    // The address of the vector is the listener's key. The lambda refers to locals of this test,
    // which is why the same key is used to detach it at the end.
    AdminManager::OnAddAdmin.attach(&adminAdded, [&](std::string) { adminAdded.push_back(Time::time()); });

    StartRig r = startOnline();
    ASSERT_EQ(r.probe->records.size(), 1u);
    EXPECT_EQ(setManagers.count(), 1u);
    // The probe only hears anything because its holder was on in time.
    const FieldMap& record = r.probe->records[0];
    ASSERT_TRUE(record.contains("general/coin"));
    EXPECT_TRUE(record.at("general/coin").IsInteger());
    EXPECT_EQ(record.at("general/coin").AsInteger(), 2000);
    EXPECT_EQ(record.at("settings/utz"), FieldValue("Europe/Istanbul"));
    EXPECT_TRUE(record.at("general/tda").IsArray());
    ASSERT_EQ(r.probe->activities.size(), 1u);
    EXPECT_EQ(r.probe->activities[0].at("limit"), FieldValue(7));
    EXPECT_EQ(r.probe->activities[0].at("today_gamecount"), FieldValue("1,3,5,8"));
    EXPECT_EQ(log.count(LogType::Info, " DataBase Manager -1 Read DataBase"), 1);
    EXPECT_FALSE(r.errorPanel->activeSelf());

    seconds(1.0);
    EXPECT_TRUE(adminAdded.empty()) << "fetched before 1.1 s";
    ASSERT_TRUE(until([&] { return !adminAdded.empty(); }, 120));
    // The delay counts from the moment the probe heard the record, not from the start of the test,
    // so the time spent on the reads does not enter into it.
    const float delay = adminAdded[0] - r.probe->recordTime;
    // The small tolerance absorbs float rounding in the summed frame times; 1.0999 s still passes.
    EXPECT_GE(delay, 1.1f - 1e-4f);
    // The fetch is scheduled at 1.1 s and its read answers a frame or two later.
    EXPECT_LE(delay, 1.1f + 4 * driver.frameSeconds());
    // Five more seconds would show a fetch that repeats: a second one at the same interval would
    // fall well inside them.
    seconds(5.0);
    EXPECT_EQ(adminAdded.size(), 1u);
    EXPECT_EQ(log.count(LogType::Info, "Admin IDs fetched successfully."), 1);
    EXPECT_TRUE(r.testArea->activeSelf());
    EXPECT_EQ(setManagers.count(), 1u);
    EXPECT_EQ(r.probe->records.size(), 1u);
    AdminManager::OnAddAdmin.detachAll(&adminAdded);
}

// Documents of a group are merged in id order into one map. Here "a" gives ubc 1 and urc 4, then
// "booster" overwrites ubc with 2 and leaves urc alone, so the record holds ubc 2 and urc 4.
TEST_F(DataBaseManagerTest, the_record_is_every_group_keyed_group_slash_field_read_group_by_group) {
    uid = signIn();
    // Two documents in one group: the later (in id order) wins a shared field.
    put("users/" + uid + "/booster/a", {{"ubc", 1}, {"urc", 4}});
    put(userPath("booster"), {{"ubc", 2}});
    // Too large for 32 bits, so this also shows that user-record integers keep their full 64-bit
    // value.
    put(userPath("spin"), {{"lstk", std::int64_t{1'700'000'000'123}}});
    put(userPath("extra"), {{"x", 1}}); // not a group of the record

    StartRig r = startOnline();
    const FieldMap& record = r.probe->records.at(0);
    EXPECT_EQ(record.at("booster/ubc"), FieldValue(2));
    EXPECT_EQ(record.at("booster/urc"), FieldValue(4));
    EXPECT_EQ(record.at("spin/lstk"), FieldValue(std::int64_t{1'700'000'000'123}));
    EXPECT_FALSE(record.contains("extra/x"));
    // Two booster fields and one spin field; "extra" adds nothing.
    EXPECT_EQ(record.size(), 3u);

    // Keeps the user reads and strips the "users/<uid>/" prefix, leaving bare group names. The
    // comparison is on an ordered vector, so it fixes the order of the reads as well as their
    // number. Groups without documents are queried too.
    std::vector<std::string> queries;
    for (const std::string& path : store->reads()) {
        if (path.starts_with("users/")) queries.push_back(path.substr(("users/" + uid + "/").size()));
    }
    EXPECT_EQ(queries, (std::vector<std::string>{"general", "settings", "booster", "joker", "reward", "ticket", "spin"}));
}

TEST_F(DataBaseManagerTest, a_new_player_gets_an_empty_record) {
    // No user documents are stored. Seven empty groups count as a successful read: the record is
    // still broadcast, with no fields, and the wait in startOnline() ends normally.
    uid = signIn();
    StartRig r = startOnline();
    EXPECT_TRUE(r.probe->records.at(0).empty());
}

TEST_F(DataBaseManagerTest, offline_at_start_warns_every_second_with_the_network_panel_until_online) {
    uid = signIn();
    StartRig r = buildStartRig();
    // The game manager passes its own gate online; the network goes right
    // after, before the data layer starts.
    r.manager->backendHolder = nullptr;
    // With the holder cleared, the game manager does not switch the data layer on in this frame.
    // That leaves room to cut the network between the two start steps.
    frames(1);
    ASSERT_EQ(GameManagerComponent::instance, r.manager);
    Reachability::SetOffline(true);
    // The test switches the layer on by hand, after the network is gone, so its very first check
    // already finds it offline.
    r.backend->SetActive(true);

    // Checks fall at about 0, 1, 2 and 3 s, which makes four warnings in 3.5 s. Stopping half way
    // between two checks keeps the count independent of frame rounding.
    seconds(3.5);
    EXPECT_EQ(log.count(LogType::Warning, "No internet connection. Retrying in 1 second..."), 4);
    EXPECT_TRUE(r.errorPanel->activeSelf());
    EXPECT_TRUE(r.network->activeSelf());
    EXPECT_TRUE(r.probe->records.empty());
    // The managers stay off for the whole wait, so nothing they hold can run without a record.
    EXPECT_FALSE(r.managers->activeSelf());

    Reachability::SetOffline(false);
    // The waiting start step picks up by itself once the network is back; nothing has to restart
    // it.
    ASSERT_TRUE(until([&] { return !r.probe->records.empty(); }));
    EXPECT_FALSE(r.errorPanel->activeSelf());
    EXPECT_FALSE(r.network->activeSelf());
    // Four warnings came before the network returned, and the bound leaves room for one more
    // around the switch. A higher count would mean that the loop went on after it was online.
    EXPECT_LE(log.count(LogType::Warning, "No internet connection. Retrying in 1 second..."), 5);
}

// ===== Start-up dead ends =====

struct DeadEnd {
    // Serves both as the generated test name and as the label in failure messages.
    const char* what;
    // When false, uid stays empty and the start step finds no user.
    bool signedIn;
    std::string failedReadPrefix; // "" for none
    const char* errorLog;         // nullptr: no error logged
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case readably instead
// of as raw bytes. The null check on errorLog is needed because streaming a null char pointer is
// undefined.
void PrintTo(const DeadEnd& c, std::ostream* out) {
    *out << c.what << ": " << (c.signedIn ? "signed in" : "signed out") << ", failed read "
         << (c.failedReadPrefix.empty() ? "none" : c.failedReadPrefix) << ", error " << (c.errorLog ? c.errorLog : "none");
}

// WithParamInterface adds the parameter to the existing fixture. TestWithParam would bring in a
// second Test base next to the one the fixture already has.
class DataBaseManagerDeadEndTest : public DataBaseManagerTest, public ::testing::WithParamInterface<DeadEnd> {};

// The three cases stop at different points of the start step, but must end alike: server panel up,
// managers off, no broadcast.
TEST_P(DataBaseManagerDeadEndTest, shows_the_server_panel_and_broadcasts_nothing) {
    const DeadEnd& c = GetParam();
    if (c.signedIn) uid = signIn();
    // Scripted before the rig is built, since the start step may read as soon as it runs.
    if (!c.failedReadPrefix.empty()) store->fail(ScriptedStore::Kind::Read, c.failedReadPrefix);
    EventSpy setManagers(GameManagerComponent::OnSetManagers);
    EventSpy loaded(DataBaseManager::OnDataLoaded);
    EventSpy activity(DataBaseManager::OnDBUserActivityDataLoaded);
    StartRig r = buildStartRig();

    ASSERT_TRUE(until([&] { return r.server->activeSelf(); }, 120)) << c.what;
    EXPECT_TRUE(r.errorPanel->activeSelf());
    // Longer than the 1.1 s delay of the administrator fetch, so a fetch scheduled in spite of the
    // failure would show up in the log count below.
    seconds(3.0);
    EXPECT_EQ(setManagers.count(), 0u);
    // Holds for the activity-range case too, where the user record itself was readable: the record
    // is not broadcast until both reads have succeeded.
    EXPECT_EQ(loaded.count(), 0u);
    EXPECT_EQ(activity.count(), 0u);
    EXPECT_FALSE(r.managers->activeSelf());
    EXPECT_EQ(log.count(LogType::Info, "Admin IDs fetched successfully."), 0);
    // A null errorLog skips the check; it does not assert that the log is free of errors.
    if (c.errorLog) {
        EXPECT_EQ(log.count(LogType::Error, c.errorLog), 1) << c.what;
    }
}

// The "internal: scripted failure" ending is what the store reports when fail() is given no
// message of its own. CaseNames builds the test names from the what texts, so those have to differ
// from one another.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataBaseManagerDeadEndTest,
    ::testing::Values(
        DeadEnd{"nobody is signed in", false, "", nullptr},
        DeadEnd{"the user record cannot be read", true, "users/", "Failed to read the user record: internal: scripted failure"},
        DeadEnd{"the activity ranges cannot be read", true, "activity_score_ranges",
                "Failed to User Activity DataRead from database: internal: scripted failure"}),
    Ostrel::Testing::CaseNames(&DeadEnd::what));

// ===== Single-field write =====

TEST_F(DataBaseManagerTest, a_write_merges_one_field_typed_as_given_and_reports_a_frame_later) {
    // The seeded document matters twice: coin shows that an existing field is overwritten, and
    // star shows that a merge leaves its neighbours in place.
    uid = signIn();
    put(userPath("general"), {{"coin", 5}, {"star", 3}});
    StartRig r = startOnline();
    Writer* w = writer();

    // value is what the writer passes and stored is what the document must hold afterwards. They
    // are separate because a plain int is compared with a 64-bit integer and a vector of strings
    // with a FieldArray.
    struct Case {
        const char* group;
        const char* field;
        FieldValue value;
        FieldValue stored;
        bool withCompletion;
    };
    // The second number does not fit 32 bits and must arrive whole. The last case passes an empty
    // std::function, so the write routine has to check the completion before calling it.
    const std::vector<Case> cases = {
        {"general", "coin", 2000, FieldValue(std::int64_t{2000}), true},
        {"general", "lpud", std::int64_t{1'767'225'600'000}, FieldValue(std::int64_t{1'767'225'600'000}), true},
        {"settings", "utz", "Europe/Istanbul", FieldValue("Europe/Istanbul"), true},
        {"general", "tda", FieldValue(std::vector<std::string>{"3", "0", "1"}), FieldValue(FieldArray{"3", "0", "1"}), true},
        // A group that is never read back is still written.
        {"notes", "n", 1, FieldValue(1), true},
        {"general", "motivation", 5, FieldValue(5), false},
    };
    for (const Case& c : cases) {
        std::optional<bool> outcome;
        std::function<void(bool)> done;
        // Without a completion, done stays empty and outcome is never set, so the landed value is
        // the sole evidence for that case.
        if (c.withCompletion) done = [&](bool ok) { outcome = ok; };
        w->Write(c.group, c.field, c.value, done);
        EXPECT_FALSE(outcome.has_value()) << c.field << ": completed inside the raise";
        // For coin the seeded 5 already meets this condition, so it does not prove that the write
        // landed. The comparison with the stored value after the extra frame does.
        ASSERT_TRUE(until([&] { return peek(userPath(c.group)).Find(c.field) != nullptr; }, 60)) << c.field;
        frames(1);
        if (c.withCompletion) {
            EXPECT_EQ(outcome, std::optional<bool>(true)) << c.field;
        }
        EXPECT_EQ(*peek(userPath(c.group)).Find(c.field), c.stored) << c.field;
    }
    // The other fields of the document stay as they were.
    EXPECT_EQ(*peek(userPath("general")).Find("star"), FieldValue(3));
    EXPECT_FALSE(r.errorPanel->activeSelf());
    EXPECT_EQ(log.count(LogType::Error), 0);
}

TEST_F(DataBaseManagerTest, two_writes_of_one_field_land_in_order) {
    uid = signIn();
    StartRig r = startOnline();
    Writer* w = writer();
    // Adding a bool counts successes alone, so reaching 2 means that both writes reported true,
    // not merely that both reported.
    int completions = 0;
    w->Write("general", "coin", 100, [&](bool ok) { completions += ok; });
    w->Write("general", "coin", 250, [&](bool ok) { completions += ok; });
    ASSERT_TRUE(until([&] { return completions == 2; }, 60));
    // The later raise wins: 100 is written first, then 250 replaces it.
    EXPECT_EQ(*peek(userPath("general")).Find("coin"), FieldValue(250));
}

TEST_F(DataBaseManagerTest, several_fields_of_a_group_land_in_one_merge_or_not_at_all) {
    uid = signIn();
    put(userPath("general"), {{"coin", 5}, {"star", 3}});
    StartRig r = startOnline();
    Writer* w = writer();
    // A baseline, so that whatever was written during start-up does not enter the count.
    const std::size_t writesBefore = store->writes().size();

    std::optional<bool> outcome;
    // The two fields belong together: if coin could land without coinGrants, the amount and its
    // record would disagree. Hence one request that carries both.
    w->WriteFields("general", {{"coin", 1005}, {"coinGrants", "t1/9"}}, [&](bool ok) { outcome = ok; });
    EXPECT_FALSE(outcome.has_value()) << "completed inside the raise";
    ASSERT_TRUE(until([&] { return outcome.has_value(); }, 60));
    EXPECT_EQ(outcome, std::optional<bool>(true));
    ASSERT_EQ(store->writes().size(), writesBefore + 1) << "one write for both fields";
    EXPECT_EQ(store->writes().back().path, userPath("general"));
    const auto general = peek(userPath("general"));
    EXPECT_EQ(*general.Find("coin"), FieldValue(1005));
    EXPECT_EQ(*general.Find("coinGrants"), FieldValue("t1/9"));
    EXPECT_EQ(*general.Find("star"), FieldValue(3));

    // A refused write changes neither field.
    store->fail(ScriptedStore::Kind::Write, "users/");
    // outcome still holds true from the first write. Without the reset the wait below would end at
    // once on the old answer.
    outcome.reset();
    w->WriteFields("general", {{"coin", 2005}, {"coinGrants", "t1/9,t2/9"}}, [&](bool ok) { outcome = ok; });
    ASSERT_TRUE(until([&] { return outcome.has_value(); }, 60));
    EXPECT_EQ(outcome, std::optional<bool>(false));
    // One error line names all the fields of the refused request, rather than one line per field.
    EXPECT_EQ(log.count(LogType::Error, "Failed to update coin, coinGrants: internal: scripted failure"), 1);
    EXPECT_EQ(*peek(userPath("general")).Find("coin"), FieldValue(1005));
    EXPECT_EQ(*peek(userPath("general")).Find("coinGrants"), FieldValue("t1/9"));
    // Removes the scripted failure, so the false reported below can come from the empty map alone.
    store->clear();

    // Nothing to write is no write.
    outcome.reset();
    // Counted again after clear(), so the comparison does not depend on what clear() does to the
    // list of writes.
    const std::size_t writesNow = store->writes().size();
    // An empty map still completes, with false, so an owner waiting for the answer is not left
    // hanging.
    w->WriteFields("general", {}, [&](bool ok) { outcome = ok; });
    ASSERT_TRUE(until([&] { return outcome.has_value(); }, 10));
    EXPECT_EQ(outcome, std::optional<bool>(false));
    EXPECT_EQ(store->writes().size(), writesNow);
}

TEST_F(DataBaseManagerTest, without_a_signed_in_user_a_write_reports_false_a_frame_later_and_sends_nothing) {
    StartRig r = buildStartRig();
    // startOnline() cannot be used here, because without a user no record is ever broadcast. The
    // layer must be active before the raise, since a layer that is switched off does not answer
    // it.
    ASSERT_TRUE(until([&] { return r.data->isActiveAndEnabled(); }, 10));
    Writer* w = writer();
    std::optional<bool> outcome;
    // Start-up without a user may log errors of its own, so the check is that the write adds none.
    const int errorsBefore = log.count(LogType::Error);
    w->Write("general", "coin", 2000, [&](bool ok) { outcome = ok; });
    EXPECT_FALSE(outcome.has_value());
    // Exactly one frame: the early exit reports with the same delay as a quick real write, so
    // owners need no separate path for an answer inside the raise.
    frames(1);
    EXPECT_EQ(outcome, std::optional<bool>(false));
    EXPECT_EQ(log.count(LogType::Error), errorsBefore);
    EXPECT_EQ(log.count(LogType::Error, "Failed to update"), 0);
}

// Two rules meet here: a write that does not land reports false whatever the reason, and the
// server panel comes up only if the network is reachable at that moment.
TEST_F(DataBaseManagerTest, failed_and_cancelled_writes_report_false_and_online_failures_show_the_server_panel) {
    uid = signIn();
    StartRig r = startOnline();
    Writer* w = writer();
    EventSpy overlay(UIManager::OnControlDataLoadPanel);

    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool expected;
        const char* errorLog; // nullptr: none
        bool serverPanel;
    };
    // The order matters. The landing write comes last and so also shows that earlier failures and
    // the offline spell leave nothing behind that blocks a later write.
    const std::vector<Case> cases = {
        {"a failed write while reachable", [&] { store->fail(ScriptedStore::Kind::Write, "users/"); }, false,
         "Failed to update coin: internal: scripted failure", true},
        {"a cancelled write", [&] { store->cancel(ScriptedStore::Kind::Write, "users/"); }, false,
         "Failed to update coin: canceled: scripted", true},
        // Offline the overlay's own check brings up the network panel.
        {"a write while offline", [] { Reachability::SetOffline(true); }, false,
         "Failed to update coin: unavailable: offline", false},
        {"a write that lands", [] {}, true, nullptr, false},
    };
    for (const Case& c : cases) {
        // The first two cases leave the server panel up. Closing it here keeps one case's panel
        // from satisfying the next one's check.
        r.manager->TryErrorPanel(false, Ostrel::Enums::ErrorType::Network);
        log.clear();
        // Compared by difference, because the spy keeps its count across the cases.
        const std::size_t overlayBefore = overlay.count();
        c.arrange();
        std::optional<bool> outcome;
        // The panel is checked inside the completion, since checking after the wait could not tell
        // whether it opened before or after the owner was told.
        w->Write("general", "coin", 2000, [&](bool ok) {
            outcome = ok;
            // The panel is up by the time the owner hears of the failure.
            if (c.serverPanel) {
                EXPECT_TRUE(r.server->activeSelf()) << c.what;
            }
        });
        ASSERT_TRUE(until([&] { return outcome.has_value(); }, 60)) << c.what;
        EXPECT_EQ(*outcome, c.expected) << c.what;
        if (c.errorLog) {
            EXPECT_EQ(log.count(LogType::Error, c.errorLog), 1) << c.what;
        } else {
            EXPECT_EQ(log.count(LogType::Error), 0) << c.what;
        }
        EXPECT_EQ(r.server->activeSelf(), c.serverPanel) << c.what;
        EXPECT_EQ(r.errorPanel->activeSelf(), c.serverPanel) << c.what;
        // The data-load overlay is closed by whoever opened it, never here.
        EXPECT_EQ(overlay.count(), overlayBefore) << c.what;
        // Undoes both kinds of arrangement, the scripted store answer and the offline state,
        // whichever this case used.
        store->clear();
        Reachability::SetOffline(false);
    }
}

TEST_F(DataBaseManagerTest, a_writer_switched_off_before_the_answer_hears_nothing_but_the_write_lands) {
    uid = signIn();
    StartRig r = startOnline();
    Writer* w = writer();
    bool called = false;
    w->Write("general", "coin", 777, [&](bool) { called = true; });
    // Switched off in the same frame as the raise, before any answer can arrive. The routine stops
    // with its object, yet the value lands, so the request had already gone out when the routine
    // first waited. An owner must therefore not take a silent completion for a failed write.
    w->gameObject()->SetActive(false);
    // Enough frames for the write to finish and for a stray completion to show itself.
    frames(5);
    EXPECT_FALSE(called);
    EXPECT_EQ(*peek(userPath("general")).Find("coin"), FieldValue(777));
}

// ===== Id queries =====

TEST_F(DataBaseManagerTest, the_id_queries_answer_the_user_the_play_record_and_the_session) {
    uid = signIn();
    StartRig r = startOnline();
    EXPECT_EQ(DataBaseManager::OnGetUserID.raise(), uid);
    // Before a game has been recorded the two ids differ in their placeholder: "NA" for the game,
    // an empty string for the session. Callers have to test for the right one.
    EXPECT_EQ(DataBaseManager::OnGetGameID.raise(), "NA");
    EXPECT_EQ(DataBaseManager::OnGetSessionsID.raise(), "");
    r.data->gamePath = "game-1";
    r.data->sessionsPath = "session-1";
    EXPECT_EQ(DataBaseManager::OnGetGameID.raise(), "game-1");
    EXPECT_EQ(DataBaseManager::OnGetSessionsID.raise(), "session-1");
    // Switched off, the layer answers nothing.
    r.backend->SetActive(false);
    // With no listener, raise() gives back a default result: an empty string for an id, and for a
    // write an empty routine that holds no work to run.
    EXPECT_EQ(DataBaseManager::OnGetUserID.raise(), "");
    EXPECT_TRUE(DataBaseManager::OnUpdateUserField.raise("general", "coin", 1, {}).empty());
}

// ===== Configuration reads =====

TEST(ConfigurationValue, numbers_in_text_become_32_bit_integers_and_everything_else_its_text) {
    struct Case {
        FieldValue stored;
        FieldValue expected;
    };
    // A value is first turned into its text, then trimmed, then taken as a number only if the
    // whole text is an optionally signed integer within 32 bits. So 2.0 becomes "2" and then 2,
    // while 2147483648, one past the upper limit, stays text, as do "2 5" and a lone "+". Null has
    // an empty text and therefore yields an empty string.
    const std::vector<Case> cases = {
        {FieldValue("25"), FieldValue(25)},
        {FieldValue("  25 "), FieldValue(25)},
        {FieldValue("\t-7\n"), FieldValue(-7)},
        {FieldValue("+3"), FieldValue(3)},
        {FieldValue(std::int64_t{12}), FieldValue(12)},
        {FieldValue(2.0), FieldValue(2)}, // its text form is "2"
        {FieldValue("2147483647"), FieldValue(2147483647)},
        {FieldValue("-2147483648"), FieldValue(std::int64_t{-2147483648LL})},
        {FieldValue("2147483648"), FieldValue("2147483648")},
        {FieldValue("99999999999999999999999"), FieldValue("99999999999999999999999")},
        {FieldValue("1.5"), FieldValue("1.5")},
        {FieldValue(1.5), FieldValue("1.5")},
        {FieldValue("2026:12:27 10:00"), FieldValue("2026:12:27 10:00")},
        {FieldValue("13,100"), FieldValue("13,100")},
        {FieldValue("2 5"), FieldValue("2 5")},
        {FieldValue("word"), FieldValue("word")},
        {FieldValue("+"), FieldValue("+")},
        {FieldValue(""), FieldValue("")},
        {FieldValue(true), FieldValue("true")},
        {FieldValue(nullptr), FieldValue("")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataBaseManager::ConfigurationValue(c.stored), c.expected) << c.stored.ToText();
    }
}

// Five is a minimum width, not a limit: 60 becomes "00060", but 123456 keeps its six digits. The
// names must match the stored document ids, such as "levels/00060".
TEST(LevelDocumentName, is_the_level_number_padded_to_five_digits) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "00001"}, {7, "00007"}, {60, "00060"}, {1234, "01234"}, {99999, "99999"}, {123456, "123456"}};
    for (const auto& [level, name] : cases) EXPECT_EQ(DataBaseManager::LevelDocumentName(level), name) << level;
}

TEST_F(DataBaseManagerTest, game_updates_type_top_level_fields_and_keep_sub_documents_as_text) {
    uid = signIn();
    // " 25 " is stored with spaces to show that top-level fields go through the same trimming
    // conversion as other configuration values.
    put("gameupdates/events", {{"srdate", "2026:12:27 10:00"}, {"count", "25"}, {"spaced", " 25 "}});
    // The document id in the sub-collection becomes the key prefix, so field "01" of document
    // "spin" arrives as "spin/01". The collection name "spinevent" does not appear in the key.
    put("gameupdates/events/spinevent/spin", {{"01", "13,100"}, {"09", "25"}});
    put("gameupdates/events/stableRewards/stableRewards", {{"01", "Coin,50,5"}});
    put("gameupdates/version", {{"currentAndroidVersion", ""}});
    put("gameupdates/version/spinevent/spin", {{"01", "x"}});
    StartRig r = startOnline();
    EventSpy loaded(DataBaseManager::OnGameDataLoaded);

    DataBaseManager::OnUserLoadGameUpdatesData.raise("events", "spinevent");
    ASSERT_TRUE(until([&] { return loaded.count() == 1; }, 30));
    const FieldMap& events = std::get<0>(loaded.last());
    EXPECT_EQ(events.at("srdate"), FieldValue("2026:12:27 10:00"));
    EXPECT_EQ(events.at("count"), FieldValue(25));
    EXPECT_EQ(events.at("spaced"), FieldValue(25));
    EXPECT_EQ(events.at("spin/01"), FieldValue("13,100"));
    EXPECT_EQ(events.at("spin/09"), FieldValue("25")); // sub-document values stay text
    EXPECT_FALSE(events.contains("stableRewards/01")); // only the asked sub-collection
    // Three top-level fields and two from "spin".
    EXPECT_EQ(events.size(), 5u);

    // Only "events" and "areaRewards" have sub-collections that are read.
    DataBaseManager::OnUserLoadGameUpdatesData.raise("version", "spinevent");
    ASSERT_TRUE(until([&] { return loaded.count() == 2; }, 30));
    // The outer parentheses keep the commas inside the braces from being read as separate macro
    // arguments. The empty version text stays in the map; an empty value is not the same as an
    // absent field.
    EXPECT_EQ(std::get<0>(loaded.last()), (FieldMap{{"currentAndroidVersion", FieldValue("")}}));
    // Checks the reads as well as the result, so a sub-collection that was fetched and then
    // dropped would also fail.
    for (const std::string& path : store->reads()) EXPECT_NE(path, "gameupdates/version/spinevent");

    // A missing document (and sub-collection) yields an empty load, no failure.
    DataBaseManager::OnUserLoadGameUpdatesData.raise("areaRewards", "rewards");
    ASSERT_TRUE(until([&] { return loaded.count() == 3; }, 30));
    EXPECT_TRUE(std::get<0>(loaded.last()).empty());
    // One line per successful load, the empty one included.
    EXPECT_EQ(log.count(LogType::Info, "Read Game Updates DataBase"), 3);

    // A failed read logs, shows the server panel and raises nothing.
    store->fail(ScriptedStore::Kind::Read, "gameupdates/events", "unavailable: scripted");
    DataBaseManager::OnUserLoadGameUpdatesData.raise("events", "betaevent");
    ASSERT_TRUE(until([&] { return r.server->activeSelf(); }, 30));
    // Leaves time for a late raise, so the unchanged count means that listeners are not told of
    // the failure at all.
    frames(3);
    EXPECT_EQ(loaded.count(), 3u);
    EXPECT_EQ(log.count(LogType::Error, "Failed to read game data from database: unavailable: scripted"), 1);
}

TEST_F(DataBaseManagerTest, the_login_calendar_table_is_read_typed_and_a_failure_shows_the_server_panel) {
    uid = signIn();
    put("userrewards/monthly1", {{"day01", "0,0,1"}, {"day02", "5"}});
    StartRig r = startOnline();
    EventSpy loaded(DataBaseManager::OnUserRewardDataLoaded);

    DataBaseManager::OnDBUserLoadReward.raise("monthly1");
    ASSERT_TRUE(until([&] { return loaded.count() == 1; }, 30));
    // The same typing rule as for the other tables: "0,0,1" stays text and "5" becomes an integer,
    // so a reader of the table has to handle both kinds.
    EXPECT_EQ(std::get<0>(loaded.last()), (FieldMap{{"day01", FieldValue("0,0,1")}, {"day02", FieldValue(5)}}));
    EXPECT_EQ(log.count(LogType::Info, "Read UserRewards DataBase"), 1);

    // The document that was just read now fails, and listeners keep the earlier table because no
    // second load is raised.
    store->fail(ScriptedStore::Kind::Read, "userrewards/");
    DataBaseManager::OnDBUserLoadReward.raise("monthly1");
    ASSERT_TRUE(until([&] { return r.server->activeSelf(); }, 30));
    frames(3);
    EXPECT_EQ(loaded.count(), 1u);
    EXPECT_EQ(log.count(LogType::Error, "Failed to read user reward  data from database: internal: scripted failure"), 1);
}

TEST_F(DataBaseManagerTest, the_version_gate_opens_only_for_a_version_that_is_neither_current_nor_test) {
    uid = signIn();
    StartRig r = startOnline();
    EventSpy upgrade(UIManager::onCheckUpgradePanel);

    // Without the document nothing opens.
    DataBaseManager::OnDBFetchVersion.raise("1.0.0");
    // The log line is the sole sign that the answer has come; without it, a count of zero could
    // just mean that the read was still under way.
    ASSERT_TRUE(until([&] { return log.count(LogType::Info, "Document does not exist.") == 1; }, 30));
    EXPECT_EQ(upgrade.count(), 0u);

    struct Case {
        const char* current;
        const char* test;
        const char* app;
        bool opens;
    };
    // The gate opens when the current version is not empty and the app's version equals neither
    // the current nor the test version. With current 1.1.0 and app 1.0.0 it opens for test 1.0.1
    // but not for test 1.0.0. Texts are compared as they are, so a trailing space already counts
    // as a different version.
    const std::vector<Case> cases = {
        {"", "", "1.0.0", false},          // an empty current version switches the gate off
        {"", "2.0.0", "1.0.0", false},
        {"1.0.0", "", "1.0.0", false},
        {"1.1.0", "", "1.0.0", true},
        {"1.1.0", "1.0.0", "1.0.0", false}, // a build under test passes
        {"1.1.0", "1.0.1", "1.0.0", true},
        {"V1", "", "v1", true},             // exact, case-sensitive
        {"1.0.0", "", "1.0.0 ", true},
    };
    for (const Case& c : cases) {
        put("gameupdates/version", {{"currentAndroidVersion", c.current}, {"testAndroidVersion", c.test},
                                    {"urlA", "https://store.example/ostrel"}});
        const std::size_t before = upgrade.count();
        // Cleared so that the wait below sees this case's "Version: " line and not that of the
        // case before.
        log.clear();
        DataBaseManager::OnDBFetchVersion.raise(c.app);
        ASSERT_TRUE(until([&] { return log.count(LogType::Info, "Version: ") == 1; }, 30)) << c.current << "/" << c.app;
        // The extra frame lets a raise that follows the log line arrive, which matters most for
        // the cases that expect none.
        frames(1);
        EXPECT_EQ(log.count(LogType::Info, std::string("Version: ") + c.current), 1);
        EXPECT_EQ(upgrade.count(), before + (c.opens ? 1 : 0)) << c.current << " " << c.test << " " << c.app;
        // The second condition keeps last() from being read when the gate wrongly stayed shut; the
        // count check above has already reported that.
        if (c.opens && upgrade.count() > before) {
            EXPECT_EQ(upgrade.last(), std::make_tuple(true, std::string("https://store.example/ostrel")));
        }
    }

    // A failed read leaves the game without the gate.
    store->fail(ScriptedStore::Kind::Read, "gameupdates/version");
    const std::size_t before = upgrade.count();
    // The table's final case left 1.0.0 as the current version, so a successful read would open
    // the gate for "0.1". That it stays shut is due to the failed read.
    DataBaseManager::OnDBFetchVersion.raise("0.1");
    frames(5);
    EXPECT_EQ(upgrade.count(), before);
    EXPECT_FALSE(r.server->activeSelf()); // a failed gate read is no server trouble
}

TEST_F(DataBaseManagerTest, level_documents_call_back_with_fields_an_empty_map_or_nothing_on_failure) {
    uid = signIn();
    put("levels/00060", {{"mC", 24}, {"lD", 1}, {"dS", 55}, {"cC", 40}});
    StartRig r = startOnline();

    struct Case {
        const char* what;
        int level;
        std::function<void()> arrange;
        std::optional<FieldMap> expected;
        const char* errorLog;
    };
    // An absent level and a failed read are told apart by the answer: an empty map for the first,
    // nullopt for the second. Both log an error, so the log alone does not separate them.
    const std::vector<Case> cases = {
        {"an existing level", 60, [] {},
         FieldMap{{"mC", FieldValue(24)}, {"lD", FieldValue(1)}, {"dS", FieldValue(55)}, {"cC", FieldValue(40)}}, nullptr},
        {"a missing level", 99, [] {}, FieldMap{}, "No level data found for level ID: 00099"},
        {"a failed read", 60, [&] { store->fail(ScriptedStore::Kind::Read, "levels/"); }, std::nullopt,
         "Error fetching level data: internal: scripted failure"},
    };
    for (const Case& c : cases) {
        c.arrange();
        log.clear();
        // A counter is needed beside received, because nullopt is a valid answer and looks the
        // same as no answer yet.
        int calls = 0;
        std::optional<FieldMap> received;
        DataBaseManager::OnDBGetLevelData.raise(c.level, [&](std::optional<FieldMap> data) {
            ++calls;
            received = std::move(data);
        });
        ASSERT_TRUE(until([&] { return calls > 0; }, 30)) << c.what << ": never called back";
        // Two more frames would reveal a second call for the same request.
        frames(2);
        EXPECT_EQ(calls, 1) << c.what;
        EXPECT_EQ(received, c.expected) << c.what;
        if (received) {
            // Level fields stored as numbers must arrive as integers. For the empty map the loop
            // has nothing to check.
            for (const auto& [key, value] : *received) EXPECT_TRUE(value.IsInteger()) << key;
        }
        if (c.errorLog) {
            EXPECT_EQ(log.count(LogType::Error, c.errorLog), 1) << c.what;
        } else {
            EXPECT_EQ(log.count(LogType::Error), 0) << c.what;
        }
        store->clear();
    }
}

} // namespace
