// Player activity: loading the 21-day record, the start step that shifts it
// by whole UTC days and opens the main menu, the level-start and win entries,
// the play fullness and the difficulty decision handed to the smart drop.

#include "backend/UserActivity.h"

#include "backend/DataBaseManager.h"
#include "backend/FieldWriteStub.h"
#include "backend/TimeManager.h"
#include "backend/UserManager.h"
#include "events/StableRewardEvents.h"
#include "foundation/GameManager.h"
#include "pieces/SmartDrop.h"
#include "platform/core/GameObject.h"
#include "platform/device/Reachability.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using Ostrel::Enums::GameStatus;
using Ostrel::GameManager::GameManager;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::LogType;
using Ostrel::Platform::Task;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::EventSpy;
using Ostrel::Testing::FieldWriteStub;
using Ostrel::User::UserManager;
using Ostrel::User::ActivityRange::UserActivity;

namespace {

// Unix seconds of a civil date and time taken as UTC.
std::int64_t At(int y, unsigned mo, unsigned d, int h, int mi, int s = 0) {
    using namespace std::chrono;
    // Adding hours, minutes and seconds to a day-precision time point gives a time point in
    // seconds, so count() is the number of seconds since 1970-01-01 00:00 UTC. No local time zone
    // enters, which lets the tables place times exactly on either side of a UTC midnight.
    const sys_days date{std::chrono::year{y} / std::chrono::month{mo} / std::chrono::day{d}};
    return (date + hours{h} + minutes{mi} + seconds{s}).time_since_epoch().count();
}

// A 21-entry record ending in `tail` (oldest first), zeros before it.
std::string Days(const std::vector<std::string>& tail) {
    // The tail may hold at most kDays entries. The subtraction is unsigned, so a longer tail would
    // wrap to a huge count instead of going negative.
    std::vector<std::string> entries(UserActivity::kDays - tail.size(), "0");
    entries.insert(entries.end(), tail.begin(), tail.end());
    std::string out;
    // The separator goes before every entry but the first, so there is none at either end.
    // Days({"1,2,1", "0"}) is nineteen zeros, then "1,2,1", then "0", joined with "-". Commas
    // separate the fields inside one entry and dashes separate the days.
    for (std::size_t i = 0; i < entries.size(); ++i) out += (i ? "-" : "") + entries[i];
    return out;
}

// Equal in content to Days({}). The tests expect it both as a new player's default and as the
// result of a gap of 21 days or more.
const std::string kZeros = UserActivity::kDefaultActivity;

// Fixture that answers the component's questions about time and motivation from plain members,
// catches its writes in a stub store and records the events it sends out. The events are static,
// so whatever listens to them must be detached or deactivated before it goes out of use.
class UserActivityTest : public EngineTest {
protected:
    UserActivityTest() {
        // The handlers read the members at each call, so a test moves the clock or changes the
        // motivation just by assigning serverNow or motivation. Passing this as the owner lets the
        // destructor remove exactly these handlers.
        TimeManager::OnServerTime.attach(this, [this] { return serverNow; });
        UserManager::OnGetMotivation.attach(this, [this] { return motivation; });
    }
    // The static events outlive the fixture, and the lambdas hold its address. Left attached, they
    // would read a destroyed object in the next test.
    ~UserActivityTest() override {
        TimeManager::OnServerTime.detachAll(this);
        UserManager::OnGetMotivation.detachAll(this);
    }

    // The component belongs to its game object, so the caller does not delete it. A test that
    // makes a second one first deactivates the first object, otherwise both would react to the
    // same static events and the write counts would double.
    UserActivity* make() {
        GameObject* go = GameObject::Create("UserActivity");
        return go->AddComponent<UserActivity>();
    }

    // An existing player's record: only the keys given.
    static FieldMap Player(std::optional<std::string> tda, std::optional<std::int64_t> lpud = std::nullopt,
                           std::optional<int> ucpf = std::nullopt, std::optional<std::int64_t> tdsd = std::nullopt) {
        // A key left out is different from a key holding 0 or an empty text: a missing
        // "general/tda" makes the component store the default, while a present one is taken as it
        // is.
        FieldMap record;
        if (tda) record["general/tda"] = *tda;
        if (lpud) record["general/lpud"] = *lpud;
        if (ucpf) record["general/ucpf"] = *ucpf;
        if (tdsd) record["general/tdsd"] = *tdsd;
        return record;
    }

    // What the next app start reads back from the stand-in store.
    FieldMap Stored() const {
        FieldMap record;
        for (const auto& [key, value] : store.stored) record[key] = value;
        return record;
    }

    // The server-time fetch's signal, then the delayed shift and its writes.
    void startStep() {
        // The shift waits kShiftDelaySeconds after the signal. The extra 0.1 carries the driver
        // past that moment, and the further advance lets the writes and what follows them complete
        // before the caller checks the store.
        GameManager::OnActivetedManagerItems.raise();
        driver.advanceSeconds(UserActivity::kShiftDelaySeconds + 0.1);
        driver.advance(2);
    }

    // The board's level-start events, in its order.
    void levelStart() {
        // Play has to come before Fail. On a new day Play turns the entry "0" into "1,0,0", and
        // Fail then counts the level as not won, giving "1,0,1". Fail on a bare "0" changes
        // nothing and logs a warning. A level is thus counted as lost from its start, and a later
        // Success moves it to the wins.
        UserActivity::OnUpdateTwentyDayActivity.raise(GameStatus::Play);
        UserActivity::OnUpdateTwentyDayActivity.raise(GameStatus::Fail);
        UserActivity::OnUpdatePlayerPointsBasedOnTime.raise();
        UserActivity::OnDifficultyDecision.raise();
        driver.advance(2);
    }

    // Table tests declare a stub of their own inside the loop and check that one, so each row
    // starts with no writes and no stored values.
    FieldWriteStub store;
    EventSpy<GameManager::GameStartMenu> startMenu{GameManager::OnStartMenu};
    EventSpy<StableRewardEvents::GameResetStableEvent> stableReset{StableRewardEvents::OnResetStableEvent};
    EventSpy<SmartDrop::SmartplayerDifficultyDecision> decisions{SmartDrop::OnSetDifficultyDecision};
    std::int64_t serverNow = At(2025, 6, 15, 15, 0);
    int motivation = 5;
};

// ===== Loading =====

TEST_F(UserActivityTest, LoadTakesStoredValuesAndWritesOnlyAMissingRecord) {
    // First half: a record that has its "general/tda" is copied into memory without a single
    // write. Second half: an empty record causes exactly one write, the default record, while the
    // missing date and fullness just become 0.
    UserActivity* a = make();
    DataBaseManager::OnDataLoaded.raise(Player(Days({"1,2,1"}), 1'700'000'000, 12, 1'700'000'500));
    driver.advance(2);
    EXPECT_EQ(a->twentyDayActivity, Days({"1,2,1"}));
    EXPECT_EQ(a->lastPlayDate, 1'700'000'000);
    EXPECT_EQ(a->currentPlayFullnes, 12);
    EXPECT_EQ(a->lastShiftDate, 1'700'000'500);
    EXPECT_TRUE(store.writes.empty());
    a->gameObject()->SetActive(false);

    UserActivity* fresh = make();
    // Holding the writes keeps the default requested but unconfirmed, so the test can look at
    // memory between the two moments.
    store.hold = true;
    DataBaseManager::OnDataLoaded.raise(FieldMap{});
    EXPECT_EQ(store.keys(), std::vector<std::string>{"general/tda"});
    EXPECT_EQ(store.writes.front().value, FieldValue(kZeros));
    EXPECT_EQ(log.count(LogType::Warning, "Veri Yok"), 1);
    // Memory takes the default only once it is stored.
    EXPECT_FALSE(fresh->twentyDayActivity.has_value());
    store.releaseAll();
    driver.advance(2);
    EXPECT_EQ(fresh->twentyDayActivity, kZeros);
    EXPECT_EQ(fresh->lastPlayDate, 0);
    EXPECT_EQ(fresh->currentPlayFullnes, 0);
}

TEST_F(UserActivityTest, LoadReportsValuesOfTheWrongTypeAndKeepsThem) {
    UserActivity* a = make();
    // Each value has a type other than the usual one: a number for the record, a text for the date
    // and a double for the fullness. Only the double can be used, because 9.0 has no fraction.
    FieldMap record{{"general/tda", std::int64_t{7}},
                    {"general/lpud", "yesterday"},
                    {"general/ucpf", 9.0}};
    DataBaseManager::OnDataLoaded.raise(record);
    driver.advance(2);
    EXPECT_EQ(a->lastPlayDate, 0);
    EXPECT_EQ(a->currentPlayFullnes, 9); // a whole double is a whole number
    EXPECT_EQ(log.count(LogType::Warning, "not a whole number: yesterday"), 1);
    EXPECT_EQ(log.count(LogType::Warning, "twentyDayActivity is stored as"), 1);
    // The odd record is not replaced by the default, and never written back.
    EXPECT_TRUE(store.writes.empty());
    // The last play date fell back to 0, a gap that would normally reset the record to zeros and
    // write it. Here that write must not happen, since it would destroy a stored value that was
    // merely not understood. The menu still has to open, or the player would be stuck.
    serverNow = At(2025, 6, 15, 12, 0);
    startStep();
    EXPECT_EQ(store.count("general/tda"), 0);
    EXPECT_EQ(startMenu.count(), 1u);
}

// ===== The start step =====

TEST_F(UserActivityTest, ShiftTable) {
    // The first four values are inputs, the last three what must hold after one start step. A
    // lastShift of 0 means no shift was ever recorded. newDay is the expected isNewDay, which can
    // be true although nothing is written.
    struct Row {
        const char* name;
        std::string record;
        std::int64_t lastPlay;
        std::int64_t lastShift;
        std::int64_t now;
        std::string expected;
        bool newDay;
        bool written;
    };
    // One minute past midnight, so a play at 23:59 the evening before is two minutes old yet one
    // UTC day back. Days are counted by calendar date, not by 24-hour spans.
    const std::int64_t now = At(2025, 6, 15, 0, 1);
    const std::string many = Days({"1,4,0", "0", "1,2,1"});
    // The shift counts from the later of last play and last shift. With a play on the 13th and a
    // shift on the 14th, the 15th adds one zero, not two. From 26 May to 15 June is 20 days, so
    // the newest entry moves to the oldest place; substr(1) drops the leading "0" of Days({}) to
    // make room for it. One day more and nothing is left. For the smallest 64-bit date a plain now
    // minus lastPlay would overflow.
    const Row rows[] = {
        {"same UTC day", Days({"1,2,1"}), At(2025, 6, 15, 0, 0), 0, At(2025, 6, 15, 23, 59), Days({"1,2,1"}), false,
         false},
        {"next UTC day, two minutes later", Days({"1,2,1"}), At(2025, 6, 14, 23, 59), 0, now,
         Days({"1,2,1", "0"}), true, true},
        {"three days", many, At(2025, 6, 12, 8, 0), 0, now, Days({"1,4,0", "0", "1,2,1", "0", "0", "0"}), true, true},
        {"twenty days: the last counted day becomes the oldest", Days({"1,1,0"}), At(2025, 5, 26, 8, 0), 0, now,
         "1,1,0" + Days({}).substr(1), true, true},
        {"exactly 21 days", many, At(2025, 5, 25, 8, 0), 0, now, kZeros, true, true},
        {"more than 21 days", many, At(2024, 1, 1, 8, 0), 0, now, kZeros, true, true},
        {"never played (1970)", many, 0, 0, now, kZeros, true, true},
        {"corrupt date far in the past", many, std::numeric_limits<std::int64_t>::min(), 0, now, kZeros, true, true},
        {"clock behind the last play", Days({"1,2,1"}), At(2025, 6, 16, 8, 0), 0, now, Days({"1,2,1"}), false,
         false},
        {"already shifted today, no level since: today still to be marked", Days({"1,2,1", "0"}),
         At(2025, 6, 14, 8, 0), At(2025, 6, 15, 0, 0), now, Days({"1,2,1", "0"}), true, false},
        {"already shifted today, a level counted since", Days({"1,2,1", "1,0,1"}), At(2025, 6, 15, 0, 0, 30),
         At(2025, 6, 15, 0, 0), now, Days({"1,2,1", "1,0,1"}), false, false},
        {"shifted yesterday, no level since", Days({"1,2,1", "0"}), At(2025, 6, 13, 8, 0),
         At(2025, 6, 14, 1, 0), now, Days({"1,2,1", "0", "0"}), true, true},
        {"not 21 entries: left as it is", "0-1,2,1", At(2025, 6, 14, 8, 0), 0, now, "0-1,2,1", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FieldWriteStub rowStore;
        EventSpy rowMenu(GameManager::OnStartMenu);
        EventSpy rowReset(StableRewardEvents::OnResetStableEvent);
        UserActivity* a = make();
        DataBaseManager::OnDataLoaded.raise(Player(row.record, row.lastPlay, 0, row.lastShift));
        serverNow = row.now;
        startStep();

        EXPECT_EQ(a->twentyDayActivity, row.expected);
        EXPECT_EQ(a->isNewDay, row.newDay);
        EXPECT_EQ(rowMenu.count(), 1u);
        // This must be an ASSERT, because the next line reads the last recorded event and needs
        // one to exist. The event carries the last play date as it was loaded, whatever the shift
        // did.
        ASSERT_EQ(rowReset.count(), 1u);
        EXPECT_EQ(std::get<0>(rowReset.last()).time_since_epoch().count(), row.lastPlay);
        if (row.written) {
            EXPECT_EQ(rowStore.valuesOf("general/tda"), std::vector<FieldValue>{FieldValue(row.expected)});
            // The shift date is stored as the full server time of the shift, not rounded down to
            // midnight.
            EXPECT_EQ(rowStore.stored.at("general/tdsd"), FieldValue(row.now));
        } else {
            EXPECT_EQ(rowStore.count("general/tda"), 0);
        }
        a->gameObject()->SetActive(false);
    }
}

// The start step may run many times a day, but only the first run on a new UTC day may add a zero.
// This is checked within one run, across a restart and over the next midnight.
TEST_F(UserActivityTest, ShiftsOncePerServerDayHoweverOftenTheStartStepRuns) {
    serverNow = At(2025, 6, 15, 9, 0);
    UserActivity* a = make();
    DataBaseManager::OnDataLoaded.raise(Player(Days({"1,2,1"}), At(2025, 6, 14, 20, 0)));
    startStep();
    ASSERT_EQ(a->twentyDayActivity, Days({"1,2,1", "0"}));

    // A spent life, then a resume, fetch again on the same day.
    serverNow = At(2025, 6, 15, 11, 0);
    startStep();
    serverNow = At(2025, 6, 15, 23, 0);
    startStep();
    EXPECT_EQ(a->twentyDayActivity, Days({"1,2,1", "0"}));
    EXPECT_EQ(store.count("general/tda"), 1);
    EXPECT_EQ(startMenu.count(), 3u);

    // The next app start on the same day reads back what was stored.
    a->gameObject()->SetActive(false);
    UserActivity* next = make();
    FieldMap reread = Stored();
    // No level was started, so the stub never received a play date and its contents lack this key.
    // The test puts the original date back, as the real record would still have it.
    reread["general/lpud"] = At(2025, 6, 14, 20, 0); // no level was started since
    DataBaseManager::OnDataLoaded.raise(reread);
    startStep();
    EXPECT_EQ(next->twentyDayActivity, Days({"1,2,1", "0"}));
    EXPECT_EQ(store.count("general/tda"), 1);

    // The day after, one step more and no more.
    serverNow = At(2025, 6, 16, 0, 30);
    // The 16th is two days after the last play but one day after the last shift, so one zero is
    // added. Counting from the play date alone would add two.
    startStep();
    startStep();
    EXPECT_EQ(next->twentyDayActivity, Days({"1,2,1", "0", "0"}));
    EXPECT_EQ(store.count("general/tda"), 2);
}

// Shifting and playing may happen in different runs on one day. The second run finds today's entry
// already in place as "0" and must still treat the day as new, or Play would leave the "0"
// unmarked and the levels would be lost.
TEST_F(UserActivityTest, ALaterRunOnTheDayOfAShiftCountsItsLevelsAsTheShiftingRunDoes) {
    const FieldMap yesterday = Player(Days({"1,2,1"}), At(2025, 6, 14, 20, 0));
    // What one run gives: the shift, then a level started and lost.
    serverNow = At(2025, 6, 15, 9, 0);
    UserActivity* single = make();
    DataBaseManager::OnDataLoaded.raise(yesterday);
    startStep();
    levelStart();
    const std::string oneRun = *single->twentyDayActivity;
    ASSERT_EQ(oneRun, Days({"1,2,1", "1,0,1"}));
    single->gameObject()->SetActive(false);

    struct Row {
        const char* name;
        std::int64_t secondRunAt;
        int levels; // started and lost in the second run
        std::string expected;
    };
    const Row rows[] = {
        {"an hour later, one level", At(2025, 6, 15, 10, 0), 1, oneRun},
        {"an hour later, three levels", At(2025, 6, 15, 10, 0), 3, Days({"1,2,1", "1,0,3"})},
        {"just before midnight", At(2025, 6, 15, 23, 59), 1, oneRun},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FieldWriteStub rowStore;
        // Run 1 shifts the record and the player leaves without a level.
        serverNow = At(2025, 6, 15, 9, 0);
        UserActivity* first = make();
        DataBaseManager::OnDataLoaded.raise(yesterday);
        startStep();
        first->gameObject()->SetActive(false);

        // Run 2 reads back what run 1 stored, taps Play and loses.
        FieldMap reread;
        // Only what run 1 wrote is read back, so there is no play date and it loads as 0. The
        // shift date alone then keeps the second run from seeing a gap since 1970 and wiping the
        // record.
        for (const auto& [key, value] : rowStore.stored) reread[key] = value;
        ASSERT_EQ(reread.count("general/tdsd"), 1u);
        serverNow = row.secondRunAt;
        UserActivity* second = make();
        DataBaseManager::OnDataLoaded.raise(reread);
        startStep();
        for (int i = 0; i < row.levels; ++i) {
            levelStart();
            // Two minutes lie between level starts. Three starts give "1,0,3": the day is marked
            // once and each Fail adds one to the last field.
            serverNow += 120;
        }
        EXPECT_EQ(second->twentyDayActivity, row.expected);
        EXPECT_EQ(rowStore.stored.at("general/tda"), FieldValue(row.expected));
        EXPECT_EQ(log.count(LogType::Warning, "Last entry does not contain expected number of elements"), 0);
        second->gameObject()->SetActive(false);
    }
}

// The shift date may be stored only after the shifted record. If it were stored although the
// record failed, the next start would take the old record for a shifted one and the day would be
// missing from it.
TEST_F(UserActivityTest, AShiftWhoseWriteFailedIsNotMarkedAsStored) {
    serverNow = At(2025, 6, 15, 9, 0);
    UserActivity* a = make();
    const FieldMap before = Player(Days({"1,2,1"}), At(2025, 6, 14, 20, 0));
    DataBaseManager::OnDataLoaded.raise(before);
    store.failKey("general/tda");
    startStep();
    EXPECT_EQ(a->twentyDayActivity, Days({"1,2,1", "0"}));
    EXPECT_EQ(store.count("general/tdsd"), 0);
    EXPECT_EQ(log.count(LogType::Error, "Failed to update Activity Twenty Day Activity data"), 1);
    // Not again in this run,
    startStep();
    EXPECT_EQ(a->twentyDayActivity, Days({"1,2,1", "0"}));
    EXPECT_EQ(store.count("general/tda"), 1);

    // but the next start, reading the unshifted record, shifts it once.
    store.clearFailures();
    a->gameObject()->SetActive(false);
    UserActivity* next = make();
    // The same record is raised again because the failed write left the stored one unchanged,
    // without a shift date. The new component therefore shifts from the play date, once.
    DataBaseManager::OnDataLoaded.raise(before);
    startStep();
    EXPECT_EQ(next->twentyDayActivity, Days({"1,2,1", "0"}));
    EXPECT_EQ(store.stored.at("general/tda"), FieldValue(Days({"1,2,1", "0"})));
}

TEST_F(UserActivityTest, StartUpLinkFromTheServerTimeToTheMainMenu) {
    // The real clock answers the server time from here on.
    TimeManager::OnServerTime.detachAll(this);
    Ostrel::Platform::Reachability::SetOffline(false);
    const std::int64_t fetched = At(2025, 6, 15, 9, 0);
    GameObject* managers = GameObject::Create("Managers");
    TimeManager* clock = managers->AddComponent<TimeManager>();
    // The request returns an already completed task with the JSON shape that TimeManager reads, so
    // no network is involved.
    clock->serverTimeRequest = [fetched] {
        return Task<std::string>::FromResult("{\"timestamp\":{\"_seconds\":" + std::to_string(fetched) +
                                             ",\"_nanoseconds\":0}}");
    };
    UserActivity* a = managers->AddComponent<UserActivity>();
    DataBaseManager::OnDataLoaded.raise(Player(Days({"1,2,1"}), At(2025, 6, 14, 20, 0), 0));
    EventSpy fetchedSignal(GameManager::OnActivetedManagerItems);

    ASSERT_TRUE(driver.runUntil([&] { return fetchedSignal.count() == 1; }, 30));
    // The two advances bracket the delay: 0.9 seconds after the signal nothing has happened yet,
    // and at about 1.1 seconds the shift is done and the menu has opened.
    driver.advanceSeconds(0.9);
    EXPECT_EQ(startMenu.count(), 0u);
    EXPECT_EQ(a->twentyDayActivity, Days({"1,2,1"}));

    driver.advanceSeconds(0.2);
    EXPECT_EQ(startMenu.count(), 1u);
    EXPECT_EQ(a->twentyDayActivity, Days({"1,2,1", "0"}));
    EXPECT_TRUE(a->isNewDay);

    // A resume fetches again: the menu opens again, the record stays.
    TimeManager::onGetServerTime.raise();
    ASSERT_TRUE(driver.runUntil([&] { return fetchedSignal.count() == 2; }, 30));
    driver.advanceSeconds(1.2);
    EXPECT_EQ(startMenu.count(), 2u);
    EXPECT_EQ(a->twentyDayActivity, Days({"1,2,1", "0"}));
    EXPECT_EQ(store.count("general/tda"), 1);
}

TEST_F(UserActivityTest, DisablingDetachesEveryHandler) {
    UserActivity* a = make();
    a->setEnabled(false);
    EXPECT_FALSE(DataBaseManager::OnDataLoaded.hasHandlers());
    EXPECT_FALSE(UserActivity::OnUpdateTwentyDayActivity.hasHandlers());
    EXPECT_FALSE(UserActivity::OnUpdatePlayerPointsBasedOnTime.hasHandlers());
    EXPECT_FALSE(UserActivity::OnDifficultyDecision.hasHandlers());
    EXPECT_FALSE(UserActivity::OnSetDifficultyDecision.hasHandlers());
    // This event has no handler check above, so it is tested by its effect: the wait is longer
    // than the shift delay, and still no menu opens.
    GameManager::OnActivetedManagerItems.raise();
    driver.advanceSeconds(1.5);
    EXPECT_EQ(startMenu.count(), 0u);
    a->setEnabled(true);
    // Enabling again must attach one handler, not add to old ones. With two, each level start
    // would be counted twice.
    EXPECT_EQ(UserActivity::OnUpdateTwentyDayActivity.handlerCount(), 1u);
}

// ===== A new player =====

TEST_F(UserActivityTest, NewPlayerFromDefaultToTheFirstWin) {
    serverNow = At(2025, 6, 15, 9, 0);
    UserActivity* a = make();
    DataBaseManager::OnDataLoaded.raise(FieldMap{});
    startStep();
    // Zeros shifted by any number of days are still zeros, so the record looks untouched. The
    // new-day flag is what shows that the step ran, and Play needs it to mark the first day.
    EXPECT_EQ(a->twentyDayActivity, kZeros);
    EXPECT_TRUE(a->isNewDay);

    levelStart();
    EXPECT_EQ(a->twentyDayActivity, Days({"1,0,1"}));
    EXPECT_FALSE(a->isNewDay);
    EXPECT_EQ(store.stored.at("general/tda"), FieldValue(Days({"1,0,1"})));

    // The win takes one from the not-won field and adds one to the wins, so "1,0,1" becomes
    // "1,1,0" and the total of levels stays 1.
    UserActivity::OnUpdateTwentyDayActivity.raise(GameStatus::Success);
    driver.advance(2);
    EXPECT_EQ(store.stored.at("general/tda"), FieldValue(Days({"1,1,0"})));
}

// Loading leaves memory empty until the default is stored. If the start step comes first, it has
// to supply the default itself, so that the menu opens and levels can be counted. The confirmation
// arriving later must then leave memory alone.
TEST_F(UserActivityTest, NewPlayerWhoseDefaultIsNotStoredYetStillReachesTheMenu) {
    serverNow = At(2025, 6, 15, 9, 0);
    UserActivity* a = make();
    store.hold = true;
    DataBaseManager::OnDataLoaded.raise(FieldMap{});
    startStep();
    EXPECT_EQ(startMenu.count(), 1u);
    EXPECT_EQ(a->twentyDayActivity, kZeros);

    levelStart();
    EXPECT_EQ(a->twentyDayActivity, Days({"1,0,1"}));
    // The default's late confirmation does not wipe the day's level.
    store.releaseAll();
    driver.advance(3);
    EXPECT_EQ(a->twentyDayActivity, Days({"1,0,1"}));
    EXPECT_EQ(store.stored.at("general/tda"), FieldValue(Days({"1,0,1"})));
}

// ===== Level start and win =====

TEST_F(UserActivityTest, ActivityEntryTable) {
    struct Row {
        const char* name;
        std::optional<std::string> record; // nullopt: never loaded
        bool newDay;
        std::vector<GameStatus> steps;
        std::optional<std::string> expected; // memory afterwards
        int writes;                          // writes of "general/tda"
        LogType logType;
        const char* logText; // "" for none
    };
    // An entry reads day mark, wins, not won. Play writes the record even when it changes nothing,
    // so Play and Fail on a marked day make two writes. In the five-step row "0" goes through
    // "1,0,0", "1,0,1", "1,1,0", "1,1,0" and "1,1,1". On an unmarked "0" without a new day, Play
    // writes it unchanged and Fail only warns, hence one write. A record without 21 entries
    // changes in memory but is not stored.
    const Row rows[] = {
        {"same day: one more not won", Days({"1,2,1"}), false, {GameStatus::Play, GameStatus::Fail},
         Days({"1,2,2"}), 2, LogType::Info, ""},
        {"first level of a new day", Days({"1,2,1", "0"}), true, {GameStatus::Play, GameStatus::Fail},
         Days({"1,2,1", "1,0,1"}), 2, LogType::Info, ""},
        {"a win moves a level to the wins", Days({"1,2,3"}), false, {GameStatus::Success}, Days({"1,3,2"}), 1,
         LogType::Info, ""},
        {"new day marked once only", Days({"1,2,1", "0"}), true,
         {GameStatus::Play, GameStatus::Fail, GameStatus::Success, GameStatus::Play, GameStatus::Fail},
         Days({"1,2,1", "1,1,1"}), 5, LogType::Info, ""},
        {"day entry 0 without a new day", Days({"1,2,1", "0"}), false, {GameStatus::Play, GameStatus::Fail},
         Days({"1,2,1", "0"}), 1, LogType::Warning,
         "Error Code : Last entry does not contain expected number of elements."},
        {"never loaded", std::nullopt, false, {GameStatus::Play}, std::nullopt, 0, LogType::Error,
         "twentyDayActivity is empty or null."},
        {"empty record", "", false, {GameStatus::Fail}, "", 0, LogType::Error, "twentyDayActivity is empty or null."},
        {"last entry empty", Days({"1,2,1"}) + "-", false, {GameStatus::Fail}, Days({"1,2,1"}) + "-", 0,
         LogType::Error, "Last entry in entries array is empty or null."},
        {"entry not made of numbers", Days({"1,x,1"}), false, {GameStatus::Success}, Days({"1,x,1"}), 0,
         LogType::Warning, "not made of numbers"},
        {"not 21 entries: memory only", "0-1,0,0", false, {GameStatus::Fail}, "0-1,0,1", 0, LogType::Warning,
         "not written"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FieldWriteStub rowStore;
        log.clear();
        UserActivity* a = make();
        // Memory is set directly instead of through a load, because loading a record without the
        // key would store the default, and the flag would need a start step.
        a->twentyDayActivity = row.record;
        a->isNewDay = row.newDay;
        for (GameStatus status : row.steps) UserActivity::OnUpdateTwentyDayActivity.raise(status);
        driver.advance(2);
        EXPECT_EQ(a->twentyDayActivity, row.expected);
        EXPECT_EQ(rowStore.count("general/tda"), row.writes);
        if (row.writes > 0) {
            EXPECT_EQ(rowStore.stored.at("general/tda"), FieldValue(*row.expected));
        }
        if (*row.logText) {
            EXPECT_EQ(log.count(row.logType, row.logText), 1);
        }
        // The condition joins both tests before the choice, so one error is expected only in rows
        // that name an error text. Rows expecting a warning or nothing must log no error at all.
        EXPECT_EQ(log.count(LogType::Error), row.logType == LogType::Error && *row.logText ? 1 : 0);
        a->gameObject()->SetActive(false);
    }
}

// ===== Play fullness =====

TEST_F(UserActivityTest, FullnessRiseAndFallTable) {
    struct Row {
        const char* name;
        int fullness;
        std::int64_t secondsSinceLast;
        std::optional<int> expected; // nullopt: the start is not counted
    };
    // Below 30 seconds, or with the clock behind, the start is ignored. From 30 to 299 seconds the
    // fullness rises by 5. From 300 seconds it falls by the whole minutes passed: 762 seconds are
    // 12.7 minutes, so 20 - 12 = 8. After 40 minutes 20 - 40 would be negative and is held at 0.
    const Row rows[] = {
        {"2 minutes: +5", 20, 120, 25},
        {"30 s is the first counted start", 20, 30, 25},
        {"4 min 59 s: +5", 20, 299, 25},
        {"5 minutes: -5", 20, 300, 15},
        {"12.7 minutes: the whole minutes go", 20, 762, 8},
        {"40 minutes: not below 0", 20, 2400, 0},
        {"20 s: not counted", 20, 20, std::nullopt},
        {"clock behind: not counted", 20, -600, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FieldWriteStub rowStore;
        UserActivity* a = make();
        const std::int64_t last = At(2025, 6, 15, 9, 0);
        DataBaseManager::OnDataLoaded.raise(Player(Days({}), last, row.fullness));
        serverNow = last + row.secondsSinceLast;
        UserActivity::OnUpdatePlayerPointsBasedOnTime.raise();
        driver.advance(2);
        if (row.expected) {
            EXPECT_EQ(a->currentPlayFullnes, *row.expected);
            EXPECT_EQ(rowStore.stored.at("general/ucpf"), FieldValue(*row.expected));
            EXPECT_EQ(rowStore.stored.at("general/lpud"), FieldValue(serverNow));
            EXPECT_EQ(a->lastPlayDate, serverNow);
        } else {
            EXPECT_EQ(a->currentPlayFullnes, row.fullness);
            // A start that is not counted must not store its time either. Otherwise quick restarts
            // would keep moving the date forward, and the gap would never reach 30 seconds.
            EXPECT_TRUE(rowStore.writes.empty());
            EXPECT_EQ(a->lastPlayDate, last);
        }
        a->gameObject()->SetActive(false);
    }
    // Several rows fall under five minutes and the log is not cleared between rows, so only a
    // lower bound is checked. The 12.7 text belongs to a single row and must appear exactly once.
    EXPECT_GE(log.count(LogType::Info, "Geçen süre 5 dakikadan az."), 1);
    EXPECT_EQ(log.count(LogType::Info, "Geçen süre 5 dakikadan fazla. Tam olarak 12.7 dakika geçti."), 1);
}

TEST_F(UserActivityTest, FirstCountedStartOfANewPlayerEmptiesTheFullness) {
    UserActivity* a = make();
    DataBaseManager::OnDataLoaded.raise(FieldMap{});
    // Without a stored date the gap runs from 1970, many millions of minutes, so any fullness
    // drops to 0. Starting from 40 makes the drop visible, since the loaded value is 0 already.
    a->currentPlayFullnes = 40;
    UserActivity::OnUpdatePlayerPointsBasedOnTime.raise();
    driver.advance(2);
    EXPECT_EQ(a->currentPlayFullnes, 0);
    EXPECT_EQ(a->lastPlayDate, serverNow);
}

TEST_F(UserActivityTest, TheLastPlayDateMovesOnlyWithAStoredWrite) {
    const std::int64_t last = At(2025, 6, 15, 9, 0);
    struct Row {
        const char* name;
        std::vector<std::string> failing;
        bool moves;
    };
    // One successful write of the two is enough to move the date in memory. When both fail it
    // stays, so the next start measures its gap from the old date, while the fullness has already
    // risen from 20 to 25 in all three rows.
    const Row rows[] = {
        {"both fail", {"general/ucpf", "general/lpud"}, false},
        {"only the fullness stored", {"general/lpud"}, true},
        {"only the date stored", {"general/ucpf"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FieldWriteStub rowStore;
        for (const auto& key : row.failing) rowStore.failKey(key);
        UserActivity* a = make();
        DataBaseManager::OnDataLoaded.raise(Player(Days({}), last, 20));
        serverNow = last + 120;
        UserActivity::OnUpdatePlayerPointsBasedOnTime.raise();
        driver.advance(2);
        EXPECT_EQ(a->currentPlayFullnes, 25); // memory keeps the new value
        EXPECT_EQ(a->lastPlayDate, row.moves ? serverNow : last);
        a->gameObject()->SetActive(false);
    }
}

// ===== The difficulty decision =====

TEST_F(UserActivityTest, DifficultyDecisionIsTheMotivationSentToTheSmartDrop) {
    UserActivity* a = make();
    // The motivation passes through unscaled, with both ends of the range tried. The decision is
    // kept in the component and also sent to the smart drop, once per request.
    for (int value : {0, 35, 100}) {
        SCOPED_TRACE(value);
        motivation = value;
        UserActivity::OnDifficultyDecision.raise();
        EXPECT_FLOAT_EQ(std::get<0>(decisions.last()), static_cast<float>(value));
        EXPECT_FLOAT_EQ(a->gameDifficultyDecision, static_cast<float>(value));
    }
    EXPECT_EQ(decisions.count(), 3u);

    // The debug slider holds until the next level start.
    UserActivity::OnSetDifficultyDecision.raise(80.0f);
    EXPECT_FLOAT_EQ(a->gameDifficultyDecision, 80.0f);
    motivation = 35;
    // No record was loaded, so the two activity events of the level start have nothing to count.
    // The difficulty event still reads the motivation anew, and 35 replaces the 80 set by hand.
    levelStart();
    EXPECT_FLOAT_EQ(a->gameDifficultyDecision, 35.0f);
    EXPECT_FLOAT_EQ(std::get<0>(decisions.last()), 35.0f);
}

} // namespace
