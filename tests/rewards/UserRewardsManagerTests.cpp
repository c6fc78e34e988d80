// The login calendar: one day a start when the server's UTC date is later
// than the day's, an unclaimed day waiting, the day's codes paid once with
// its claim stored first, the weekly bonuses after each week's last day,
// and the next month after day 27.

#include "backend/TimeManager.h"
#include "events/DataBaseManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "rewards/RewardsFixture.h"
#include "rewards/UserRewardsManager.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace Ostrel;
using Enums::Items;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Image;
using Ostrel::Platform::Label;
using Ostrel::Platform::RectTransform;
using Ostrel::Testing::SecondsOf;

namespace {

// Codes of one day: `code` at position `p`, '0' elsewhere, commas between.
std::string CodesWith(std::map<int, char> codes) {
    // Builds 17 comma-separated codes, one for each item position from 0 to 16. CodesWith({{13,
    // '3'}}) has '3' as its fourteenth code and '0' in the others.
    std::string text;
    for (int p = 0; p < 17; ++p) {
        if (p) text += ',';
        // count comes before the index because operator[] on a map would insert a missing
        // position, and its zero character would then stand where '0' belongs.
        text += codes.count(p) ? codes[p] : '0';
    }
    return text;
}

// The reward table as it would be loaded: day01 to day28 for the calendar days, day29 to day32 for
// the four weekly bonuses. Keys count from 1 but the manager's days count from 0, so currentDay 3
// reads day04.
FieldMap Table() {
    FieldMap table;
    for (int n = 1; n <= 32; ++n) {
        char key[8];
        std::snprintf(key, sizeof key, "day%02d", n);
        // Day n pays n coins (up to 5) unless a case below says otherwise.
        table[key] = FieldValue(CodesWith({{13, static_cast<char>('0' + std::min(n, 5))}}));
    }
    table["day04"] = FieldValue(CodesWith({{10, '7'}, {13, '3'}}));
    table["day05"] = FieldValue(CodesWith({}));
    // 'x' is no known code and reads as 0, so only the '1' at position 5 pays: one JokerShuffle.
    table["day06"] = FieldValue(CodesWith({{2, 'x'}, {5, '1'}}));
    table["day29"] = FieldValue(CodesWith({{1, '8'}, {13, '5'}}));
    table["day30"] = FieldValue(CodesWith({{7, '1'}}));
    return table;
}

// Runs the calendar manager against stubs for the writes, the item owners and the clock. The stubs
// outlive each manager that start() builds, so a second start within one test sees what the first
// one stored and paid.
class CalendarTest : public Testing::EngineTest {
protected:
    CalendarTest() {
        TimeManagerEvents::OnFormatTimeFromSeconds.attach(this, [](int s) { return TimeManager::FormatTimeFromSeconds(s); });
    }
    // The event is static, so a handler left attached would still be there when the next test
    // runs.
    ~CalendarTest() override { TimeManagerEvents::OnFormatTimeFromSeconds.detachAll(this); }

    // A start on the record the last run left (or `record`), at UTC `now`.
    UserRewardsManager* start(std::int64_t now, std::optional<FieldMap> record = std::nullopt, bool table = true) {
        // The previous manager is destroyed and a frame is run before the next one is built.
        // Otherwise both could answer the events raised below, and payments might be counted for
        // the wrong one.
        if (calendar) {
            GameObject::Destroy(calendar->gameObject());
            driver.advance(1);
        }
        clock.utc = now;
        GameObject* host = GameObject::Create("UserRewardsManager");
        // The host stays inactive until its pictures, day buttons and bonus buttons are in place,
        // so the manager first becomes active with its fields filled.
        host->SetActive(false);
        calendar = host->AddComponent<UserRewardsManager>();
        calendar->rewardSO = Testing::NamedPictures();
        RectTransform* panel = RectTransform::Create("Calendar");
        for (int d = 0; d < 7; ++d) {
            RectTransform* day = RectTransform::Create("Day", panel);
            day->gameObject()->AddComponent<Image>();
            // The title has to be child 0 of a day: the tests read the icons as children 1 to 4,
            // and each icon's amount label as the icon's own child 0.
            RectTransform::Create("Title", day);
            for (int k = 1; k <= 4; ++k) {
                RectTransform* slot = RectTransform::Create("Icon", day);
                slot->gameObject()->AddComponent<Image>();
                RectTransform::Create("Amount", slot)->gameObject()->AddComponent<Label>();
            }
            calendar->days.push_back(day->gameObject()->AddComponent<Platform::Button>());
        }
        for (int k = 0; k < 4; ++k) {
            calendar->wekly.push_back(RectTransform::Create("Bonus", panel)->gameObject()->AddComponent<Platform::Button>());
        }
        host->SetActive(true);
        driver.advance(1);
        // The order matters: first the game data with the month order, then the player's record,
        // then the reward table. The frames after that let the manager act on all three before a
        // test looks at it.
        DataBaseManagerEvents::OnGameDataLoaded.raise(FieldMap{{"monthorder", FieldValue("1,2,3,4,5,6,7,8,9,10,11,12")}});
        // A given record is only raised as loaded data and not copied into writes.stored.
        // storedText therefore shows what was actually written, not what the test passed in.
        FieldMap data = record ? *record : FieldMap(writes.stored.begin(), writes.stored.end());
        DataBaseManagerEvents::OnDataLoaded.raise(data);
        if (table) DataBaseManagerEvents::OnUserRewardDataLoaded.raise(Table());
        driver.advance(3);
        return calendar;
    }
    // The frames let the whole chain finish: the claim's write, the payments, and the write that
    // clears the claim. Tests that look between those steps call DistributeRewards themselves.
    void claimDay() {
        calendar->DistributeRewards();
        driver.advance(4);
    }
    // Seven buttons show one week at a time, so day 11 is on button 4 (11 % 7).
    Platform::Button* today() const { return calendar->days[calendar->currentDay % 7].get(); }
    std::string storedText(const std::string& key) const {
        auto found = writes.stored.find(key);
        return found == writes.stored.end() ? "<none>" : found->second.ToText();
    }

    Testing::FieldWriteStub writes;
    Testing::OnceOwners owners;
    Testing::ScriptedClock clock;
    UserRewardsManager* calendar = nullptr;
};

// Noon leaves room on both sides: an hour earlier or later is still the same UTC date.
const std::int64_t kMay5 = SecondsOf(2026, 5, 5, 12);

TEST_F(CalendarTest, TheDayMovesOnOnlyWhenTheServersUtcDateIsLater) {
    struct Case {
        const char* what;
        std::optional<FieldMap> record;
        std::int64_t now;
        int day;
        bool claimable;
    };
    // reward/day is the last claimed day, counted from 0, with -1 for none; reward/dd is the time
    // of that claim.
    auto claimed = [](int day, std::int64_t at) {
        return FieldMap{{"reward/day", FieldValue(day)}, {"reward/dd", FieldValue(at)},
                        {"reward/week", FieldValue(0)}, {"reward/month", FieldValue(1)}};
    };
    // Dates are compared, not elapsed time. From 00:00:01 to 23:59:59 is 86398 seconds and the day
    // stays, while a single second across midnight moves it on. However long the gap, the step is
    // one day.
    const std::vector<Case> cases = {
        {"a new player", FieldMap{}, kMay5, 0, true},
        {"nothing claimed yet, the same date again", claimed(-1, kMay5), kMay5 + 3600, 0, true},
        {"nothing claimed yet, an old record", claimed(-1, 0), kMay5, 0, true},
        {"day 3 claimed today", claimed(3, kMay5 - 3600), kMay5, 3, false},
        {"day 3 claimed two days ago: one day on", claimed(3, kMay5 - 2 * 86400), kMay5, 4, true},
        {"a day claimed a month ago: still one day", claimed(10, kMay5 - 30 * 86400), kMay5, 11, true},
        {"the clock set back a day", claimed(3, kMay5 + 86400), kMay5, 3, false},
        {"just before UTC midnight", claimed(3, SecondsOf(2026, 5, 5, 0, 0, 1)), SecondsOf(2026, 5, 5, 23, 59, 59), 3, false},
        {"across UTC midnight", claimed(3, SecondsOf(2026, 5, 5, 23, 59, 59)), SecondsOf(2026, 5, 6), 4, true},
        {"after day 27: the next month's first day", claimed(27, kMay5 - 86400), kMay5, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.now, c.record);
        EXPECT_EQ(calendar->currentDay, c.day);
        EXPECT_EQ(calendar->DayClaimable(), c.claimable);
        EXPECT_EQ(today()->interactable(), c.claimable);
    }
}

TEST_F(CalendarTest, AClaimStoresTheDayWithItsPrizeThenPaysEachItemOnce) {
    start(kMay5, FieldMap{{"reward/day", FieldValue(2)}, {"reward/dd", FieldValue(kMay5 - 86400)},
                          {"reward/week", FieldValue(0)}, {"reward/month", FieldValue(1)}});
    ASSERT_EQ(calendar->currentDay, 3);
    calendar->DistributeRewards();
    calendar->DistributeRewards(); // a second press meanwhile
    ASSERT_EQ(writes.batches.size(), 1u);
    // The claim text and the day's two fields go in one batch, so the day can't be marked claimed
    // without a note of what it owes. Nothing is asked of the item owners until that write has
    // finished.
    EXPECT_EQ(writes.batches[0], (std::vector<std::string>{"reward/calendar", "reward/day", "reward/dd"}));
    EXPECT_TRUE(owners.asked.empty());
    driver.advance(4);
    // Day 4's codes: '7' at the timed big bomb, '3' at the coins.
    EXPECT_EQ(owners.paid, (std::map<Items, int>{{Items::BoosterBigBombTime, 1800}, {Items::Coin, 3}}));
    EXPECT_EQ(storedText("reward/day"), "3");
    EXPECT_EQ(storedText("reward/calendar"), "");
    EXPECT_FALSE(today()->interactable());
    EXPECT_EQ(today()->GetComponent<Image>()->color(), UserRewardsManager::kClaimed);
    // Its icons: the timed big bomb as 30:00, then the coins as 3; the rest hidden.
    auto* icon1 = today()->transform()->GetChild(1)->gameObject();
    // Icons follow the position order of the codes, and the sprite name carries the position:
    // item10 for the timed bomb, item13 for the coins.
    auto* icon2 = today()->transform()->GetChild(2)->gameObject();
    EXPECT_EQ(icon1->GetComponent<Image>()->sprite()->name(), "item10");
    EXPECT_EQ(icon1->transform()->GetChild(0)->gameObject()->GetComponent<Label>()->text(), "30:00");
    EXPECT_EQ(icon2->GetComponent<Image>()->sprite()->name(), "item13");
    EXPECT_EQ(icon2->transform()->GetChild(0)->gameObject()->GetComponent<Label>()->text(), "3");
    EXPECT_FALSE(today()->transform()->GetChild(3)->gameObject()->activeSelf());
    // The next start on the same date finds it claimed and pays nothing more.
    start(kMay5 + 600);
    EXPECT_FALSE(calendar->DayClaimable());
    EXPECT_EQ(owners.paid[Items::Coin], 3);
}

TEST_F(CalendarTest, DaysWithoutCodesOrWithOddCodesAreClaimedLikeAnyOther) {
    struct Case {
        int day;
        std::map<Items, int> paid;
    };
    // Day 4 reads day05, which has no codes, and day 5 reads day06 with its unknown 'x'. Both must
    // still be marked claimed, or the calendar would stop at them.
    const std::vector<Case> cases = {{4, {}}, {5, {{Items::JokerShuffle, 1}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        owners.paid.clear();
        start(kMay5 + c.day * 86400, FieldMap{{"reward/day", FieldValue(c.day - 1)},
                                              {"reward/dd", FieldValue(kMay5)},
                                              {"reward/week", FieldValue(0)},
                                              {"reward/month", FieldValue(1)}});
        claimDay();
        EXPECT_EQ(owners.paid, c.paid);
        EXPECT_EQ(calendar->_day, c.day);
        EXPECT_EQ(today()->GetComponent<Image>()->color(), UserRewardsManager::kClaimed);
    }
}

TEST_F(CalendarTest, AFailedClaimWritePaysNothingAndLeavesTheDayClaimable) {
    start(kMay5, FieldMap{});
    // The failing key is part of the claim's batch, so the claim is not stored. The day must then
    // stay open, and the second try pays day01's single coin.
    writes.failKey("reward/day");
    claimDay();
    EXPECT_TRUE(owners.asked.empty());
    EXPECT_TRUE(calendar->DayClaimable());
    EXPECT_TRUE(today()->interactable());
    writes.clearFailures();
    claimDay();
    EXPECT_EQ(owners.paid[Items::Coin], 1);
}

TEST_F(CalendarTest, NothingIsClaimableBeforeTheClockAndTheTable) {
    clock.fetched = false;
    start(kMay5, FieldMap{});
    claimDay();
    EXPECT_FALSE(today()->interactable());
    // This start still has no fetched time and lacks the table as well, so the claim after it has
    // neither to work with.
    start(kMay5, FieldMap{}, false);
    claimDay();
    EXPECT_TRUE(owners.asked.empty());
    // The fetch arrives: the day moves then, and the table once it comes.
    clock.fetched = true;
    TimeManagerEvents::OnServerTimeFetched.raise(clock.utc);
    DataBaseManagerEvents::OnUserRewardDataLoaded.raise(Table());
    EXPECT_TRUE(today()->interactable());
}

TEST_F(CalendarTest, AWeeklyBonusIsOfferedOnceItsWeeksLastDayIsClaimed) {
    struct Case {
        int claimedDay, week, offered;
    };
    // Bonus k opens once day 7k + 6 is claimed: days 6, 13, 20 and 27. With day 13 claimed but
    // week still 0, bonus 0 is offered first, so a late player takes them in order. Week 4 means
    // all four are taken.
    const std::vector<Case> cases = {
        {5, 0, -1}, {6, 0, 0}, {13, 0, 0}, {13, 1, 1}, {12, 1, -1}, {27, 3, 3}, {27, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.claimedDay) + " week " + std::to_string(c.week));
        start(kMay5, FieldMap{{"reward/day", FieldValue(c.claimedDay)}, {"reward/dd", FieldValue(kMay5)},
                              {"reward/week", FieldValue(c.week)}, {"reward/month", FieldValue(1)}});
        EXPECT_EQ(calendar->BonusOffered(), c.offered);
        // An offer of -1 matches no k, so all four buttons must then be off.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(calendar->wekly[k]->interactable(), k == c.offered) << k;
    }
    // Claiming bonus 0 pays day29 once and offers the next bonus after day 13.
    owners.paid.clear();
    start(kMay5, FieldMap{{"reward/day", FieldValue(6)}, {"reward/dd", FieldValue(kMay5)},
                          {"reward/week", FieldValue(0)}, {"reward/month", FieldValue(1)}});
    calendar->DistributeWeklyRewards();
    calendar->DistributeWeklyRewards();
    driver.advance(4);
    EXPECT_EQ(owners.paid, (std::map<Items, int>{{Items::TimeLife, 3600}, {Items::Coin, 5}}));
    EXPECT_EQ(storedText("reward/week"), "1");
    // The week is now 1 and its bonus needs day 13, but only day 6 is claimed.
    EXPECT_EQ(calendar->BonusOffered(), -1);
}

TEST_F(CalendarTest, TheDayAfterDay27BeginsTheNextMonthOnceWithItsClaim) {
    start(kMay5, FieldMap{{"reward/day", FieldValue(27)}, {"reward/dd", FieldValue(kMay5 - 86400)},
                          {"reward/week", FieldValue(4)}, {"reward/month", FieldValue(12)}});
    // The calendar already shows day 0 here, while week 0 and month 1 are checked in the store
    // only after the claim.
    EXPECT_EQ(calendar->currentDay, 0);
    claimDay();
    EXPECT_EQ(writes.batches.back(),
              (std::vector<std::string>{"reward/calendar"})); // the claim cleared after the month's write
    EXPECT_EQ(storedText("reward/day"), "0");
    EXPECT_EQ(storedText("reward/week"), "0");
    EXPECT_EQ(storedText("reward/month"), "1");
    EXPECT_EQ(owners.paid[Items::Coin], 1); // day01
    // The next start the same day: nothing moves, the month stays.
    start(kMay5 + 60);
    EXPECT_EQ(calendar->currentDay, 0);
    EXPECT_FALSE(calendar->DayClaimable());
    EXPECT_EQ(calendar->month, 1);
}

TEST(CalendarCodes, ReadAsAmountsAndMonthsFollowTheirOrder) {
    const std::vector<std::pair<char, int>> codes = {{'0', 0}, {'1', 1}, {'5', 5}, {'6', 900}, {'7', 1800},
                                                     {'8', 3600}, {'9', 7200}, {'x', 0}, {'-', 0}};
    for (auto [code, amount] : codes) EXPECT_EQ(UserRewardsManager::AmountOf(code), amount) << code;
    // The months run together without separators, so the lookup must not take the 1 inside 10, 11
    // or 12 for month 1. After 12 the order wraps to 1, and an empty order gives 1 too.
    const std::string order = "123456789101112";
    const std::vector<std::pair<int, int>> months = {{1, 2}, {9, 10}, {11, 12}, {12, 1}};
    for (auto [from, to] : months) EXPECT_EQ(UserRewardsManager::NextMonth(order, from), to) << from;
    EXPECT_EQ(UserRewardsManager::NextMonth("", 3), 1);
    Testing::LogCapture log;
    // Eighteen codes with the '1' at position 17, one past the last item position: it yields no
    // reward and logs one error.
    EXPECT_EQ(UserRewardsManager::RewardsOf("000000000000000001"), std::vector<UserRewardsManager::Reward>{});
    EXPECT_EQ(log.count(Platform::LogType::Error, "Invalid reward type"), 1);
}

TEST_F(CalendarTest, TheNextDayTextCountsToUtcMidnight) {
    // The spy is made before the start because the status is raised while the calendar loads.
    Testing::EventSpy status(UserInterface::UIManagerEvents::OnRefreshDailyRewardStatus);
    start(SecondsOf(2026, 5, 5, 22, 30), FieldMap{{"reward/day", FieldValue(6)}, {"reward/dd", FieldValue(SecondsOf(2026, 5, 5, 1))},
                                                  {"reward/week", FieldValue(0)}, {"reward/month", FieldValue(1)}});
    ASSERT_GE(status.count(), 1u);
    // From 22:30 to midnight is an hour and a half. Day 6 claimed, counting from 0, makes seven of
    // 28 days done, hence the 7/28 below.
    EXPECT_EQ(std::get<0>(status.last()), "01:30");
    EXPECT_FLOAT_EQ(std::get<1>(status.last()), 7.0f / 28.0f);
}

TEST_F(CalendarTest, AClaimLeftUnpaidIsPaidAtTheNextStartWithoutPayingTwice) {
    // The first payment, day-100/0, had already landed, and its 1800 seconds are in paid. The
    // stored claim lists item 10 with 1800 and item 13 with 3, so only the coins are still owed;
    // paying entry 0 again would show as 3600.
    owners.landed = {"day-100/0"};
    owners.paid = {{Items::BoosterBigBombTime, 1800}};
    start(kMay5, FieldMap{{"reward/day", FieldValue(3)}, {"reward/dd", FieldValue(kMay5)},
                          {"reward/week", FieldValue(0)}, {"reward/month", FieldValue(1)},
                          {"reward/calendar", FieldValue("day-100|10,1800-13,3")}});
    EXPECT_EQ(owners.paid, (std::map<Items, int>{{Items::BoosterBigBombTime, 1800}, {Items::Coin, 3}}));
    EXPECT_EQ(storedText("reward/calendar"), "");
}

} // namespace
