// The reward chest of a finished area: its text read into rewards, the
// grants made once before anything is shown, the presentation from the
// flying chest to the claimed rewards landing on their counters, and the
// next-chapter step that follows.

#include "backend/FieldWriteStub.h"
#include "backend/UserManager.h"
#include "events/AreaManagerEvents.h"
#include "events/ItemDeliveryManagerEvents.h"
#include "events/ShopManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineTest.h"
#include "ui/AreaRewardController.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace Ostrel;
using Enums::Items;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::LogType;
using Ostrel::Platform::RectTransform;
using Ostrel::Testing::EngineTest;
using Reward = AreaRewardController::Reward;

namespace {

// Runs one reward controller on a hand-built canvas and records what it asks of the rest of the
// game. The constructor attaches the recorders before SetUp builds the controller, and the
// destructor takes them off again. A test raises OnDistributeAreaReward with an area index, which
// reads that entry of areaRewards and grants it at once. It then moves time through the chest's
// arrival, OpenChest and ClaimReward, up to the next-chapter event. The last test replaces the
// recorded grants with a real UserManager.
class AreaChestTest : public EngineTest {
protected:
    AreaChestTest() {
        Shop::ShopManagerEvents::OnGrantItemOnce.attach(
            this, [this](Items items, int value, std::string id, std::function<void(bool)> done) {
                onceGrants.emplace_back(items, value, id);
                // Confirms the grant inside the call, so the tests have no reply to wait for.
                if (done) done(true);
            });
        Shop::ShopManagerEvents::OnGameUpdateItemQuantity.attach(
            this, [this](Items items, int value) { plainGrants.emplace_back(items, value); });
        AreaManagerEvents::OnOpenNextChapterButton.attach(this, [this] {
            ++nextChapters;
            // The event's listeners return a routine; an empty one gives the caller nothing
            // further to run.
            return Platform::Routine{};
        });
        ItemDeliveryManagerEvents::OnShowCoinAnimation.attach(
            this, [this](int, int order, Platform::Vector3, Platform::Transform*, bool) {
                // Keeps the second argument, which for coins is their kind number, the 13 of
                // "13,500".
                coinBursts.push_back(order);
                return Platform::Routine{};
            });
    }
    ~AreaChestTest() override {
        // The events are static and outlive the fixture. A listener left attached would be called
        // with a dangling pointer in a later test.
        Shop::ShopManagerEvents::OnGrantItemOnce.detachAll(this);
        Shop::ShopManagerEvents::OnGameUpdateItemQuantity.detachAll(this);
        AreaManagerEvents::OnOpenNextChapterButton.detachAll(this);
        ItemDeliveryManagerEvents::OnShowCoinAnimation.detachAll(this);
    }

    // A controller with a reward panel of layouts for 3 and 4 rewards, the
    // item copy template, buttons, a mask and a counter for every kind.
    void SetUp() override {
        GameObject* host = GameObject::Create("AreaRewardController");
        // The host stays inactive until all references below are assigned, so the controller does
        // not come alive with null ones.
        host->SetActive(false);
        chest = host->AddComponent<AreaRewardController>();
        RectTransform* canvas = RectTransform::Create("Canvas");
        chest->mainCanvas = canvas;
        chest->areaHolder = RectTransform::Create("AreaHolder", canvas);
        RectTransform* panel = RectTransform::Create("RewardPanel", canvas);
        chest->rewardPanel = panel->gameObject()->AddComponent<Platform::Image>();
        // The order of creation matters: layout(0) is the one with three slots and layout(1) the
        // one with four.
        for (int slots : {3, 4}) {
            RectTransform* layout = RectTransform::Create("Layout" + std::to_string(slots), panel);
            for (int i = 0; i < slots; ++i) {
                RectTransform* slot = RectTransform::Create("Slot", layout);
                // Puts the slots 200 apart from x = -300, so four of them stand at -300, -100, 100
                // and 300.
                slot->setAnchoredPosition({i * 200.0f - 300.0f, -200});
            }
        }
        panel->gameObject()->SetActive(false);
        RectTransform* item = RectTransform::Create("Item");
        item->gameObject()->AddComponent<Platform::Image>();
        RectTransform::Create("Amount", item)->gameObject()->AddComponent<Platform::Label>();
        RectTransform* badge = RectTransform::Create("Time", item);
        RectTransform::Create("Label", badge)->gameObject()->AddComponent<Platform::Label>();
        item->gameObject()->SetActive(false);
        chest->itemPrefab = item->gameObject();
        chest->chestSprite = RectTransform::Create("Chest", canvas)->gameObject()->AddComponent<Platform::Image>();
        chest->rewardMidPos = RectTransform::Create("Mid", canvas);
        chest->mainChestPos = RectTransform::Create("Start", canvas);
        chest->mask = GameObject::Create("Mask");
        chest->mask->SetActive(false);
        chest->openButton = RectTransform::Create("Open", canvas)->gameObject()->AddComponent<Platform::Button>();
        chest->claimButton = RectTransform::Create("Claim", canvas)->gameObject()->AddComponent<Platform::Button>();
        chest->openButton->gameObject()->SetActive(false);
        chest->claimButton->gameObject()->SetActive(false);
        RectTransform* counters = RectTransform::Create("Counters", canvas);
        for (int k = 0; k < 17; ++k) chest->animationTargets.push_back(RectTransform::Create("Target", counters));
        // Each reward is a kind number, a comma and an amount. The first text parts its rewards
        // with dashes and the second with plus signs, and both forms have to be read.
        chest->areaRewards = {"13,500-7,1-1,3600", "8,2+9,2+2,1+14,1"};
        host->SetActive(true);
        driver.advance(1);
    }

    Platform::Transform* layout(int k) const { return chest->rewardPanel->transform()->GetChild(k); }
    // Long enough for the chest to arrive, after which openAndClaim expects the open button to
    // take presses.
    void present() { driver.advanceSeconds(1.6); }
    void openAndClaim() {
        present();
        // A failed ASSERT leaves only this helper, not the calling test, so the caller's later
        // expectations still run and may fail as well.
        ASSERT_TRUE(chest->openButton->interactable());
        chest->OpenChest();
        driver.advanceSeconds(1.2);
        ASSERT_TRUE(chest->claimButton->gameObject()->activeSelf());
        chest->ClaimReward();
    }

    AreaRewardController* chest = nullptr;
    std::vector<std::tuple<Items, int, std::string>> onceGrants;
    std::vector<Reward> plainGrants;
    std::vector<int> coinBursts;
    int nextChapters = 0;
};

TEST_F(AreaChestTest, TheChestIsGrantedBeforeAnythingIsShown) {
    AreaRewardController::OnDistributeAreaReward.raise(1);
    using G = std::tuple<Items, int, std::string>;
    // The grants come by rising kind number, 2, 8, 9, and not in the order of the text
    // "8,2+9,2+2,1". Each carries the area's id, by which a repeat can be recognised.
    EXPECT_EQ(onceGrants, (std::vector<G>{{Items::JokerHammer, 1, "area-1"},
                                           {Items::BoosterBomb, 2, "area-1"},
                                           {Items::BoosterRocket, 2, "area-1"}}));
    EXPECT_EQ(plainGrants, (std::vector<Reward>{{Items::Key, 1}})) << "keys go through the plain hub";
    // No time has passed since the raise, so the grants were made inside that call. Leaving during
    // the animation cannot cost the player the rewards.
    EXPECT_FALSE(chest->rewardPanel->gameObject()->activeSelf());
}

TEST_F(AreaChestTest, TheClaimLandsEveryRewardAndLeadsToTheNextChapter) {
    AreaRewardController::OnDistributeAreaReward.raise(0);
    openAndClaim();
    EXPECT_TRUE(chest->mask->activeSelf());
    driver.advanceSeconds(0.3);
    EXPECT_EQ(coinBursts, (std::vector<int>{13})) << "the coins fly with the delivery's burst";
    // The next chapter has to wait for the last of the three rewards, not for the first to land.
    EXPECT_EQ(nextChapters, 0);
    EXPECT_TRUE(chest->mask->activeSelf()) << "two rewards still fly";
    driver.advanceSeconds(1.0);
    // Raised once for the whole chest, although three rewards landed.
    EXPECT_EQ(nextChapters, 1);
    EXPECT_FALSE(chest->mask->activeSelf()) << "the busy mask comes down with the last reward";
    // Both lists must be empty here, or the next area's chest would show these rewards again.
    EXPECT_TRUE(chest->collectedRewards.empty());
    EXPECT_TRUE(chest->rewardAnimation.empty());

    // A second finished area shows only its own rewards.
    AreaRewardController::OnDistributeAreaReward.raise(1);
    EXPECT_EQ(chest->collectedRewards.size(), 4u);
    // The list on show keeps the text's first entry, "8,2", in front, unlike the grants, which
    // began with kind 2.
    EXPECT_EQ(chest->collectedRewards.front(), (Reward{Items::BoosterBomb, 2}));
}

TEST_F(AreaChestTest, AnAreaWithoutAChestGoesStraightOnToTheNextChapter) {
    // Only indexes 0 and 1 have a text.
    AreaRewardController::OnDistributeAreaReward.raise(5);
    EXPECT_EQ(log.count(LogType::Error, "no chest text"), 1);
    EXPECT_TRUE(onceGrants.empty());
    // Expected without any advance. A finished area offers nothing to build, so without this step
    // the player would have no way on.
    EXPECT_EQ(nextChapters, 1);
    present();
    EXPECT_FALSE(chest->rewardPanel->gameObject()->activeSelf());
}

TEST_F(AreaChestTest, AnUnusualRewardCountTakesTheNearestLayout) {
    struct Case {
        const char* text;
        int layout;
        int shownSlots;
    };
    // One reward takes the three-slot layout and shows one slot. Six take the four-slot layout,
    // fill it, and leave two rewards without a slot.
    const Case cases[] = {{"13,100", 0, 1}, {"8,1-9,1-2,1-3,1-4,1-5,1", 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        chest->areaRewards = {c.text};
        // Set back for each row, so that the count of one belongs to this chest alone.
        nextChapters = 0;
        AreaRewardController::OnDistributeAreaReward.raise(0);
        openAndClaim();
        driver.advanceSeconds(1.5);
        // The two rewards without a slot must count as landed too, or the wait for the last one
        // would never end.
        EXPECT_EQ(nextChapters, 1) << "the rewards without a slot land at once";
        int shown = 0;
        // Each active slot adds one, as the bool converts to an int.
        for (int i = 0; i < layout(c.layout)->childCount(); ++i) shown += layout(c.layout)->GetChild(i)->gameObject()->activeSelf();
        EXPECT_EQ(shown, c.shownSlots);
    }
}

// A restart between the chest and the next chapter presents the chest again;
// the wallet's grant list keeps its coins from counting twice.
TEST_F(AreaChestTest, ARestartGrantsTheChestOnlyOnce) {
    // The recorder steps aside so that UserManager answers the once-only grants itself.
    Shop::ShopManagerEvents::OnGrantItemOnce.detachAll(this);
    Testing::FieldWriteStub store;
    const Platform::FieldMap start = {{"general/coin", 100}, {"general/star", 0}, {"general/gs", ""},
                                      {"general/motivation", 5}, {"general/upn", ""}, {"general/upp", ""},
                                      {"general/creatin_date", std::int64_t{1}}, {"general/pl", "Android"}};
    // Stands for the stored account and is carried from one run to the next.
    Platform::FieldMap record = start;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        GameObject* host = GameObject::Create("UserManager");
        auto* user = host->AddComponent<User::UserManager>();
        DataBaseManager::OnDataLoaded.raise(record);
        driver.advance(2);
        AreaRewardController::OnDistributeAreaReward.raise(0);
        driver.advance(4);
        // The first run makes 100 + 500 = 600. The second starts from the stored 600 and must stay
        // there; a repeated grant would give 1100.
        EXPECT_EQ(user->coinCount, 600);
        // Merges what this run wrote into the record, so the next run loads the new balance
        // together with the list of grants made.
        for (const auto& [key, value] : store.stored) record[key] = value;
        // The old manager has to be gone before the next run creates its own, or two would answer
        // the same grant.
        Platform::Object::Destroy(host);
        driver.advance(1);
    }
}

} // namespace
