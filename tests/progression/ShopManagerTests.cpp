// The grant hub and the timed items: what each kind of item credits, grants
// that overlap or fail, unlimited lives granted before the first tick, the
// countdown of the unlimited boosters, their time texts, their load, save
// and reset.

#include "events/BoosterManagerEvents.h"
#include "events/ShopManagerEvents.h"
#include "events/StableRewardEvents.h"
#include "events/TicketManagerEvents.h"
#include "progression/ManagerRig.h"
#include "support/EventSpy.h"
#include "events/UIManagerEvents.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Enums::BoosterType;
using Enums::Items;
using Platform::FieldMap;
using Platform::FieldValue;
using Shop::ShopManager;
using Shop::ShopManagerEvents;

// Raises the plain grant event and returns; the tests then advance the driver, since the item is
// credited only once its write is confirmed.
void Grant(Items kind, int amount) { ShopManagerEvents::OnGameUpdateItemQuantity.raise(kind, amount); }

// ===== What each kind credits =====

struct KindCase {
    // The numeric value of the kind also becomes the test's name, so two rows must not share a
    // kind.
    Items kind;
    int amount;
    // A null key makes the test demand that no user-record key at all is written, not just that
    // this one is absent.
    const char* key;     // the user-record key it writes, or none
    // The whole new total, not the amount granted: 600 seconds on a stored 7200 are written as
    // 7800.
    std::int64_t written;
    // What memory holds once the write succeeded (checked when given).
    int (*memory)(const ManagerRig&);
    // Read only when memory is set; rows without a reader leave it at 0.
    int remembered;
    int ticketKeys; // TicketManager.OnAddTicketKey raises
    int oranges;    // added to the reward track's progress
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// KindCase; a failing row is then printed by its kind instead of as raw bytes.
void PrintTo(const KindCase& c, std::ostream* out) { *out << "item kind " << static_cast<int>(c.kind); }

class GrantKindTest : public ManagerRig, public ::testing::WithParamInterface<KindCase> {};

// Grants one item on a loaded player, lets the write finish, then compares everything the grant
// may touch: the keys written, the owner's memory, the ticket keys and the reward progress.
// Checking the zero columns as well is what shows that no other manager reacted.
TEST_P(GrantKindTest, EachKindIsCreditedByItsOwnerOnly) {
    const KindCase& c = GetParam();
    make(Player(7200));
    // The spies are created after make(), so events raised during the load are not counted.
    EventSpy keys(TicketManagerEvents::OnAddTicketKey);
    EventSpy oranges(StableRewardEvents::OnSetStableRewardProgress);
    EventSpy coinText(UserInterface::UIManagerEvents::OnCoinText);

    Grant(c.kind, c.amount);
    driver.advance(3);

    // Exact equality with a one-element list below also catches a second write of the same key,
    // which a lookup by key would miss.
    std::vector<std::string> keysWritten = store.keys();
    // The life grant also moves the restore base.
    std::erase(keysWritten, "general/uld");
    if (c.key) {
        EXPECT_EQ(keysWritten, std::vector<std::string>{c.key});
        EXPECT_EQ(last(c.key), c.written);
    } else {
        // The message is evaluated only when the check fails, which is when the list has a front
        // element.
        EXPECT_TRUE(keysWritten.empty()) << keysWritten.front();
    }
    if (c.memory) EXPECT_EQ(c.memory(*this), c.remembered);
    EXPECT_EQ(static_cast<int>(keys.count()), c.ticketKeys);
    int orangeTotal = 0;
    // Sums the amounts rather than counting raises, so progress handed over in several steps still
    // has to total the granted number.
    for (const auto& [amount] : oranges.calls()) orangeTotal += amount;
    EXPECT_EQ(orangeTotal, c.oranges);
    // The player starts with 2000 coins, so a grant of 500 must show 2500 and not the amount
    // added.
    if (c.kind == Items::Coin) {
        // The wallet's own add: the counter shows the new balance.
        ASSERT_GE(coinText.count(), 1u);
        EXPECT_EQ(std::get<0>(coinText.last()), 2500);
    }
}

// Each manager's memory, read by the rows.
int Lives(const ManagerRig& r) { return r.time->currentLifes; }
// This is the time manager's own value; the shop's currentTimeLife is a separate copy that only
// follows on a tick.
int TimeLife(const ManagerRig& r) { return r.time->currentTimeLifes; }
int Coins(const ManagerRig& r) { return r.user->GetCurrentCoinCount(); }
int Stars(const ManagerRig& r) { return r.user->GetCurrentStarCount(); }
int BigBombs(const ManagerRig& r) { return r.boosters->bigBombBoosterCount; }
int Bombs(const ManagerRig& r) { return r.boosters->bombBoosterCount; }
int Rockets(const ManagerRig& r) { return r.boosters->rocketBoosterCount; }
// The timed boosters are remembered by the shop, while the counted ones above are remembered by
// the booster manager.
int BigBombTime(const ManagerRig& r) { return r.shop->currentTimeBigBomb; }
int BombTime(const ManagerRig& r) { return r.shop->currentTimeBomb; }
int RocketTime(const ManagerRig& r) { return r.shop->currentTimeRocket; }

// The rows expect totals on top of what the player is loaded with: 3 lives plus 2 make 5, 3
// boosters plus 2 make 5, and an empty booster timer plus 3600 makes 3600. The lambda turns the
// kind's number into the test name, which must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    AllSeventeenKinds, GrantKindTest,
    ::testing::Values(
        KindCase{Items::Life, 2, "general/life", 5, Lives, 5, 0, 0},
        KindCase{Items::TimeLife, 600, "general/tlife", 7800, TimeLife, 7800, 0, 0},
        // The jokers' own manager credits these; none of the rig's does.
        KindCase{Items::JokerHammer, 1, nullptr, 0, nullptr, 0, 0, 0},
        KindCase{Items::JokerVertical, 1, nullptr, 0, nullptr, 0, 0, 0},
        KindCase{Items::JokerHorizontal, 1, nullptr, 0, nullptr, 0, 0, 0},
        KindCase{Items::JokerShuffle, 1, nullptr, 0, nullptr, 0, 0, 0},
        KindCase{Items::JokerSlide, 1, nullptr, 0, nullptr, 0, 0, 0},
        KindCase{Items::BoosterBigBomb, 2, "booster/ubbc", 5, BigBombs, 5, 0, 0},
        KindCase{Items::BoosterBomb, 2, "booster/ubc", 5, Bombs, 5, 0, 0},
        KindCase{Items::BoosterRocket, 2, "booster/urc", 5, Rockets, 5, 0, 0},
        KindCase{Items::BoosterBigBombTime, 3600, "booster/tbbb", 3600, BigBombTime, 3600, 0, 0},
        KindCase{Items::BoosterBombTime, 3600, "booster/tbb", 3600, BombTime, 3600, 0, 0},
        KindCase{Items::BoosterRocketTime, 3600, "booster/tbr", 3600, RocketTime, 3600, 0, 0},
        KindCase{Items::Coin, 500, "general/coin", 2500, Coins, 2500, 0, 0},
        KindCase{Items::Key, 2, nullptr, 0, nullptr, 0, 2, 0},
        KindCase{Items::Orange, 7, nullptr, 0, nullptr, 0, 0, 7},
        KindCase{Items::Star, 2, "general/star", 2, Stars, 2, 0, 0}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::to_string(static_cast<int>(info.param.kind)); });

// ===== Once-only grants =====

struct OnceCase {
    // Kinds in this table keep a list of grant ids beside their value; the kinds without one are
    // covered by the refusal test further down.
    Items kind;
    int amount;
    // Compared as an ordered list, so a change in the order of keys inside the batch fails the
    // row.
    std::vector<std::string> batch; // the one write's keys, the grant list second
    int (*memory)(const ManagerRig&);
    int remembered;
};

void PrintTo(const OnceCase& c, std::ostream* out) { *out << "item kind " << static_cast<int>(c.kind); }

class GrantOnceTest : public ManagerRig, public ::testing::WithParamInterface<OnceCase> {};

// Raises the same grant twice. The first must put value and id into one batch, so that neither can
// be stored without the other, and answer only after confirmation. The second must answer true
// without a write and without crediting again.
TEST_P(GrantOnceTest, TheOwnerWritesTheItemWithItsGrantIdOnceAndAnswersAKnownIdAtOnce) {
    const OnceCase& c = GetParam();
    make(Player(7200));
    std::vector<bool> answers;
    // The inner callback refers to answers by reference and may run during a later advance, so
    // answers has to outlive every pending write.
    auto grant = [&] {
        ShopManagerEvents::OnGrantItemOnce.raise(c.kind, c.amount, "txn/3", [&](bool ok) { answers.push_back(ok); });
    };
    grant();
    EXPECT_TRUE(answers.empty()) << "answered before the write was confirmed";
    driver.advance(3);
    // Must stop the test on failure, because the next lines index the first batch.
    ASSERT_EQ(store.batches.size(), 1u);
    EXPECT_EQ(store.batches[0], c.batch);
    // The player had no earlier grants of this kind, so the stored list is the single id without a
    // separator.
    EXPECT_EQ(store.stored.at(c.batch[1]), FieldValue("txn/3"));
    EXPECT_EQ(c.memory(*this), c.remembered);
    EXPECT_EQ(answers, std::vector<bool>{true});

    // The baseline for the replay: the count must be the same after the second grant has had time
    // to write.
    const std::size_t writes = store.writes.size();
    grant();
    EXPECT_EQ(answers, (std::vector<bool>{true, true})) << "a known id is answered inside the call";
    // Gives a wrongly queued write the chance to go out before the counts are compared.
    driver.advance(3);
    EXPECT_EQ(store.writes.size(), writes);
    EXPECT_EQ(c.memory(*this), c.remembered);
}

// Value first, grant list second; the test reads the list's key from position 1. Amounts add to
// the loaded player as in the table above, for example 7200 + 600 = 7800 unlimited-life seconds.
INSTANTIATE_TEST_SUITE_P(
    EveryOwnedKind, GrantOnceTest,
    ::testing::Values(
        // The lives land with their restore base.
        OnceCase{Items::Life, 2, {"general/life", "general/lifeGrants", "general/uld"}, Lives, 5},
        OnceCase{Items::TimeLife, 600, {"general/tlife", "general/tlifeGrants"}, TimeLife, 7800},
        OnceCase{Items::BoosterBigBomb, 2, {"booster/ubbc", "booster/ubbcGrants"}, BigBombs, 5},
        OnceCase{Items::BoosterBomb, 2, {"booster/ubc", "booster/ubcGrants"}, Bombs, 5},
        OnceCase{Items::BoosterRocket, 2, {"booster/urc", "booster/urcGrants"}, Rockets, 5},
        OnceCase{Items::BoosterBigBombTime, 60, {"booster/tbbb", "booster/tbbbGrants"}, BigBombTime, 60},
        OnceCase{Items::BoosterBombTime, 60, {"booster/tbb", "booster/tbbGrants"}, BombTime, 60},
        OnceCase{Items::BoosterRocketTime, 60, {"booster/tbr", "booster/tbrGrants"}, RocketTime, 60},
        OnceCase{Items::Coin, 500, {"general/coin", "general/coinGrants"}, Coins, 2500},
        OnceCase{Items::Star, 2, {"general/star", "general/starGrants"}, Stars, 2}),
    [](const ::testing::TestParamInfo<OnceCase>& info) { return std::to_string(static_cast<int>(info.param.kind)); });

class OnceGrantRig : public ManagerRig {};

// Covers a replay after a restart: the ids come from the loaded record and not from a grant made
// in this session.
TEST_F(OnceGrantRig, GrantListsReadWithTheRecordMakeAReplayWriteNothing) {
    FieldMap record = Player();
    // The wanted id stands second in the comma-separated list, so the lookup has to go through the
    // entries and cannot compare the whole text.
    record["general/coinGrants"] = "a/9,txn/9";
    record["booster/tbrGrants"] = "txn/7";
    record["general/tlifeGrants"] = "txn/8";
    make(record);
    std::vector<bool> answers;
    for (auto [kind, id] : {std::pair{Items::Coin, "txn/9"}, {Items::BoosterRocketTime, "txn/7"},
                            {Items::TimeLife, "txn/8"}}) {
        // The amount is deliberately usable: only the known id keeps these grants from being
        // credited.
        ShopManagerEvents::OnGrantItemOnce.raise(kind, 100, id, [&](bool ok) { answers.push_back(ok); });
    }
    driver.advance(3);
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(store.writes.empty());
}

// A refusal answers false and writes nothing. Keys and oranges have no grant list, so a replay
// could not be recognised; an empty id names no grant.
TEST_F(OnceGrantRig, KindsWithoutAGrantListAndIdsThatCannotBeListedAreRefused) {
    make();
    std::vector<bool> answers;
    auto answer = [&](bool ok) { answers.push_back(ok); };
    ShopManagerEvents::OnGrantItemOnce.raise(Items::Key, 1, "txn/0", answer);
    ShopManagerEvents::OnGrantItemOnce.raise(Items::Orange, 1, "txn/0", answer);
    ShopManagerEvents::OnGrantItemOnce.raise(Items::Coin, 1, "", answer);
    // The comma separates ids in a stored list, so this id would read back as the two ids "a" and
    // "b".
    ShopManagerEvents::OnGrantItemOnce.raise(Items::Life, 1, "a,b", answer);
    driver.advance(3);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(store.writes.empty());
}

// ===== Overlapping and failing grants =====

class ShopGrantTest : public ManagerRig {};

// Follows two grants on a timer with 10 seconds. The first writes 10 + 3600 = 3610 and is held; a
// tick of 4 leaves 6 in memory. On confirmation the amount is added to those 6, giving 3606, where
// setting the written 3610 would hand the 4 seconds back. The second then writes 3606 + 60 = 3666.
TEST_F(ShopGrantTest, OverlappingTimedGrantsAllCountAndGoOutOneAtATime) {
    make(Player(0, 0, 0, 10));
    // Holding keeps each write unconfirmed until the test releases it, which is what makes the two
    // grants overlap.
    store.hold = true;
    Grant(Items::BoosterRocketTime, 3600);
    Grant(Items::BoosterRocketTime, 60);
    driver.advance(2);
    // The second grant must still be waiting; sent now, it would be computed from a total without
    // the first.
    ASSERT_EQ(store.count("booster/tbr"), 1);
    EXPECT_EQ(last("booster/tbr"), 3610);
    // A tick while the first write is out: the timer runs down meanwhile.
    shop->TimerCalculate(4, 0);
    store.releaseNext();
    driver.advance(2);
    EXPECT_EQ(shop->currentTimeRocket, 3606);
    // The second is taken on the seconds left when it goes out.
    ASSERT_EQ(store.count("booster/tbr"), 2);
    EXPECT_EQ(last("booster/tbr"), 3666);
    store.releaseNext();
    driver.advance(2);
    EXPECT_EQ(shop->currentTimeRocket, 3666);
}

// Starts from 100 seconds. The first grant writes 150 and fails, so memory stays at 100 and the
// second writes 107, not 157. The failure must not block the queue either.
TEST_F(ShopGrantTest, AFailedTimedGrantLeavesTheSecondsAndTheNextBuildsOnThem) {
    make(Player(0, 100));
    EventSpy overlay(UserInterface::UIManagerEvents::OnControlDataLoadPanel);
    store.hold = true;
    Grant(Items::BoosterBigBombTime, 50);
    Grant(Items::BoosterBigBombTime, 7);
    driver.advance(2);
    // Passing false reports the held write as failed.
    store.releaseNext(false);
    driver.advance(2);
    EXPECT_EQ(shop->currentTimeBigBomb, 100);
    EXPECT_TRUE(log.anyContains("Failed to update Booster Time BigBomb data"));
    store.releaseNext();
    driver.advance(2);
    EXPECT_EQ(store.valuesOf("booster/tbbb"), (std::vector<FieldValue>{150, 107}));
    EXPECT_EQ(shop->currentTimeBigBomb, 107);
    // Each grant closes the overlay it raised, the failed one too.
    int up = 0, down = 0;
    // Counts raises and closes separately, so an overlay left open shows as unequal numbers.
    for (const auto& [on] : overlay.calls()) (on ? up : down) += 1;
    EXPECT_EQ(up, 2);
    EXPECT_EQ(down, 2);
}

// ===== Unlimited lives =====

// The shop's copy of the unlimited-life seconds is 0 until the first tick;
// a grant computed from it would have written 600 over the stored 7200.
TEST_F(ShopGrantTest, AnUnlimitedLifeGrantBeforeTheFirstTickAddsToTheStoredTime) {
    make(Player(7200));
    // Confirms the starting point the test depends on: the shop's copy is still 0 while 7200
    // seconds are stored.
    ASSERT_EQ(shop->currentTimeLife, 0);
    Grant(Items::TimeLife, 600);
    driver.advance(3);
    EXPECT_EQ(store.valuesOf("general/tlife"), (std::vector<FieldValue>{7800}));
    EXPECT_EQ(time->currentTimeLifes, 7800);
    EXPECT_TRUE(log.anyContains("Time Life Added"));
}

// Both the save and the grant write the same key, so their order decides what stays stored. The
// save goes first with 7200 and the grant follows with 7800; in the opposite order of calls the
// final value must still hold the granted 100.
TEST_F(ShopGrantTest, ALifeTimerSaveAndAGrantInFlightNeverWriteOverEachOther) {
    make(Player(7200));
    store.hold = true;
    TimeManager::onSaveTimeLife.raise();
    Grant(Items::TimeLife, 600);
    driver.advance(2);
    // The grant waits behind the save of the same key.
    ASSERT_EQ(store.count("general/tlife"), 1);
    // One release is not enough: the grant's write goes out only after the save is confirmed, so
    // it needs its own release after the driver has advanced.
    store.releaseAll();
    driver.advance(3);
    store.releaseAll();
    driver.advance(3);
    EXPECT_EQ(store.valuesOf("general/tlife"), (std::vector<FieldValue>{7200, 7800}));
    EXPECT_EQ(store.stored.at("general/tlife"), FieldValue(7800));

    // And a save made while a grant is out writes the granted total.
    Grant(Items::TimeLife, 100);
    TimeManager::onSaveTimeLife.raise();
    // Several rounds, because each release can let a queued write out that then has to be released
    // in turn.
    for (int i = 0; i < 4; ++i) {
        store.releaseAll();
        driver.advance(2);
    }
    EXPECT_EQ(store.stored.at("general/tlife"), FieldValue(7900));
    EXPECT_EQ(time->currentTimeLifes, 7900);
}

// ===== The countdown =====

TEST_F(ShopGrantTest, ATimerBelowTheStepEndsAtZeroAndIsShownEndedOnce) {
    // The bomb timer has 2 seconds left and the first step takes 5, so it must stop at 0 instead
    // of -3. The second step finds it already at 0 and must not raise the event again.
    make(Player(0, 0, 2, 0));
    EventSpy shown(Booster::BoosterManagerEvents::OnBoosterTimer);
    shop->TimerCalculate(5, 0);
    shop->TimerCalculate(1, 0);
    EXPECT_EQ(shop->currentTimeBomb, 0);
    ASSERT_EQ(shown.count(), 1u);
    EXPECT_EQ(shown.last(), std::make_tuple(BoosterType::Bomb, std::string("00:00")));
}

// Steps by 7200 seconds: 9000 leaves 1800, shown as 30:00; 7000 stops at 0; 7200 lands exactly on
// 0. The life copy is set to the second argument, 55, and is not reduced by the step.
TEST_F(ShopGrantTest, TwoHoursAwayComeOffEveryTimerAndTheLifeCopyFollowsTheClock) {
    make(Player(0, 9000, 7000, 7200));
    EventSpy shown(Booster::BoosterManagerEvents::OnBoosterTimer);
    shop->TimerCalculate(7200, 55);
    EXPECT_EQ(shop->currentTimeBigBomb, 1800);
    EXPECT_EQ(shop->currentTimeBomb, 0);
    EXPECT_EQ(shop->currentTimeRocket, 0);
    EXPECT_EQ(shop->currentTimeLife, 55);
    using Shown = std::tuple<BoosterType, std::string>;
    // Compares the full list, so the order of the timers and the number of raises count too.
    EXPECT_EQ(shown.calls(), (std::vector<Shown>{{BoosterType::BigBomb, "30:00"},
                                                 {BoosterType::Bomb, "00:00"},
                                                 {BoosterType::Rocket, "00:00"}}));
    // Nothing is written by the countdown.
    EXPECT_TRUE(store.writes.empty());
}

// 3600 is the first value with an hour part. 90061 is one day, one hour, one minute and one
// second; the whole day is dropped, so it reads as 3661 seconds would.
TEST(ShopTimeText, MinutesAndSecondsUnderAnHourHoursBeyondWithoutDays) {
    const std::pair<int, const char*> cases[] = {{0, "00:00"}, {59, "00:59"}, {3600, "01:00:00"}, {90061, "01:01:01"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(ShopManager::FormatTimeFromSeconds(seconds), text) << seconds;
}

// ===== Load, panels, save and reset =====

TEST_F(ShopGrantTest, AMissingTimerIsWrittenAsZeroAndTheOthersAreReadAsStored) {
    // The key is removed rather than set to 0, because only an absent timer is to be written at
    // load.
    Platform::FieldMap record = Player(0, 40, 0, 70);
    record.erase("booster/tbb");
    make(record);
    // make() clears the writes after the load: read them from the store.
    EXPECT_EQ(store.stored.at("booster/tbb"), FieldValue(0));
    // The store holds what was written, so a missing entry shows that the timer present in the
    // record was read and not written again.
    EXPECT_EQ(store.stored.count("booster/tbbb"), 0u);
    EXPECT_EQ(shop->currentTimeBigBomb, 40);
    EXPECT_EQ(shop->currentTimeBomb, 0);
    EXPECT_EQ(shop->currentTimeRocket, 70);

    EventSpy check(Booster::BoosterManagerEvents::OnCheckBoosterTimer);
    ShopManagerEvents::OnGetCheckBoosterTimer.raise();
    ASSERT_EQ(check.count(), 1u);
    EXPECT_EQ(check.last(), std::make_tuple(40, 0, 70));
}

// Memory has run down by 10 since the load, so the save must store 30, 0 and 60 rather than the
// loaded 40, 0 and 70.
TEST_F(ShopGrantTest, TheLifeTimerSaveStoresTheThreeBoosterTimersAsTheyStand) {
    make(Player(0, 40, 0, 70));
    shop->TimerCalculate(10, 0);
    TimeManager::onSaveTimeLife.raise();
    driver.advance(3);
    EXPECT_EQ(store.stored.at("booster/tbbb"), FieldValue(30));
    EXPECT_EQ(store.stored.at("booster/tbb"), FieldValue(0));
    EXPECT_EQ(store.stored.at("booster/tbr"), FieldValue(60));
}

// The zeros must go out even though nothing differs from memory. The key order is checked as well,
// with the life seconds first and the boosters after them.
TEST_F(ShopGrantTest, TheResetWritesFourZerosEvenWhenTheTimersAreZero) {
    make(Player(0, 0, 0, 0));
    GameManager::GameManagerEvents::OnResetData.raise();
    driver.advance(3);
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"general/tlife", "booster/tbbb", "booster/tbb", "booster/tbr"}));
    for (const auto& write : store.writes) EXPECT_EQ(write.value, FieldValue(0)) << write.key;
}

TEST_F(ShopGrantTest, TheResetClearsEveryTimerInMemoryAtOnce) {
    make(Player(500, 60, 70, 80));
    // Ticks once so that the shop's life copy becomes 499; without it the copy would still be 0
    // and its check below would prove nothing.
    shop->TimerCalculate(1, 499);
    // With the writes held, the zeros seen below cannot come from a confirmed write.
    store.hold = true;
    GameManager::GameManagerEvents::OnResetData.raise();
    EXPECT_EQ(shop->currentTimeLife, 0);
    EXPECT_EQ(shop->currentTimeBigBomb, 0);
    EXPECT_EQ(shop->currentTimeBomb, 0);
    EXPECT_EQ(shop->currentTimeRocket, 0);
    EXPECT_EQ(time->currentTimeLifes, 0);
}

} // namespace
} // namespace Ostrel::Testing
