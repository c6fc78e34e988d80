// The weekly reward track: oranges won on levels are stored at the win and
// fill the current step; a step paid more than it asks for is claimed once,
// through one write of its new state before anything is granted; the track
// starts again once when the clock reaches the end of its stored week.

#include "rewards/StableReward.h"

#include "events/DataBaseManagerEvents.h"
#include "events/ItemDeliveryManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "rewards/PendingClaim.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "rewards/RewardRig.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace Ostrel;
using Enums::Items;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::LogType;
using Ostrel::Rewards::PendingClaim;

namespace {

// Twenty steps: step k pays (k + 1) x 100 coins and asks for 10 oranges,
// unless the test gives its own texts.
FieldMap Steps(std::vector<std::string> texts = {}, std::optional<std::string> srdate = "2026:12:27 10:00") {
    FieldMap data;
    for (int k = 0; k < StableReward::kSteps; ++k) {
        char key[32];
        std::snprintf(key, sizeof key, "stableRewards/%02d", k + 1);
        data[key] = FieldValue(k < static_cast<int>(texts.size()) ? texts[k]
                                                                   : "13," + std::to_string((k + 1) * 100) + ",10");
    }
    if (srdate) data["srdate"] = FieldValue(*srdate);
    return data;
}

class StableRewardTest : public Testing::RewardRig {
protected:
    // A start on the record the store holds: the record, the game data and
    // the first server time, in the game's order.
    StableReward* start(std::optional<FieldMap> gameData = Steps(), bool clock = true) {
        if (track) Platform::Object::Destroy(track->gameObject());
        driver.advance();
        track = GameObject::Create("StableReward")->AddComponent<StableReward>();
        DataBaseManagerEvents::OnDataLoaded.raise(record());
        if (gameData) DataBaseManagerEvents::OnGameDataLoaded.raise(*gameData);
        if (clock) StableReward::OnResetStableEvent.raise(now);
        driver.advance(3);
        return track;
    }
    // A week that ends ahead of the clock, step 0 and no oranges.
    void freshWeek(int step = 0, int progress = 0) {
        seed({{"reward/srs", step}, {"reward/srp", progress}, {"reward/sre", Unix("2026:12:27 10:00")}});
    }
    // Oranges won on a level and flown to the track's icon; every reward
    // panel that opens is closed again.
    void winAndDeliver(int oranges) {
        StableReward::OnSetStableRewardProgress.raise(oranges);
        driver.advance(2);
        deliver();
    }
    void deliver() {
        StableReward::OnStableRewardDisplayAnim.raise();
        driver.advance(4);
        for (int guard = 0; guard < StableReward::kSteps && panels.count() > closed; ++guard) {
            ++closed;
            StableReward::OnStableAnimateToTarget.raise();
            driver.advance(4);
        }
    }

    StableReward* track = nullptr;
    Testing::EventSpy<decltype(ItemDeliveryManagerEvents::OnStayDelivery)> stays{ItemDeliveryManagerEvents::OnStayDelivery};
    Testing::EventSpy<decltype(StableReward::OnShowStableRewardPanel)> panels{StableReward::OnShowStableRewardPanel};
    std::size_t closed = 0;
};

TEST(StableRewardSteps, StepTextsReadTheirItemsAndTheLastCountingRequirement) {
    struct Case {
        const char* text;
        std::vector<std::pair<Items, int>> items;
        int required;
    };
    const Case cases[] = {
        {"Coin,100,10", {{Items::Coin, 100}}, 10},
        {"13,100,10", {{Items::Coin, 100}}, 10},
        {"coin,100,10", {}, 10}, // the type's letter case counts, the requirement still does
        {"Coin,100,10-JokerHammer,2,12", {{Items::Coin, 100}, {Items::JokerHammer, 2}}, 12},
        {"Coin,100,10+17,5,14", {{Items::Coin, 100}}, 14}, // a kind outside the items pays nothing
        {"Coin,100,10!Coin,x,15", {{Items::Coin, 100}}, 15},
        {"Coin,100,10?Coin,5,x", {{Items::Coin, 100}}, 10}, // not counting: the earlier requirement stays
        {"Coin,100:TimeLife,3600,8", {{Items::TimeLife, 3600}}, 8},
        {"--Coin,100,10--", {{Items::Coin, 100}}, 10},
        {"", {}, 0},
        {"Coin,100", {}, 0},
    };
    for (const Case& c : cases) {
        const StabilRewardInfo info = StableReward::ParseStep(c.text);
        std::vector<std::pair<Items, int>> items;
        for (const RewardItem& item : info.rewards) items.emplace_back(item.type, item.rewardAmount);
        EXPECT_EQ(items, c.items) << c.text;
        EXPECT_EQ(info.requiredItem, c.required) << c.text;
    }
    // A requirement of 0 shows a full bar, without dividing by it.
    EXPECT_EQ(StableReward::Fill(0, 0), 1.0f);
    EXPECT_EQ(StableReward::Fill(5, 10), 0.5f);
}

TEST_F(StableRewardTest, AStepIsClaimedOnlyWhenItsOrangesAreExceededAndTheSurplusCarriesOn) {
    struct Case {
        const char* name;
        int oranges;
        int step;
        int progress;
        int coins;
    };
    const Case cases[] = {
        {"exactly the requirement: a full bar, no claim", 10, 0, 10, 0},
        {"one more: the step pays", 11, 1, 1, 100},
        {"enough for two steps: both pay, one after the other", 25, 2, 5, 300},
        {"short of it", 4, 0, 4, 0},
    };
    for (const Case& c : cases) {
        store.stored.clear();
        owners.landed.clear();
        owners.paid.clear();
        freshWeek();
        start();
        winAndDeliver(c.oranges);
        EXPECT_EQ(storedInt("reward/srs"), c.step) << c.name;
        EXPECT_EQ(storedInt("reward/srp"), c.progress) << c.name;
        EXPECT_EQ(owners.paid[Items::Coin], c.coins) << c.name;
        // No claim is left pending.
        EXPECT_TRUE(storedText("reward/srclaim") == "" || storedText("reward/srclaim") == "<none>") << c.name;
        ASSERT_GT(stays.count(), 0u) << c.name;
        EXPECT_EQ(std::get<0>(stays.last()), false) << c.name;
        EXPECT_EQ(track->stableRewardStep, c.step) << c.name;
    }
}

TEST_F(StableRewardTest, OrangesAreStoredAtTheWinBeforeAnyDelivery) {
    freshWeek(0, 3);
    start();
    StableReward::OnSetStableRewardProgress.raise(4);
    driver.advance(2);
    EXPECT_EQ(storedInt("reward/srp"), 7);
    // A crash before the menu shows them: the next start has them.
    start();
    EXPECT_EQ(track->stableRewardedProgress, 7);
}

// A claim was once stored only by the run after its panel closed: a crash
// with the panel open paid the step again.
TEST_F(StableRewardTest, AClaimIsStoredWhenMadeAndTheDeliveryWaitsForItsPanel) {
    freshWeek(0, 15);
    start();
    StableReward::OnStableRewardDisplayAnim.raise();
    driver.advance(4);
    ASSERT_EQ(panels.count(), 1u);
    EXPECT_EQ(storedInt("reward/srs"), 1);
    EXPECT_EQ(storedInt("reward/srp"), 5);
    EXPECT_EQ(owners.paid[Items::Coin], 100);
    // Held while the panel is open, released when it closes.
    EXPECT_TRUE(stays.count() == 0u || std::get<0>(stays.last()) != false);
    StableReward::OnStableAnimateToTarget.raise();
    driver.advance(2);
    ASSERT_GT(stays.count(), 0u);
    EXPECT_EQ(std::get<0>(stays.last()), false);
    // A close that belongs to the wheel's payout releases nothing more.
    const std::size_t releases = stays.count();
    StableReward::OnStableAnimateToTarget.raise();
    driver.advance(2);
    EXPECT_EQ(stays.count(), releases);
}

// The claimed step's items wait over their slots while the panel is open;
// its close flies coins as the delivery's burst from the coin slot and every
// other kind to its own counter, whose holder bounces; a kind without a
// counter does not fly.
TEST_F(StableRewardTest, AClaimedStepsItemsFlyToTheirCountersWhenItsPanelCloses) {
    using Platform::Image;
    using Platform::RectTransform;
    freshWeek(0, 15);
    start(Steps({"13,100,10-JokerHammer,2,10-BoosterBomb,1,10"}));
    RectTransform* canvas = RectTransform::Create("Canvas");
    track->mainMenu = RectTransform::Create("Menu", canvas);
    RectTransform* picture = RectTransform::Create("Picture");
    picture->gameObject()->AddComponent<Image>();
    picture->gameObject()->SetActive(false);
    track->itemTemplate = picture->gameObject();
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>";
    for (int i = 0; i < 5; ++i) {
        RectTransform* slot = RectTransform::Create("Slot", canvas);
        slot->setAnchoredPosition({i * 200.0f - 400.0f, 0});
        auto* image = slot->gameObject()->AddComponent<Image>();
        image->setSprite(Platform::Sprite::FromSvg("slot" + std::to_string(i), svg));
        track->rewardSlots.emplace_back(image);
    }
    // Counters for the coins and the hammer only; each stands in its holder.
    track->animationTargets.resize(14);
    RectTransform* holder = RectTransform::Create("HammerHolder", canvas);
    RectTransform* hammerCounter = RectTransform::Create("HammerCounter", holder);
    hammerCounter->setAnchoredPosition({300, 800});
    track->animationTargets[2] = hammerCounter;
    track->animationTargets[13] = RectTransform::Create("CoinCounter", canvas);

    Testing::EventSpy coins{ItemDeliveryManagerEvents::OnShowCoinAnimation};
    Testing::EventSpy hits{Sound::SoundManagerEvents::OnUIHitSFX};
    StableReward::OnStableRewardDisplayAnim.raise();
    driver.advance(4);
    ASSERT_EQ(panels.count(), 1u);
    ASSERT_EQ(track->rewardAnimationGO.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        GameObject* copy = track->rewardAnimationGO[i].copy.get();
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->activeSelf()) << "a copy waits hidden while the panel shows its slot";
        EXPECT_EQ(copy->GetComponent<Image>()->sprite(), track->rewardSlots[i]->sprite());
        EXPECT_EQ(copy->transform()->position(), track->rewardSlots[i]->transform()->position());
    }
    const Platform::Vector3 coinSlot = track->rewardSlots[0]->transform()->position();
    const Platform::Vector3 restScale = holder->transform()->localScale();

    StableReward::OnStableAnimateToTarget.raise();
    EXPECT_TRUE(track->rewardAnimationGO.empty());
    ASSERT_EQ(coins.count(), 1u);
    EXPECT_EQ(std::get<1>(coins.last()), 13);
    EXPECT_EQ(std::get<2>(coins.last()), coinSlot);
    EXPECT_TRUE(std::get<4>(coins.last())) << "the track's coins show no count-up of their own";
    driver.advance(2);
    // The hammer is on its way.
    ASSERT_EQ(track->mainMenu->transform()->childCount(), 1);
    Platform::Transform* hammer = track->mainMenu->transform()->GetChild(0);
    EXPECT_TRUE(hammer->gameObject()->activeSelf());
    EXPECT_EQ(hits.count(), 0u);
    driver.advance(33); // past half a second
    EXPECT_EQ(track->mainMenu->transform()->childCount(), 0) << "the copy is gone once it landed";
    EXPECT_EQ(hits.count(), 1u) << "one landing: the bomb has no counter to fly to";
    driver.advance(30);
    EXPECT_EQ(holder->transform()->localScale(), restScale) << "the counter's holder bounces back to its rest";
}

// A failed claim write once left the step granted in memory only.
TEST_F(StableRewardTest, AFailedClaimWriteGrantsNothingAndTheNextDeliveryClaims) {
    freshWeek(0, 15);
    start();
    store.failKey("reward/srs");
    deliver();
    EXPECT_EQ(owners.paid[Items::Coin], 0);
    EXPECT_EQ(storedInt("reward/srs"), 0);
    EXPECT_EQ(track->stableRewardStep, 0);
    EXPECT_EQ(std::get<0>(stays.last()), false);
    EXPECT_EQ(panels.count(), 0u);

    store.clearFailures();
    deliver();
    EXPECT_EQ(owners.paid[Items::Coin], 100);
    EXPECT_EQ(storedInt("reward/srs"), 1);
    EXPECT_EQ(storedInt("reward/srp"), 5);
}

TEST_F(StableRewardTest, ASecondDeliveryWhileAClaimIsInFlightClaimsNothingMore) {
    freshWeek(0, 15);
    start();
    store.hold = true;
    StableReward::OnStableRewardDisplayAnim.raise();
    StableReward::OnStableRewardDisplayAnim.raise();
    driver.advance(2);
    // Oranges won meanwhile wait behind the claim and count once.
    StableReward::OnSetStableRewardProgress.raise(3);
    driver.advance(2);
    for (int i = 0; i < 10 && store.heldCount() > 0; ++i) {
        store.releaseAll();
        driver.advance(3);
    }
    store.hold = false;
    driver.advance(4);
    EXPECT_EQ(owners.paid[Items::Coin], 100);
    EXPECT_EQ(storedInt("reward/srs"), 1);
    EXPECT_EQ(storedInt("reward/srp"), 8);
    EXPECT_EQ(panels.count(), 1u);
}

TEST_F(StableRewardTest, AClaimPendingAtACrashPaysWhatHadNotLandedOnce) {
    freshWeek(1, 2);
    const PendingClaim::Claim claim{"sr42s0", {{Items::Coin, 100}, {Items::JokerHammer, 2}}};
    seed({{"reward/srclaim", PendingClaim::Encode(claim)}});
    owners.landed.insert(PendingClaim::GrantIdOf(claim.id, 0)); // the coins had landed
    start();
    driver.advance(4);
    EXPECT_EQ(owners.paid[Items::Coin], 0);
    EXPECT_EQ(owners.paid[Items::JokerHammer], 2);
    EXPECT_EQ(storedText("reward/srclaim"), "");
    start();
    driver.advance(4);
    EXPECT_EQ(owners.paid[Items::JokerHammer], 2);
}

TEST_F(StableRewardTest, NothingIsClaimedBeforeTheClockAndTheStepTextsAreKnown) {
    freshWeek(0, 15);
    start(std::nullopt, true); // texts not arrived
    deliver();
    clockFetched = false;
    start(Steps(), false); // no server time yet in this run
    deliver();
    clockFetched = true;
    EXPECT_EQ(owners.paid[Items::Coin], 0);
    EXPECT_EQ(storedInt("reward/srs"), 0);
    EXPECT_EQ(std::get<0>(stays.last()), false);

    // Texts that arrive late are read at once and what shows is what pays.
    start(std::nullopt, true);
    DataBaseManagerEvents::OnGameDataLoaded.raise(Steps({"13,700,10"}));
    driver.advance(2);
    deliver();
    EXPECT_EQ(owners.paid[Items::Coin], 700);
}

TEST_F(StableRewardTest, OfflineTheOrangesWaitForTheNextDelivery) {
    freshWeek(0, 15);
    start();
    Platform::Reachability::SetOffline(true);
    deliver();
    EXPECT_EQ(owners.paid[Items::Coin], 0);
    EXPECT_EQ(std::get<0>(stays.last()), false);
    Platform::Reachability::SetOffline(false);
    deliver();
    EXPECT_EQ(owners.paid[Items::Coin], 100);
}

TEST_F(StableRewardTest, TheTrackStartsAgainOnceWhenTheClockReachesItsStoredWeekEnd) {
    struct Case {
        const char* name;
        std::optional<const char*> storedEnd;
        const char* now;
        bool reset;
        const char* endAfter;
    };
    const Case cases[] = {
        {"a Wednesday inside the week", "2026:12:27 10:00", "2026:12:23 12:00", false, "2026:12:27 10:00"},
        {"Sunday before 10:00", "2026:12:27 10:00", "2026:12:27 09:30", false, "2026:12:27 10:00"},
        {"Sunday after 10:00", "2026:12:27 10:00", "2026:12:27 10:30", true, "2027:01:03 10:00"},
        {"a week and more away", "2026:12:27 10:00", "2027:01:08 12:00", true, "2027:01:10 10:00"},
        {"clock set back a day", "2026:12:27 10:00", "2026:12:22 12:00", false, "2026:12:27 10:00"},
        {"clock set back a week", "2026:12:27 10:00", "2026:12:20 11:00", false, "2026:12:27 10:00"},
        {"a record from before the week end was kept", std::nullopt, "2026:12:27 10:30", false, "2027:01:03 10:00"},
    };
    for (const Case& c : cases) {
        store.stored.clear();
        seed({{"reward/srs", 3}, {"reward/srp", 6}});
        if (c.storedEnd) seed({{"reward/sre", Unix(*c.storedEnd)}});
        now = At(c.now);
        start();
        EXPECT_EQ(storedInt("reward/srs"), c.reset ? 0 : 3) << c.name;
        EXPECT_EQ(storedInt("reward/srp"), c.reset ? 0 : 6) << c.name;
        EXPECT_EQ(storedInt("reward/sre"), Unix(c.endAfter)) << c.name;
        // A second start at the same moment changes nothing more.
        const std::size_t writes = store.writes.size();
        start();
        EXPECT_EQ(store.writes.size(), writes) << c.name;
    }
}

TEST_F(StableRewardTest, TheCountdownRunsFromTheServerClockAndResetsAtTheEnd) {
    freshWeek(2, 4);
    now = At("2026:12:27 09:59");
    start();
    Testing::EventSpy<decltype(UserInterface::UIManagerEvents::OnRefreshStableEventDate)> shown{
        UserInterface::UIManagerEvents::OnRefreshStableEventDate};
    for (int second = 0; second < 120; ++second) {
        now += std::chrono::seconds{1};
        StableReward::OnUpdateStableEventTime.raise();
        driver.advance();
    }
    driver.advance(3);
    EXPECT_EQ(storedInt("reward/srs"), 0);
    EXPECT_EQ(storedInt("reward/sre"), Unix("2027:01:03 10:00"));
    EXPECT_EQ(std::get<0>(shown.last()), "6d 23h");
    for (const auto& call : shown.calls()) EXPECT_EQ(std::get<0>(call).find('-'), std::string::npos);
    // One reset: the writes of step 0 are the reset's only.
    int resets = 0;
    for (const auto& value : store.valuesOf("reward/srs")) resets += value.AsInteger() == 0 ? 1 : 0;
    EXPECT_EQ(resets, 1);
}

} // namespace
