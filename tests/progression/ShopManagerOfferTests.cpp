// The offer of three boosters or jokers for coins: it pays first and grants
// only once the wallet confirms, it is bought once per press however fast
// the presses come, it records what was spent on the right record, and the
// purchase-failed panel pops in and out.

#include "events/BoardEvents.h"
#include "events/DataBaseManagerEvents.h"
#include "events/ShopManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "progression/ManagerRig.h"
#include "support/EventSpy.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

namespace Ostrel::Testing {
namespace {

using Enums::Items;
using Shop::ShopManager;
using Shop::ShopManagerEvents;
using UserInterface::UIManagerEvents;

// Buys three more of one item through the shop's events, from two sides. MoreItemOffer uses the
// wallet and boosters of ManagerRig over a store whose writes can fail or be held back, so it
// checks balances and write counts; MoreItemSpending runs the shop alone and keeps the payment
// callback, so the test decides when and how the wallet answers. In both, OnBuyMoreItemType sets
// the offer and has to come before MoreItemBuyButtons, which asks for the coins. The last test
// uses the same lone shop to time the failed panel's animation.
constexpr int kBombPrice = 1500;

// ===== On the real wallet and boosters =====

// The player has 2000 coins and 3 bombs; the bomb offer costs 1500.
class MoreItemOffer : public ManagerRig {
protected:
    // Opening stores the kind and price in the shop; no coins are asked for until
    // MoreItemBuyButtons is called.
    void openBombOffer() { ShopManagerEvents::OnBuyMoreItemType.raise(Items::BoosterBomb, kBombPrice); }
    // These two spies count over a whole test. The tests that loop over cases make new ones in
    // each round, so their counts start at zero.
    EventSpy<UIManagerEvents::GameSetMoreItemPanelClosed> closed{UIManagerEvents::OnSetMoreItemPanelClosed};
    EventSpy<DataBaseManagerEvents::DBAddSpendingToSession> sessionSpending{
        DataBaseManagerEvents::OnDBAddSpendingToSession};
};

TEST_F(MoreItemOffer, ThePaymentDecidesWhetherTheBombsArrive) {
    struct Case {
        const char* name;
        bool writeFails;
        int spentElsewhere; // a purchase already waiting for the same coins
        int bombs;
        int coins;
        bool recordedAndClosed;
    };
    // Paid, the coins go from 2000 to 500 and the bombs from 3 to 6. A failed write leaves 2000.
    // With 900 already being spent, 1100 remain, too few for 1500, so only the other purchase goes
    // through.
    for (const Case& c : {Case{"paid", false, 0, 6, 500, true},
                          Case{"the coin write fails", true, 0, 3, 2000, false},
                          Case{"the wallet refuses: the coins are spoken for", false, 900, 3, 1100, false}}) {
        SCOPED_TRACE(c.name);
        make();
        errorPanels();
        EventSpy closedNow(UIManagerEvents::OnSetMoreItemPanelClosed);
        EventSpy spentNow(DataBaseManagerEvents::OnDBAddSpendingToSession);
        if (c.writeFails) store.failKey("general/coin");
        // Raised before the button and with no frame in between, so the wallet has to count these
        // coins as gone before their write has finished.
        if (c.spentElsewhere) User::UserManagerEvents::OnSpendCoins.raise(c.spentElsewhere, [](bool) {});
        openBombOffer();
        shop->MoreItemBuyButtons();
        driver.advance(5);

        EXPECT_EQ(boosters->bombBoosterCount, c.bombs);
        EXPECT_EQ(user->GetCurrentCoinCount(), c.coins);
        EXPECT_EQ(store.count("booster/ubc"), c.bombs == 6 ? 1 : 0);
        EXPECT_EQ(closedNow.count(), c.recordedAndClosed ? 1u : 0u);
        EXPECT_EQ(spentNow.count(), c.recordedAndClosed ? 1u : 0u);
        EXPECT_FALSE(shop->IsMoreItemPaymentPending()) << "a settled payment lets the next press through";
        // The store belongs to the fixture and outlives the round, so a failing key must not carry
        // over into the next case.
        store.clearFailures();
        // The managers listen to shared events, so this round's set has to be gone before make()
        // builds the next one. The extra frame lets the destruction take effect.
        Platform::Object::Destroy(user->transform()->parent()->gameObject());
        driver.advance(1);
    }
}

TEST_F(MoreItemOffer, CoinsEqualToThePriceBuyAndOneCoinLessOpensTheShop) {
    struct Case {
        int coins;
        bool bought;
    };
    // The two sides of the limit: 1500 coins buy and leave 0, while 1499 buy nothing and stay
    // 1499.
    for (const Case& c : {Case{kBombPrice, true}, Case{kBombPrice - 1, false}}) {
        SCOPED_TRACE(c.coins);
        Platform::FieldMap record = Player();
        record["general/coin"] = c.coins;
        make(record);
        LogCapture log;
        EventSpy shopPage(UIManagerEvents::OnSetShopMenu);
        EventSpy closedNow(UIManagerEvents::OnSetMoreItemPanelClosed);
        openBombOffer();
        shop->MoreItemBuyButtons();
        driver.advance(5);

        EXPECT_EQ(boosters->bombBoosterCount, c.bought ? 6 : 3);
        EXPECT_EQ(user->GetCurrentCoinCount(), c.bought ? 0 : c.coins);
        EXPECT_EQ(closedNow.count(), c.bought ? 1u : 0u);
        EXPECT_EQ(log.count(Platform::LogType::Info, "No more money"), c.bought ? 0 : 1);
        // An ASSERT, because last() on the next line needs a recorded call.
        ASSERT_EQ(shopPage.count(), c.bought ? 0u : 1u);
        if (!c.bought) EXPECT_EQ(shopPage.last(), std::make_tuple(true));
        EXPECT_EQ(store.count("general/coin"), c.bought ? 1 : 0) << "one coin short takes nothing";
        Platform::Object::Destroy(user->transform()->parent()->gameObject());
        driver.advance(1);
    }
}

// Pins the fault of granting before paying: three bombs were handed over
// while the coins could still be refused.
TEST_F(MoreItemOffer, TheBombsArriveOnlyAfterTheCoinsAreTakenAndASecondPressMeanwhileBuysNothing) {
    make();
    openBombOffer();
    // Switched on after make(), so that only writes from here on are held. The payment stays open
    // until the test releases it.
    store.hold = true;
    shop->MoreItemBuyButtons();
    shop->MoreItemBuyButtons(); // pressed again while the payment is out
    driver.advance(3);
    EXPECT_TRUE(shop->IsMoreItemPaymentPending());
    // count() includes writes that are still held, so this 1 is the payment under way. A second
    // press that got through would make it 2.
    EXPECT_EQ(store.count("general/coin"), 1) << "one payment for one offer";
    EXPECT_EQ(store.count("booster/ubc"), 0) << "nothing is granted before the coins are taken";
    EXPECT_EQ(sessionSpending.count(), 0u);
    EXPECT_EQ(closed.count(), 0u);

    // Lets just the coin write finish. The store keeps holding, so the bomb write this triggers is
    // counted below but does not land until releaseAll.
    store.releaseNext();
    driver.advance(3);
    EXPECT_EQ(user->GetCurrentCoinCount(), 500);
    EXPECT_EQ(store.count("booster/ubc"), 1);
    store.releaseAll();
    driver.advance(3);
    EXPECT_EQ(boosters->bombBoosterCount, 6);
    EXPECT_EQ(closed.count(), 1u);
    // Still one after everything has landed: the second press was dropped, not queued behind the
    // first payment.
    EXPECT_EQ(store.count("general/coin"), 1);
}

// ===== On a stand-in wallet =====

// The shop alone; the wallet answers what the test says, when it says.
class MoreItemSpending : public EngineTest {
protected:
    MoreItemSpending() {
        Platform::GameObject* object = Platform::GameObject::Create("ShopManager");
        shop = object->AddComponent<ShopManager>();
        // More than any price used here, so the shop's own check of the balance does not stop a
        // purchase and the callback alone decides.
        User::UserManagerEvents::OnGetCurrentCoinCount.attach(this, [] { return 99999; });
        // Keeps the callback instead of answering, which leaves the payment open. A further
        // request replaces the stored callback, so payment belongs to the latest press.
        User::UserManagerEvents::OnSpendCoins.attach(this, [this](int amount, std::function<void(bool)> done) {
            spent.push_back(amount);
            payment = std::move(done);
        });
        Board::BoardEvents::OnGetMoveCount.attach(this, [] { return 12; });
    }
    // The handlers capture this fixture while the events live on, so they have to be detached
    // before it is destroyed.
    ~MoreItemSpending() override {
        User::UserManagerEvents::OnGetCurrentCoinCount.detachAll(this);
        User::UserManagerEvents::OnSpendCoins.detachAll(this);
        Board::BoardEvents::OnGetMoveCount.detachAll(this);
    }

    ShopManager* shop = nullptr;
    // Amounts asked for, in order, including those of payments that are refused later.
    std::vector<int> spent;
    std::function<void(bool)> payment;
};

TEST_F(MoreItemSpending, ABoosterIsRecordedOnTheSessionAndAJokerOnThePlayRecordWithTheMovesLeft) {
    struct Case {
        Items kind;
        int price;
        const char* game;    // the play record's spending, or none
        const char* session; // the session record's, or none
    };
    // Each row fills one of the two record columns. A joker's text ends in the moves left, the 12
    // answered by the fixture; a booster's is its name alone.
    for (const Case& c : {Case{Items::BoosterBomb, kBombPrice, nullptr, "BoosterBomb"},
                          Case{Items::BoosterRocket, 1200, nullptr, "BoosterRocket"},
                          Case{Items::JokerHammer, 900, "JokerHammer 12", nullptr},
                          Case{Items::JokerSlide, 900, "JokerSlide 12", nullptr}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EventSpy game(DataBaseManagerEvents::OnDBAddSpendingToGames);
        EventSpy session(DataBaseManagerEvents::OnDBAddSpendingToSession);
        EventSpy grants(ShopManagerEvents::OnGameUpdateItemQuantity);
        ShopManagerEvents::OnBuyMoreItemType.raise(c.kind, c.price);
        EXPECT_EQ(shop->moreBuyItemType, c.kind);
        EXPECT_EQ(shop->moreBuyItemAmount, c.price);
        shop->MoreItemBuyButtons();
        // Calling an empty std::function throws, so the test stops here if the press asked for no
        // payment.
        ASSERT_TRUE(payment);
        EXPECT_EQ(spent.back(), c.price);
        EXPECT_EQ(grants.count(), 0u);
        payment(true);
        // Emptied so that the check in the next round proves a new request and does not pass on
        // this round's callback.
        payment = nullptr;
        ASSERT_EQ(grants.count(), 1u);
        // The quantity is three whatever the kind or the price.
        EXPECT_EQ(grants.last(), std::make_tuple(c.kind, 3));
        ASSERT_EQ(game.count(), c.game ? 1u : 0u);
        if (c.game) EXPECT_EQ(std::get<0>(game.last()), c.game);
        ASSERT_EQ(session.count(), c.session ? 1u : 0u);
        if (c.session) EXPECT_EQ(std::get<0>(session.last()), c.session);
    }
}

TEST_F(MoreItemSpending, APaymentRefusedGivesNothingAndTheNextPressTriesAgain) {
    EventSpy grants(ShopManagerEvents::OnGameUpdateItemQuantity);
    EventSpy closed(UIManagerEvents::OnSetMoreItemPanelClosed);
    ShopManagerEvents::OnBuyMoreItemType.raise(Items::JokerVertical, 900);
    shop->MoreItemBuyButtons();
    payment(false);
    EXPECT_EQ(grants.count(), 0u);
    EXPECT_EQ(closed.count(), 0u);
    // The refusal has to end the pending state, or this press would be ignored like a second press
    // during an open payment. It asks again, which makes spent two entries long.
    shop->MoreItemBuyButtons();
    EXPECT_EQ(spent.size(), 2u);
    payment(true);
    EXPECT_EQ(grants.count(), 1u);
    EXPECT_EQ(closed.count(), 1u);
}

TEST_F(MoreItemSpending, AnOfferOpenedWhileAPaymentIsOutDoesNotChangeWhatThatPaymentBuys) {
    EventSpy grants(ShopManagerEvents::OnGameUpdateItemQuantity);
    ShopManagerEvents::OnBuyMoreItemType.raise(Items::BoosterBigBomb, 2000);
    shop->MoreItemBuyButtons();
    // Overwrites the shop's current offer while the payment is open. The grant must use the kind
    // held at the press, or the player would pay 2000 for big bombs and get shuffles.
    ShopManagerEvents::OnBuyMoreItemType.raise(Items::JokerShuffle, 900);
    payment(true);
    ASSERT_EQ(grants.count(), 1u);
    EXPECT_EQ(grants.last(), std::make_tuple(Items::BoosterBigBomb, 3));
}

// ===== Purchase-failed panel =====

TEST_F(MoreItemSpending, TheFailedPanelPopsInEachTimeItOpensAndShrinksAwayWhenClosed) {
    auto* panel = Platform::RectTransform::Create("PurchaseFailedPanel");
    panel->gameObject()->SetActive(false);
    shop->purchaseFailedPanel = panel;
    Platform::Transform* t = panel->transform();
    // The second opening finds the panel active and at full size, so the zero scale checked right
    // after the event proves that each opening starts over.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        ShopManagerEvents::OnSetPurchaseFailedPanel.raise(true);
        EXPECT_TRUE(panel->gameObject()->activeSelf()) << "shown as it starts to grow";
        EXPECT_FLOAT_EQ(t->localScale().x, 0.0f);
        // Halfway through the growth of 0.08 s. The wide range from 0.2 to 0.9 leaves the exact
        // easing open.
        driver.advanceSeconds(0.04);
        EXPECT_GT(t->localScale().x, 0.2f);
        EXPECT_LT(t->localScale().x, 0.9f);
        // 0.08 s to full size, then the punch of 0.25 s.
        driver.advanceSeconds(0.06);
        EXPECT_NE(t->localScale().x, 1.0f) << "the punch swings it";
        // At 0.4 s the growth and the punch, 0.33 s together, are over, so the scale has to be
        // exactly at rest.
        driver.advanceSeconds(0.3);
        EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
        EXPECT_FLOAT_EQ(t->localScale().z, 0.0f);
    }
    ShopManagerEvents::OnSetPurchaseFailedPanel.raise(false);
    // Closing must keep the panel active while it shrinks, since hiding it at once would cut the
    // animation off. It is still on at 0.04 s and off by 0.1 s.
    driver.advanceSeconds(0.04);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    driver.advanceSeconds(0.06);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(t->localScale().x, 0.0f);
}

} // namespace
} // namespace Ostrel::Testing
