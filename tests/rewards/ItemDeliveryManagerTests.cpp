// The delivery of won items on the menu: the queue merges kinds and takes
// the level's coins second, one run plays it in order (star, coins, oranges,
// the rest), the weekly track holds it at the oranges, a second request
// waits for the run in progress, and counters bounce from their own scale.

#include "events/ItemDeliveryManagerEvents.h"
#include "events/StableRewardEvents.h"
#include "events/UIManagerEvents.h"
#include "events/UserManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "rewards/ItemDeliveryManager.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Ostrel;
using Enums::Items;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Image;
using Ostrel::Platform::Label;
using Ostrel::Platform::RectTransform;
using Ostrel::Platform::Routine;
using Ostrel::Testing::EventSpy;
using Ostrel::UserInterface::UIManagerEvents;

namespace {

// Copies the queue into plain pairs, so that tests compare kinds and amounts and not shared
// pointers. Inside the fixture its own Queue hides this one, which is why the tests write ::Queue.
std::vector<std::pair<Items, int>> Queue(const ItemDeliveryManager& manager) {
    std::vector<std::pair<Items, int>> out;
    for (const auto& item : manager.items) out.emplace_back(item->type, item->amount);
    return out;
}

// Wires a delivery manager to a small scene and answers its questions about the star and coin
// balances from two fields. Tests fill the queue through events, start a run with request(), and
// watch the text and mask events and the pictures under the holder.
class DeliveryTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        GameObject* host = GameObject::Create("ItemDeliveryManager");
        host->SetActive(false);
        delivery = host->AddComponent<ItemDeliveryManager>();
        RectTransform* canvas = RectTransform::Create("Canvas");
        delivery->mainHolder = RectTransform::Create("Holder", canvas);
        RectTransform* picture = RectTransform::Create("Picture");
        picture->gameObject()->AddComponent<Image>();
        // The prefabs are inactive templates outside the canvas, so they are never counted among
        // the flying pictures.
        picture->gameObject()->SetActive(false);
        delivery->itemPrefab = picture->gameObject();
        RectTransform* card = RectTransform::Create("Card");
        card->gameObject()->AddComponent<Image>();
        RectTransform::Create("Amount", card)->gameObject()->AddComponent<Label>();
        card->gameObject()->SetActive(false);
        delivery->itemRectanglePrefab = card->gameObject();
        RectTransform* text = RectTransform::Create("Text");
        text->gameObject()->AddComponent<Label>();
        text->gameObject()->SetActive(false);
        delivery->itemText = text->gameObject();
        GameObject* coin = GameObject::Create("Coin");
        coin->SetActive(false);
        delivery->coinPrefab = coin;
        delivery->itemMidPoint = RectTransform::Create("Mid", canvas);
        delivery->stableReardStartPoint = RectTransform::Create("CardStart", canvas);
        // One target for each item number from 0 to 16, since counter() uses the value of the kind
        // as the index. Each target hangs below its counter, and the counter is the part that
        // bounces.
        for (int k = 0; k < 17; ++k) {
            RectTransform* counter = RectTransform::Create("Counter" + std::to_string(k), canvas);
            counter->transform()->setLocalScale({0.19f, 0.19f, 1});
            RectTransform* target = RectTransform::Create("Target", counter);
            target->setAnchoredPosition({k * 10.0f, 500});
            delivery->itemTargets.push_back(target);
        }
        host->SetActive(true);
        // The lambdas read the fields when the event is raised, so a test can change a balance in
        // the middle of a run.
        User::UserManagerEvents::OnGetCurrentStarCount.attach(this, [this] { return stars; });
        User::UserManagerEvents::OnGetCurrentCoinCount.attach(this, [this] { return coins; });
        driver.advance(1);
    }
    void TearDown() override {
        // The handlers capture this fixture and the events outlive it, so they must be detached
        // before it goes away.
        User::UserManagerEvents::OnGetCurrentStarCount.detachAll(this);
        User::UserManagerEvents::OnGetCurrentCoinCount.detachAll(this);
        StableRewardEvents::OnStableRewardDisplayAnim.detachAll(this);
    }
    static void Queue(Items type, int amount) {
        ItemDeliveryManagerEvents::OnAddItemDelivery.raise(std::make_shared<Item>(type, amount));
    }
    // Runs the show request on a host of its own, as the menu's return does.
    Platform::RoutineHandle request(bool isEvent = false) {
        GameObject* raiser = GameObject::Create("Raiser");
        auto* c = raiser->AddComponent<Platform::Component>();
        // Raising the event only hands back the routine; it has to be started on a component to
        // run. The returned handle tells a test when the run is over.
        return c->StartCoroutine(ItemDeliveryManagerEvents::OnShowItemDelivery.raise(isEvent));
    }
    int flying() const { return delivery->mainHolder->transform()->childCount(); }
    Platform::Transform* counter(Items type) const {
        return delivery->itemTargets[static_cast<int>(type)]->transform()->parent();
    }

    ItemDeliveryManager* delivery = nullptr;
    int stars = 7;
    int coins = 1500;
};

// Adding a kind that is already queued raises its amount, while an insert always makes a new
// entry. An index outside the queue, too large or negative, puts the entry at the end.
TEST_F(DeliveryTest, TheQueueMergesKindsAndInsertsTheLevelsCoinsWhereAsked) {
    struct Case {
        const char* what;
        std::vector<std::pair<Items, int>> added; // a negative amount stands for an insert of 100 coins at that index
        std::vector<std::pair<Items, int>> queue;
    };
    const std::vector<Case> cases = {
        {"two wins' stars merge", {{Items::Star, 1}, {Items::Star, 1}}, {{Items::Star, 2}}},
        {"coins at index 1 come second", {{Items::Star, 1}, {Items::Orange, 4}, {Items::Coin, -1}},
         {{Items::Star, 1}, {Items::Coin, 100}, {Items::Orange, 4}}},
        {"an index beyond the end appends", {{Items::Star, 1}, {Items::Coin, -5}}, {{Items::Star, 1}, {Items::Coin, 100}}},
        {"a negative index appends", {{Items::Star, 1}, {Items::Coin, -100}}, {{Items::Star, 1}, {Items::Coin, 100}}},
        {"an insert never merges", {{Items::Coin, 5}, {Items::Coin, -1}}, {{Items::Coin, 5}, {Items::Coin, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delivery->items.clear();
        for (auto [type, amount] : c.added) {
            if (type == Items::Coin && amount < 0) {
                // Decodes the table: -1 means index 1 and -5 means index 5, while -100 stands for
                // index -1, which could not be written by a plain change of sign.
                const int index = amount == -100 ? -1 : -amount;
                ItemDeliveryManagerEvents::OnInsertItemDelivery.raise(std::make_shared<Item>(Items::Coin, 100), index);
            } else {
                Queue(type, amount);
            }
        }
        EXPECT_EQ(::Queue(*delivery), c.queue);
    }
}

// Even a run with nothing to show has to lift the mask, or the menu would stay covered. It happens
// between 0.05 and 0.15 seconds, and only once.
TEST_F(DeliveryTest, AnEmptyQueueUncoversTheInterfaceAfterATenthOfASecond) {
    EventSpy mask(UIManagerEvents::onMaskPanel);
    auto run = request();
    driver.advanceSeconds(0.05);
    EXPECT_EQ(mask.count(), 0u);
    driver.advanceSeconds(0.1);
    ASSERT_EQ(mask.count(), 1u);
    EXPECT_FALSE(std::get<0>(mask.last()));
    EXPECT_FALSE(run.isRunning());
}

TEST_F(DeliveryTest, ARunPlaysTheWinInOrderAndOnlyItsEndUncoversTheInterface) {
    EventSpy mask(UIManagerEvents::onMaskPanel);
    EventSpy starText(UIManagerEvents::OnStarText);
    EventSpy coinText(UIManagerEvents::OnCoinText);
    Queue(Items::Star, 1);
    // Index 1 puts the coins right behind the star; the hammers queued afterwards then come third.
    ItemDeliveryManagerEvents::OnInsertItemDelivery.raise(std::make_shared<Item>(Items::Coin, 20), 1);
    Queue(Items::JokerHammer, 2);
    auto run = request();
    driver.advanceSeconds(0.5);
    stars = 99; // read at the flight's start, shown when the star lands
    // Covered throughout the run: nothing that lands uncovers it early.
    auto lowered = [&mask] {
        int n = 0;
        for (const auto& [on] : mask.calls()) n += on ? 0 : 1;
        return n;
    };
    // The frame limit makes a run that never ends fail at the check below and not hang the test.
    for (int f = 0; f < 600 && run.isRunning(); ++f) {
        ASSERT_EQ(lowered(), 0) << "frame " << f;
        driver.advance(1);
    }
    EXPECT_FALSE(run.isRunning());
    EXPECT_EQ(lowered(), 1);
    // The run may end before the last pictures have landed and the counter has finished, so they
    // get time to settle.
    driver.advanceSeconds(3.0);
    EXPECT_TRUE(delivery->items.empty());
    ASSERT_EQ(starText.count(), 1u);
    // Still 7 and not 99: the balance was read before the test changed it.
    EXPECT_EQ(std::get<0>(starText.last()), 7);
    // The counter counts up from what it showed to the balance, one by one.
    ASSERT_EQ(coinText.count(), 20u);
    // The balance of 1500 already includes the 20 coins won. The counter therefore starts from
    // 1480 and shows 1481 first, reaching 1500 after 20 steps.
    EXPECT_EQ(std::get<0>(coinText.calls().front()), 1481);
    EXPECT_EQ(std::get<0>(coinText.last()), 1500);
    EXPECT_EQ(flying(), 0);
}

// Having a listener on the display event is what makes the queue wait. An orange entry with amount
// 0 is enough to stop there, so the track gets its turn even when no oranges were won.
TEST_F(DeliveryTest, TheWeeklyTrackHoldsTheQueueAtItsOrangesUntilItReleasesIt) {
    int shown = 0;
    StableRewardEvents::OnStableRewardDisplayAnim.attach(this, [&shown] { ++shown; });
    Queue(Items::Orange, 0);
    Queue(Items::Star, 1);
    EventSpy starText(UIManagerEvents::OnStarText);
    auto run = request();
    driver.advanceSeconds(5.0);
    EXPECT_EQ(shown, 1);
    // The entry stays at the front during the hold, and the star behind it must not start.
    EXPECT_EQ(::Queue(*delivery).front(), (std::pair<Items, int>{Items::Orange, 0}));
    EXPECT_EQ(starText.count(), 0u);
    // The track's signal that it is done; without it the run would go on waiting.
    ItemDeliveryManagerEvents::OnStayDelivery.raise(false);
    driver.advanceSeconds(4.0);
    EXPECT_EQ(starText.count(), 1u);
    EXPECT_FALSE(run.isRunning());
}

// With nobody listening to the display event no release would ever come, so the run must pass the
// oranges without waiting.
TEST_F(DeliveryTest, WithoutATrackListeningTheOrangesNeverHoldTheQueue) {
    Queue(Items::Orange, 12);
    auto run = request();
    driver.advanceSeconds(3.0);
    EXPECT_FALSE(run.isRunning());
    EXPECT_TRUE(delivery->items.empty());
}

TEST_F(DeliveryTest, ASecondRequestDuringARunWaitsAndShowsNothingTwice) {
    EventSpy starText(UIManagerEvents::OnStarText);
    Queue(Items::Star, 1);
    Queue(Items::JokerHammer, 1);
    auto first = request();
    driver.advanceSeconds(0.2);
    auto second = request(true);
    driver.advanceSeconds(0.5);
    // Both entries are still queued after 0.7 seconds, so the second request has neither removed
    // nor replayed anything.
    EXPECT_EQ(::Queue(*delivery).size(), 2u);
    Queue(Items::Coin, 10); // won meanwhile: the running run plays it too
    driver.advanceSeconds(8.0);
    EXPECT_FALSE(first.isRunning());
    EXPECT_FALSE(second.isRunning());
    // One star text for two requests shows that the waiting one found the queue already played.
    EXPECT_EQ(starText.count(), 1u);
    EXPECT_TRUE(delivery->items.empty());
}

// For a timed kind the amount is a number of seconds, so 3600 must give one picture and not 3600.
// An amount of 0 gives none.
TEST_F(DeliveryTest, PicturesFlyOnePerItemAndOneForATimedKind) {
    struct Case {
        Items type;
        int amount;
        int pictures;
    };
    const std::vector<Case> cases = {{Items::Life, 5, 5}, {Items::TimeLife, 3600, 1}, {Items::JokerShuffle, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Queue(c.type, c.amount);
        auto run = request();
        int most = 0;
        for (int f = 0; f < 60; ++f) {
            driver.advance(1);
            // Keeps the highest number seen, because pictures may start and land on different
            // frames.
            most = std::max(most, flying());
        }
        EXPECT_EQ(most, c.pictures);
        driver.advanceSeconds(3.0);
        EXPECT_EQ(flying(), 0);
    }
}

// Here the burst is started directly and not by a run, so it has to cover and uncover the
// interface itself: the first mask call covers, the last one uncovers.
TEST_F(DeliveryTest, ACoinBurstOutsideARunShowsNoCountAndUncoversWhenDone) {
    EventSpy mask(UIManagerEvents::onMaskPanel);
    EventSpy coinText(UIManagerEvents::OnCoinText);
    GameObject* raiser = GameObject::Create("Track");
    auto* c = raiser->AddComponent<Platform::Component>();
    auto burst = c->StartCoroutine(ItemDeliveryManagerEvents::OnShowCoinAnimation.raise(
        0, 13, {0, 0, 0}, delivery->mainHolder->transform(), true));
    driver.advanceSeconds(3.0);
    EXPECT_FALSE(burst.isRunning());
    EXPECT_EQ(coinText.count(), 0u);
    ASSERT_GE(mask.count(), 2u);
    EXPECT_TRUE(std::get<0>(mask.calls().front()));
    EXPECT_FALSE(std::get<0>(mask.last()));
}

TEST_F(DeliveryTest, CountersBounceFromTheirOwnScaleAndSettleBackOnIt) {
    // Six coins landing close together must not grow the counter for good.
    Platform::Transform* coinCounter = counter(Items::Coin);
    // Differs from the 0.19 set in SetUp, so a bounce written with fixed scales would be caught.
    coinCounter->setLocalScale({0.5f, 0.5f, 1});
    Queue(Items::Coin, 6);
    auto run = request();
    float largest = 0;
    for (int f = 0; f < 400; ++f) {
        driver.advance(1);
        largest = std::max(largest, coinCounter->localScale().x);
    }
    // The peak is the counter's own scale times 0.23/0.19, about 0.605 here. If each of the six
    // landings grew it from the scale already reached, it would climb to about 1.57.
    EXPECT_NEAR(largest, 0.5f * 0.23f / 0.19f, 0.01f);
    // After the last bounce the counter must be back at its starting scale, or each delivery would
    // leave it a little larger.
    EXPECT_FLOAT_EQ(coinCounter->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(coinCounter->localScale().y, 0.5f);
}

} // namespace
