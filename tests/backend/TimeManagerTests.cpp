// The clock and lives: loading, the one-second tick and its restores, the
// life operations and their queue, unlimited-life time, the fetch and its
// retry, the day change at 04:00 local time and the countdown texts.

#include "backend/TimeManager.h"

#include "backend/DataBaseManager.h"
#include "backend/DeviceManager.h"
#include "backend/FieldWriteStub.h"
#include "backend/UserManager.h"
#include "events/DailySpinEvents.h"
#include "events/ShopManagerEvents.h"
#include "foundation/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/Reachability.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>

using Ostrel::Enums::Items;
using Ostrel::GameManager::GameManager;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::LogType;
using Ostrel::Platform::Reachability;
using Ostrel::Platform::Ref;
using Ostrel::Platform::Task;
using Ostrel::Platform::TaskSource;
using Ostrel::Platform::Time;
using Ostrel::Shop::ShopManagerEvents;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::EventSpy;
using Ostrel::Testing::FieldWriteStub;
using Ostrel::User::UserManager;
using Ostrel::UserInterface::UIManager;

namespace {

// This time lies well after 04:00, so a login stored with the same value is not a new day.
constexpr std::int64_t kServerNow = 1'750'000'000; // 2025-06-15 15:06:40 UTC

// Unix seconds of a civil date and time taken as UTC.
std::int64_t At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    using namespace std::chrono;
    // The tests use this for local times as well: a wall-clock reading is kept as the seconds it
    // would have if it were UTC. Dates before 1970 give negative values.
    const sys_days date{std::chrono::year{y} / std::chrono::month{mo} / std::chrono::day{d}};
    return (date + hours{h} + minutes{mi} + seconds{s}).time_since_epoch().count();
}

// The manager needs the seconds at this place in the reply. The stray 5 nanoseconds must not
// disturb the whole-second clock.
std::string Reply(std::int64_t seconds) {
    return "{\"timestamp\":{\"_seconds\":" + std::to_string(seconds) + ",\"_nanoseconds\":5}}";
}

class TimeManagerTest : public EngineTest {
protected:
    TimeManagerTest() {
        // Reachability and the GameManager instance are static, so they are put into a known state
        // before each test and again after it.
        Reachability::SetOffline(false);
        GameManager::instance = nullptr;
    }
    ~TimeManagerTest() override {
        Reachability::SetOffline(false);
        GameManager::instance = nullptr;
    }

    // A manager whose server time is `serverAt` plus the game time gone by,
    // so a fetch later in the test sees the clock where the tick left it.
    TimeManager* make(float restoreSeconds = 60.0f) {
        GameObject* go = GameObject::Create("TimeManager");
        TimeManager* tm = go->AddComponent<TimeManager>();
        tm->timeToRestoreLife = restoreSeconds;
        // The answers are tried in a fixed order: an error, then a fixed body, then a task left
        // open, then the normal reply. A test that moves on to a later kind must first reset the
        // earlier one.
        tm->serverTimeRequest = [this] {
            ++requests;
            if (failWith) return Task<std::string>::FromError(*failWith);
            if (body) return Task<std::string>::FromResult(*body);
            if (pending) return pending->GetTask();
            // Whole seconds of game time are added: 2.7 s into the test the reply says serverAt +
            // 2.
            return Task<std::string>::FromResult(
                Reply(serverAt + static_cast<std::int64_t>(std::floor(Time::timeAsDouble()))));
        };
        return tm;
    }

    // An existing player's record.
    static FieldMap Player(int life, std::optional<double> uld, int maxlife = 5, int tlife = 0,
                           std::int64_t ulsd = 0, std::int64_t lllt = kServerNow) {
        // The default last login equals the default server time, so no day change adds its own
        // write or event to tests about lives.
        FieldMap record{{"general/life", life},      {"general/maxlife", maxlife}, {"general/tlife", tlife},
                        {"general/ulsd", ulsd},      {"general/lllt", lllt}};
        // A missing "uld" is not the same as 0. With 0 the lives are restored at once, while
        // without the key the wait counts from now.
        if (uld) record["general/uld"] = static_cast<std::int64_t>(*uld);
        return record;
    }

    // Runs until the first tick after the fetch has happened.
    void untilFirstTick() {
        ASSERT_TRUE(driver.runUntil([this] { return ticks.count() >= 1; }, 30));
    }
    // The server Unix seconds of the first tick.
    std::int64_t firstTickNow() const { return serverAt + 1; }

    FieldWriteStub store;
    // The spies are members, so they listen before a test creates its manager and miss nothing it
    // raises while loading.
    EventSpy<DailySpinEvents::GameUpdateSpinTime> ticks{DailySpinEvents::OnUpdateSpinTime};
    EventSpy<UIManager::GameTimeText> timeText{UIManager::onTimeText};
    EventSpy<UIManager::GameLifeText> lifeText{UIManager::onLifeText};
    std::int64_t serverAt = kServerNow;
    int requests = 0;
    std::optional<std::string> failWith;
    std::optional<std::string> body;
    std::optional<TaskSource<std::string>> pending;
};

// ===== Loading and the new player =====

TEST_F(TimeManagerTest, NewPlayerWritesDefaultsAndTheFirstTickFillsTheLives) {
    TimeManager* tm = make();
    DataBaseManager::OnDataLoaded.raise(FieldMap{});
    driver.advance(1);

    // Defaults, in load order; the base is 0 (not the unfetched clock), so it
    // agrees with memory and the first tick restores at once.
    EXPECT_EQ(store.valuesOf("general/uld").front(), FieldValue(0));
    EXPECT_EQ(store.valuesOf("general/life").front(), FieldValue(0));
    EXPECT_EQ(store.stored.at("general/maxlife"), FieldValue(5));
    EXPECT_EQ(store.stored.at("general/tlife"), FieldValue(0));
    EXPECT_EQ(store.stored.at("general/ulsd"), FieldValue(0));
    EXPECT_EQ(store.stored.at("general/lllt"), FieldValue(0)); // no zone: offset 0 of clock 0
    EXPECT_EQ(tm->currentLifes, 0);
    // After a single frame the fetched time has not reached the clock, so it still answers 0.
    EXPECT_EQ(tm->SetServerTime(), 0);

    // With base 0 the whole time since 1970 counts as elapsed. That is far more than five periods,
    // so the lives go from 0 to the cap of 5 and the base moves up to the tick's own time.
    untilFirstTick();
    driver.advance(2);
    EXPECT_EQ(store.stored.at("general/life"), FieldValue(5));
    EXPECT_EQ(store.stored.at("general/uld"), FieldValue(firstTickNow()));
    EXPECT_EQ(tm->currentLifes, 5);
    EXPECT_EQ(std::get<0>(lifeText.last()), 5);

    driver.advanceSeconds(1.0);
    EXPECT_EQ(timeText.last(), std::make_tuple(std::string("Full"), true, true));
}

TEST_F(TimeManagerTest, StoredValuesAreTakenWithoutWriting) {
    TimeManager* tm = make();
    // The numbers are all different, so two fields read from each other's key would be noticed.
    // They are checked without running a frame, so loading has to fill the fields within the event
    // itself.
    DataBaseManager::OnDataLoaded.raise(Player(2, 1000.0, 8, 300, 1234, 99));
    EXPECT_EQ(tm->currentLifes, 2);
    EXPECT_EQ(tm->updatedTimestampDouble, 1000.0);
    EXPECT_EQ(tm->maxLives, 8);
    EXPECT_EQ(tm->currentTimeLifes, 300);
    // Until a tick has run, the clock answers with the stored save time, here "ulsd".
    EXPECT_EQ(TimeManager::OnServerTime.raise(), 1234);
    EXPECT_EQ(tm->lastLoginLocalTime, 99);
    EXPECT_EQ(std::get<0>(lifeText.last()), 2);
    // A complete record needs no defaults, and loading must not write back what it has just read.
    EXPECT_TRUE(store.writes.empty());
}

// ===== The tick: restores =====

TEST_F(TimeManagerTest, TickRestoresLivesAsTheBaseAndPeriodSay) {
    struct Row {
        const char* name;
        float period;
        int lives;
        std::optional<double> base; // nullopt: no "uld" stored
        std::int64_t server;
        // The "life" written with the base moved to now: a restore, or the
        // lives as they are when the base counts from now.
        std::optional<int> written;
        std::string text;
        bool full;
    };
    // The bases are given relative to the first tick, one second after the server's answer,
    // because that is when the elapsed time is first worked out.
    const std::int64_t now = kServerNow + 1;
    const std::int64_t late = 5'000'000'000; // a clock past the 32-bit range
    // With a period of 60 and a base 130 s old, 130 / 60 gives 2 lives and 10 s over, so 3 becomes
    // 5 and 50 s are left to show. Base 0 leaves 41 s over, hence "00:19". The long row has 2^32 +
    // 30 s elapsed; cut to 32 bits that would be 30 s and no life at all, while the full value
    // leaves 46 s over and shows "00:14".
    const Row rows[] = {
        {"three of five, base 130 s ago", 60, 3, double(now - 130), kServerNow, 5, "00:50", false},
        {"one of five, base 70 s ago", 60, 1, double(now - 70), kServerNow, 2, "00:50", false},
        {"not due yet", 60, 3, double(now - 50), kServerNow, std::nullopt, "00:10", false},
        {"base in the future counts from now", 60, 3, double(now + 100), kServerNow, 3, "01:00", false},
        {"base before 1970 counts from now", 60, 3, -62135596800.0, kServerNow, 3, "01:00", false},
        {"no base stored counts from now", 60, 3, std::nullopt, kServerNow, 3, "01:00", false},
        {"base 0 restores at once", 60, 0, 0.0, kServerNow, 5, "00:19", false},
        {"a period below 1 s is 1 s", 0.25f, 3, double(now - 1), kServerNow, 4, "00:01", false},
        {"elapsed beyond 32 bits still counts", 60, 3, double(late + 1 - 4294967326LL), late, 5, "00:14", false},
        {"full", 60, 5, double(now - 5000), kServerNow, std::nullopt, "Full", true},
        {"granted above the cap", 60, 7, double(now - 5000), kServerNow, std::nullopt, "Full", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FieldWriteStub rowStore;
        EventSpy rowTicks(DailySpinEvents::OnUpdateSpinTime);
        EventSpy rowTexts(UIManager::onTimeText);
        serverAt = row.server;
        TimeManager* tm = make(row.period);
        // The last login is the row's own server time, so no row counts as a new day.
        DataBaseManager::OnDataLoaded.raise(Player(row.lives, row.base, 5, 0, 0, row.server));
        ASSERT_TRUE(driver.runUntil([&] { return rowTicks.count() >= 1; }, 30));
        ASSERT_GE(rowTexts.count(), 1u);
        // The first text goes out while the restore is still being written. That is why a row that
        // ends with 5 lives shows a countdown here and not "Full".
        const auto& [text, isLife, isFull] = rowTexts.calls().front();
        EXPECT_EQ(text, row.text);
        EXPECT_TRUE(isLife);
        EXPECT_EQ(isFull, row.full);
        // Memory follows the store, so the new lives are visible only after the write has been
        // answered.
        driver.advance(2);
        if (row.written) {
            ASSERT_EQ(rowStore.count("general/life"), 1);
            EXPECT_EQ(rowStore.stored.at("general/life"), FieldValue(*row.written));
            // The base is stored as the time of the tick, together with the lives, so the next
            // period counts from there.
            EXPECT_EQ(rowStore.stored.at("general/uld"), FieldValue(row.server + 1));
            EXPECT_EQ(tm->currentLifes, *row.written);
        } else {
            // Lives above the cap are left alone: 7 of 5 is shown as full and is not cut back to
            // 5.
            EXPECT_EQ(rowStore.count("general/life"), 0);
            EXPECT_EQ(tm->currentLifes, row.lives);
        }
        // The managers listen to static events, so the old one has to be gone before the next row
        // loads its data, or both would answer.
        GameObject::Destroy(tm->gameObject());
        driver.advance(1);
    }
}

// A base that counts from now is stored, so the lives go on coming back
// across restarts and not only while the game stays open a whole period.
TEST_F(TimeManagerTest, ABaseThatCountsFromNowCarriesOverToTheNextRun) {
    // Half an hour is far longer than the 3 s the first run lasts, so nothing can be restored
    // before it ends.
    constexpr float kPeriod = 1800.0f;
    // The future base lies a whole day ahead. Two hours later it would still be in the future, so
    // it cannot become usable just by waiting.
    const std::pair<const char*, std::optional<double>> bases[] = {
        {"no base stored", std::nullopt},
        {"base before 1970", -62135596800.0},
        {"base in the future", double(kServerNow + 86400)},
    };
    for (const auto& [name, base] : bases) {
        SCOPED_TRACE(name);
        FieldWriteStub rowStore;
        EventSpy rowTicks(DailySpinEvents::OnUpdateSpinTime);
        serverAt = kServerNow;
        TimeManager* first = make(kPeriod);
        const FieldMap record = Player(3, base);
        DataBaseManager::OnDataLoaded.raise(record);
        ASSERT_TRUE(driver.runUntil([&] { return rowTicks.count() >= 1; }, 30));
        driver.advanceSeconds(3.0);
        EXPECT_EQ(first->currentLifes, 3);
        GameObject::Destroy(first->gameObject());
        driver.advance(1);

        // Two hours later the game starts again on what the first run stored.
        FieldMap reread = record;
        // What the first run wrote is laid over the original record, as a database would hand it
        // back. If no base had been written, the second run would count from now again and stay at
        // 3.
        for (const auto& [key, value] : rowStore.stored) reread[key] = value;
        serverAt = kServerNow + 7200;
        // The spy spans both runs, so the second run's first tick is recognised by the count going
        // up, not by its being at least 1.
        const std::size_t ticksBefore = rowTicks.count();
        TimeManager* second = make(kPeriod);
        DataBaseManager::OnDataLoaded.raise(reread);
        ASSERT_TRUE(driver.runUntil([&] { return rowTicks.count() > ticksBefore; }, 30));
        driver.advance(3);
        // Two hours are four periods of 1800 s. 3 + 4 would be 7, and the cap makes it 5.
        EXPECT_EQ(second->currentLifes, 5);
        EXPECT_EQ(rowStore.stored.at("general/life"), FieldValue(5));
        GameObject::Destroy(second->gameObject());
        driver.advance(1);
    }
}

// A tick that came while a restore write was pending used to restore again
// from the unchanged base, adding the lives twice.
TEST_F(TimeManagerTest, PendingRestoreIsNotAppliedTwiceAndLaterChangesBuildOnIt) {
    TimeManager* tm = make();
    // The base is 130 s before the first tick, which makes two lives due.
    DataBaseManager::OnDataLoaded.raise(Player(3, double(kServerNow + 1 - 130)));
    store.hold = true;
    untilFirstTick();
    // Further ticks pass while the write is unanswered. The base in memory is still the old one,
    // so each of them finds the same two lives due and must not write them again.
    driver.advanceSeconds(3.0);
    EXPECT_EQ(store.count("general/life"), 1);
    EXPECT_EQ(store.heldCount(), 2); // "uld" and "life"
    EXPECT_EQ(tm->currentLifes, 3);

    // A spent life waits for the restore and counts from its result.
    TimeManager::onLifeDecrease.raise();
    // The spent life is queued. Writing now would start from the 3 still in memory and lose the
    // restore.
    EXPECT_EQ(store.count("general/life"), 1);
    // This lets go of the restore alone. Its success sets memory to 5, and only then is the queued
    // change worked out, as 5 - 1 = 4.
    store.releaseAll();
    driver.advance(2);
    EXPECT_EQ(tm->currentLifes, 5);
    // The second write exists but is held in its turn, which is why memory still said 5 just
    // above.
    ASSERT_EQ(store.count("general/life"), 2);
    EXPECT_EQ(store.valuesOf("general/life").back(), FieldValue(4));
    store.releaseAll();
    driver.advance(2);
    EXPECT_EQ(tm->currentLifes, 4);
    EXPECT_EQ(store.stored.at("general/life"), FieldValue(4));
}

TEST_F(TimeManagerTest, SpentLifeReturnsOnePeriodAfterItsWriteSucceeded) {
    TimeManager* tm = make();
    // The lives are full, so the base from 10 s before the server time has no effect until a life
    // is spent.
    DataBaseManager::OnDataLoaded.raise(Player(5, double(kServerNow - 10)));
    untilFirstTick();
    const int requestsBefore = requests;
    TimeManager::onLifeDecrease.raise();
    driver.advance(2);
    ASSERT_EQ(tm->currentLifes, 4);
    EXPECT_EQ(requests, requestsBefore + 1); // the restart fetched again
    EXPECT_TRUE(log.count(LogType::Info, "Can Azaldı : 4") == 1);

    // The base must have moved to the moment of spending. With the old one, more than 60 s would
    // have passed by now and the life would already be back.
    driver.advanceSeconds(57.0);
    EXPECT_EQ(store.count("general/life"), 1);
    EXPECT_EQ(tm->currentLifes, 4);
    // This makes about 62 s since the life was spent, just over one period, so the second write is
    // the returned life.
    driver.advanceSeconds(5.0);
    EXPECT_EQ(store.count("general/life"), 2);
    EXPECT_EQ(tm->currentLifes, 5);
}

TEST_F(TimeManagerTest, LifeOperationsFollowTheirRules) {
    enum class Op { Decrease, WinBack, GrantLife, GrantCoin };
    struct Row {
        const char* name;
        int lives;
        int unlimited;
        Op op;
        std::optional<int> written;
    };
    const Row rows[] = {
        {"a spent life", 3, 0, Op::Decrease, 2},
        {"no life spent while unlimited time runs", 3, 120, Op::Decrease, std::nullopt},
        {"a life won back", 3, 0, Op::WinBack, 4},
        {"no life won back at the cap", 5, 0, Op::WinBack, std::nullopt},
        {"no life won back while unlimited time runs", 3, 60, Op::WinBack, std::nullopt},
        {"a grant goes past the cap", 4, 0, Op::GrantLife, 7},
        {"a grant counts during unlimited time", 4, 60, Op::GrantLife, 7},
        {"other kinds are not lives", 4, 0, Op::GrantCoin, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FieldWriteStub rowStore;
        GameObject* go = GameObject::Create("TimeManager");
        TimeManager* tm = go->AddComponent<TimeManager>();
        // No answer means no tick, so whatever is written comes from the operation under test and
        // not from a restore.
        tm->serverTimeRequest = [] { return TaskSource<std::string>().GetTask(); }; // never answers
        // The fields are set directly, without loading a record, so no defaults are written and
        // the store starts empty.
        tm->currentLifes = row.lives;
        tm->currentTimeLifes = row.unlimited;
        switch (row.op) {
        case Op::Decrease: TimeManager::onLifeDecrease.raise(); break;
        case Op::WinBack: TimeManager::onSuccessLifeData.raise(); break;
        // A grant adds its quantity without looking at the cap: 4 + 3 = 7. Winning a life back, in
        // contrast, stops at 5.
        case Op::GrantLife: ShopManagerEvents::OnGameUpdateItemQuantity.raise(Items::Life, 3); break;
        case Op::GrantCoin: ShopManagerEvents::OnGameUpdateItemQuantity.raise(Items::Coin, 3); break;
        }
        driver.advance(2);
        if (row.written) {
            // The order is part of the check: the base is written before the lives.
            EXPECT_EQ(rowStore.keys(), (std::vector<std::string>{"general/uld", "general/life"}));
            EXPECT_EQ(rowStore.stored.at("general/life"), FieldValue(*row.written));
            EXPECT_EQ(tm->currentLifes, *row.written);
        } else {
            EXPECT_TRUE(rowStore.writes.empty());
            EXPECT_EQ(tm->currentLifes, row.lives);
        }
        GameObject::Destroy(go);
        driver.advance(1);
    }
}

TEST_F(TimeManagerTest, FailedLifeWriteChangesNothingInMemory) {
    TimeManager* tm = make();
    DataBaseManager::OnDataLoaded.raise(Player(3, double(kServerNow)));
    // Just the second of the two writes fails. The base in memory must then keep its old value
    // too, or the next period would count from a change that never happened.
    store.failKey("general/life");
    TimeManager::onLifeDecrease.raise();
    driver.advance(2);
    EXPECT_EQ(tm->currentLifes, 3);
    EXPECT_EQ(tm->updatedTimestampDouble, double(kServerNow));
    EXPECT_EQ(log.count(LogType::Error, "Failed to update life data"), 1);
}

// ===== The tick: unlimited-life time =====

TEST_F(TimeManagerTest, UnlimitedLifeTimeRunsDownWithTheServerClock) {
    struct Row {
        const char* name;
        std::int64_t savedAt;                 // "ulsd"
        std::optional<std::int64_t> handedOn; // diff given to the shop on the first tick
        int left;
        std::string text;
    };
    // The first row was saved 30 s before the fetch, and the tick adds one more: 100 - 31 = 69 s,
    // shown as "01:09". A save time of 0 means there is nothing to subtract and the shop is not
    // told. A future save time is told to the shop as 0, not as a negative number that would
    // lengthen the time.
    const Row rows[] = {
        {"saved 30 s before the fetch", kServerNow - 30, 31, 69, "01:09"},
        {"never saved", 0, std::nullopt, 100, "01:40"},
        // A clock that went backwards must not add time.
        {"saved in the future", kServerNow + 500, 0, 100, "01:40"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EventSpy shop(ShopManagerEvents::OnShopTimeCalculate);
        EventSpy firstTicks(DailySpinEvents::OnUpdateSpinTime);
        EventSpy texts(UIManager::onTimeText);
        TimeManager* tm = make();
        DataBaseManager::OnDataLoaded.raise(Player(5, double(kServerNow), 5, 100, row.savedAt));
        ASSERT_TRUE(driver.runUntil([&] { return firstTicks.count() >= 1; }, 30));
        EXPECT_EQ(tm->currentTimeLifes, row.left);
        if (row.handedOn) {
            ASSERT_EQ(shop.count(), 1u);
            EXPECT_EQ(shop.last(), std::make_tuple(*row.handedOn, row.left));
        } else {
            EXPECT_EQ(shop.count(), 0u);
        }
        // The middle flag is false here and true for the life countdown. It tells the text of
        // unlimited time from the wait for the next life.
        EXPECT_EQ(texts.last(), std::make_tuple(row.text, false, false));

        // The first tick has set the time to count from, whatever was stored. From now on each row
        // loses exactly one second per tick.
        driver.advanceSeconds(1.0);
        EXPECT_EQ(tm->currentTimeLifes, row.left - 1);
        EXPECT_EQ(shop.last(), std::make_tuple(std::int64_t{1}, row.left - 1));
        GameObject::Destroy(tm->gameObject());
        driver.advance(1);
    }
}

TEST_F(TimeManagerTest, SavingTheLifeTimerStoresItAndTellsTheShop) {
    TimeManager* tm = make();
    DataBaseManager::OnDataLoaded.raise(Player(5, double(kServerNow), 5, 200, 0));
    untilFirstTick();
    // The spy is set up after the first tick, so it counts the save alone.
    EventSpy saved(ShopManagerEvents::OnSaveBoosterTimer);
    TimeManager::onSaveTimeLife.raise();
    driver.advance(2);
    // The two frames are much shorter than a second, so no tick comes between the save and this
    // comparison with the fields.
    EXPECT_EQ(store.stored.at("general/tlife"), FieldValue(tm->currentTimeLifes));
    EXPECT_EQ(store.stored.at("general/ulsd"), FieldValue(tm->previousServerTimeUnix));
    EXPECT_EQ(saved.count(), 1u);
}

TEST_F(TimeManagerTest, MaxLifeChangesOnlyWhenStored) {
    TimeManager* tm = make();
    DataBaseManager::OnDataLoaded.raise(Player(5, double(kServerNow)));
    TimeManager::OnUpdateMaxLife.raise(8);
    driver.advance(2);
    EXPECT_EQ(tm->maxLives, 8);
    // The second change goes from 8 to 5 and its write fails. The cap in memory stays at the value
    // that was last stored.
    store.failKey("general/maxlife");
    TimeManager::OnUpdateMaxLife.raise(5);
    driver.advance(2);
    EXPECT_EQ(tm->maxLives, 8);
    EXPECT_EQ(log.count(LogType::Error, "Failed to update max life"), 1);
}

// ===== Fetching the server time =====

TEST_F(TimeManagerTest, SuccessfulFetchStartsOneTickAndTheMenu) {
    EventSpy menu(GameManager::OnActivetedManagerItems);
    EventSpy fetched(TimeManager::OnServerTimeFetched);
    TimeManager* tm = make();
    DataBaseManager::OnDataLoaded.raise(Player(5, double(kServerNow), 5, 0, 777));
    // Before the first tick the clock answers the stored save time.
    EXPECT_EQ(TimeManager::OnServerTime.raise(), 777);
    untilFirstTick();
    EXPECT_EQ(menu.count(), 1u);
    ASSERT_EQ(fetched.count(), 1u);
    // Listeners get the time exactly as the server gave it, while the clock checked next already
    // includes the first tick's second.
    EXPECT_EQ(std::get<0>(fetched.last()), kServerNow);
    EXPECT_EQ(TimeManager::OnServerTime.raise(), kServerNow + 1);
    EXPECT_EQ(log.count(LogType::Info, "Time Manager -3 : Read ServerTime : 2025-06-15 15:06:40"), 1);

    // The resume restarts: no tick until the new answer, then still one a second.
    pending.emplace();
    // With the open task in place this request stays unanswered. The old tick must stop at once
    // and not go on until the answer arrives.
    TimeManager::onGetServerTime.raise();
    const std::size_t stopped = ticks.count();
    driver.advanceSeconds(3.0);
    EXPECT_EQ(ticks.count(), stopped);
    pending->SetResult(Reply(kServerNow + 100));
    driver.advance(2);
    const std::size_t resumed = ticks.count();
    driver.advanceSeconds(5.0);
    // Five ticks in five seconds show that a single tick is running. Had the old one survived the
    // restart, there would be about ten.
    EXPECT_EQ(ticks.count() - resumed, 5u);
    EXPECT_EQ(menu.count(), 2u);
    // The six seconds are the first tick, which came within the two frames after the answer, and
    // the five that followed.
    EXPECT_EQ(tm->previousServerTimeUnix, kServerNow + 100 + 6);
}

// A failed fetch used to leave the game without a clock for good.
TEST_F(TimeManagerTest, FailedFetchShowsThePanelAndRetriesWhenReachable) {
    GameObject* host = GameObject::Create("GameManager");
    // The object stays inactive so that the manager does not start up with empty panels. The
    // instance is therefore set by hand below, once the panels are in place.
    host->SetActive(false);
    GameManager* manager = host->AddComponent<GameManager>();
    GameObject* errorPanel = GameObject::Create("ErrorPanel");
    GameObject* network = GameObject::Create("NetworkPanel");
    GameObject* server = GameObject::Create("ServerPanel");
    for (GameObject* panel : {errorPanel, network, server}) panel->SetActive(false);
    manager->errorPanel = errorPanel;
    manager->networkPanel = network;
    manager->serverPanel = server;
    GameManager::instance = manager;

    EventSpy menu(GameManager::OnActivetedManagerItems);
    failWith = "unavailable: offline";
    // Being offline decides which panel is shown. The first request still goes out at loading; it
    // is the retries that wait for a connection.
    Reachability::SetOffline(true);
    make();
    DataBaseManager::OnDataLoaded.raise(Player(5, double(kServerNow)));
    driver.advance(3);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(network->activeSelf());
    EXPECT_EQ(log.count(LogType::Error, "unavailable: offline"), 1);
    EXPECT_EQ(ticks.count(), 0u);

    // Offline: no request at all; back online: the next one comes at once.
    driver.advanceSeconds(12.0);
    EXPECT_EQ(requests, 1);
    Reachability::SetOffline(false);
    // Twelve seconds offline are longer than the 5 s between retries, so one is already due and
    // goes out within two frames.
    driver.advance(2);
    EXPECT_EQ(requests, 2);

    // Reachable but still failing: no more than one request per 5 s.
    driver.advanceSeconds(20.0);
    // Twenty seconds hold at most four gaps of 5 s, so 2 + 4 = 6 is the upper limit. The lower one
    // leaves room for the frames that each round takes.
    EXPECT_GE(requests, 5);
    EXPECT_LE(requests, 6);

    // A reply that is not the expected shape shows the server panel.
    failWith.reset();
    // This is valid JSON without the expected timestamp, so the request succeeds and reading it
    // fails. The error set before had to be cleared, since it would be answered first.
    body = "{\"time\":1}";
    // Slightly more than 5 s is enough for the next retry and too short for a second one.
    driver.advanceSeconds(5.1);
    EXPECT_TRUE(server->activeSelf());
    EXPECT_EQ(ticks.count(), 0u);

    // With the body gone the normal reply is used again, so the next retry succeeds.
    body.reset();
    const int before = requests;
    driver.advanceSeconds(5.1);
    EXPECT_EQ(requests, before + 1);
    EXPECT_GE(ticks.count(), 1u);
    EXPECT_EQ(menu.count(), 1u);
    driver.advanceSeconds(20.0);
    EXPECT_EQ(requests, before + 1); // no retries once the clock runs
}

// ===== The day change =====

TEST_F(TimeManagerTest, NewDayStartsAtFourInTheMorning) {
    struct Row {
        const char* name;
        std::int64_t last;
        std::int64_t now;
        bool newDay;
    };
    // A new day means that the latest 04:00 that has passed lies after the last login. At 03:59 on
    // the 2nd that is 04:00 on the 1st, so a login at 03:00 on the 1st is a new day and one at
    // 05:00 is not. In the 1969 row both times are negative, where a division rounding towards
    // zero would pick the wrong day.
    const Row rows[] = {
        {"last login late yesterday, now just past four", At(2026, 3, 1, 23, 30, 0), At(2026, 3, 2, 4, 0, 1), true},
        {"last login after four today", At(2026, 3, 2, 4, 10, 0), At(2026, 3, 2, 23, 0, 0), false},
        {"last login just before four today", At(2026, 3, 2, 3, 59, 0), At(2026, 3, 2, 4, 1, 0), true},
        {"exactly four is not yet past it", At(2026, 3, 1, 23, 30, 0), At(2026, 3, 2, 4, 0, 0), false},
        {"before four belongs to the previous day", At(2026, 3, 1, 3, 0, 0), At(2026, 3, 2, 3, 59, 0), true},
        {"before four, seen after yesterday's four", At(2026, 3, 1, 5, 0, 0), At(2026, 3, 2, 3, 59, 0), false},
        {"a new player's first login", 0, At(2026, 3, 2, 12, 0, 0), true},
        {"before 1970", At(1969, 12, 30, 12, 0, 0), At(1969, 12, 31, 4, 0, 1), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The call takes the current time first and the last login second, the reverse of the
        // order in the rows.
        EXPECT_EQ(TimeManager::IsNewDay(row.now, row.last), row.newDay);
    }
}

// The zone's offset is taken at the moment of the check, so the day turns
// at 04:00 of the wall clock on both sides of a daylight-saving change.
TEST_F(TimeManagerTest, DayChangeFollowsTheLocalClockAcrossDaylightSaving) {
    struct Row {
        const char* name;
        std::int64_t serverUtc;
        std::int64_t lastLogin; // local
        bool newDay;
    };
    // The spring row starts at exactly 04:00:00 local, which does not count as past four, so the
    // day turns only once the clock has moved on by a second. In autumn 02:30 UTC plus one hour is
    // 03:30; with the summer offset of two hours it would read 04:30 and turn the day too early.
    const Row rows[] = {
        // Clocks went forward at 01:00 UTC: 02:00:00 UTC is 04:00 summer time.
        {"spring: just past four in summer time", At(2026, 3, 29, 2, 0, 0), At(2026, 3, 28, 23, 30, 0), true},
        // Clocks went back at 01:00 UTC: 02:30 UTC is 03:30 winter time.
        {"autumn: half past three in winter time", At(2026, 10, 25, 2, 30, 0), At(2026, 10, 24, 23, 30, 0), false},
        {"autumn: just past four in winter time", At(2026, 10, 25, 3, 0, 30), At(2026, 10, 24, 23, 30, 0), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FieldWriteStub rowStore;
        EventSpy newDay(UserManager::OnNewDayGameSeries);
        serverAt = row.serverUtc;
        TimeManager* tm = make();
        DeviceManager* device = tm->gameObject()->AddComponent<DeviceManager>();
        device->timeZone = "Europe/Berlin";
        // The device's idea of the current time follows the tested server time. Otherwise the
        // offset would be the one in force on the day the test is run.
        device->deviceUtcNow = [tm] { return tm->serverTime; };
        DataBaseManager::OnDataLoaded.raise(Player(5, double(row.serverUtc), 5, 0, 0, row.lastLogin));
        driver.advanceSeconds(1.5);
        EXPECT_EQ(newDay.count(), row.newDay ? 1u : 0u);
        if (row.newDay) {
            ASSERT_EQ(rowStore.count("general/lllt"), 1);
            const std::int64_t written = rowStore.stored.at("general/lllt").AsInteger();
            EXPECT_EQ(written, tm->lastLoginLocalTime);
            // The stored value is the local time of this login. It has to count as a new day
            // against the old value, which a UTC value written by mistake could fail to do.
            EXPECT_TRUE(TimeManager::IsNewDay(written, row.lastLogin));
        } else {
            EXPECT_EQ(rowStore.count("general/lllt"), 0);
            // The check may run more than once in this time, so at least one line is asked for.
            EXPECT_GE(log.count(LogType::Info, "The condition was not met."), 1);
        }
        GameObject::Destroy(tm->gameObject());
        driver.advance(1);
    }
}

TEST_F(TimeManagerTest, FailedDayChangeWriteIsFoundAgainNextTime) {
    EventSpy newDay(UserManager::OnNewDayGameSeries);
    TimeManager* tm = make();
    // The last login is two days old, so a new day is due whatever the hour.
    DataBaseManager::OnDataLoaded.raise(Player(5, double(kServerNow), 5, 0, 0, kServerNow - 2 * 86400));
    store.failKey("general/lllt");
    driver.advanceSeconds(1.5);
    // The event waits for the write. Raised earlier, it would come again after every restart for
    // as long as the store kept the old login.
    EXPECT_EQ(newDay.count(), 0u);
    EXPECT_EQ(tm->lastLoginLocalTime, kServerNow - 2 * 86400);
    store.clearFailures();
    // Fetching the time again repeats the day check. Memory still holds the old login, so the
    // missed day is found, and this time the write goes through.
    TimeManager::onGetServerTime.raise();
    driver.advanceSeconds(1.5);
    EXPECT_EQ(newDay.count(), 1u);
}

// ===== Texts =====

TEST_F(TimeManagerTest, CountdownTextsShowMinutesOrHours) {
    // From 3600 s on the hours are added in front: 3661 s is 1 h, 1 min and 1 s. Whole days are
    // dropped, so 90000 s, which is 25 hours, shows as "01:00:00".
    const std::pair<int, const char*> rows[] = {
        {0, "00:00"},       {59, "00:59"},       {61, "01:01"},       {3599, "59:59"},
        {3600, "01:00:00"}, {3661, "01:01:01"}, {86399, "23:59:59"}, {90000, "01:00:00"},
    };
    // The direct call is static and needs no manager, but the event is answered by one, so one has
    // to exist.
    make();
    for (const auto& [seconds, text] : rows) {
        EXPECT_EQ(TimeManager::FormatTimeFromSeconds(seconds), text) << seconds;
        EXPECT_EQ(TimeManager::OnFormatTimeFromSeconds.raise(seconds), text) << seconds;
    }
}

TEST_F(TimeManagerTest, LocalTimeAddsTheZoneOffsetToTheServerClock) {
    TimeManager* tm = make();
    DeviceManager* device = tm->gameObject()->AddComponent<DeviceManager>();
    device->timeZone = "Europe/Istanbul";
    // The clock is set directly, so neither a fetch nor a tick is involved. Istanbul is three
    // hours ahead of UTC, which carries 21:30 over midnight into the next date.
    tm->previousServerTimeUnix = At(2026, 1, 10, 21, 30, 0);
    EXPECT_EQ(TimeManager::OnGetUserLocaleTime.raise(), At(2026, 1, 11, 0, 30, 0));
    EXPECT_EQ(log.count(LogType::Info, "Local Date and Time: 2026-01-11 00:30:00"), 1);
}

} // namespace
