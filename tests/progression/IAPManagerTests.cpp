// Store purchases: initialisation and prices, the checks before a purchase,
// the failed panel, and the delivery of a purchase's goods: once, item by
// item, finished in the store only when every item has landed.

#include "events/ShopManagerEvents.h"
#include "platform/device/Purchasing.h"
#include "platform/device/ScriptedPurchaseStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/IAPManager.h"
#include "progression/JokerManager.h"
#include "progression/ManagerRig.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Enums::Items;
using Platform::Button;
using Platform::FieldMap;
using Platform::FieldValue;
using Platform::GameObject;
using Platform::Label;
using Platform::LogType;
using Platform::Product;
using Platform::Purchasing;
using Platform::ScriptedPurchaseStore;
using Platform::StoreFailure;
using Platform::StoreInitResult;
using Shop::ShopManager;
using Shop::ShopManagerEvents;

// The price text goes in as given, currency sign and blanks included, because the rewriting of
// that text is what the price test checks.
Product Offer(std::string id, std::string price, bool available = true) {
    Product p;
    p.id = std::move(id);
    p.availableToPurchase = available;
    p.metadata.localizedPriceString = std::move(price);
    return p;
}

// The store's catalogue: "50000coins" is missing, "25000coins" not for sale,
// "5000coins" priced in another currency, "mysterybox" has no goods.
StoreInitResult Catalogue() {
    // Just the products are filled in. Failure and message keep their defaults, and the manager
    // takes such a result as a successful initialisation.
    StoreInitResult result;
    result.products = {Offer("1000coins", "₺49,99"),       Offer("5000coins", "$1.99"),
                       Offer("10000coins", "₺ 179,99 "),   Offer("25000coins", "₺399,99", false),
                       Offer("specialoffer01", "₺89,99"),  Offer("foamtreasure", "₺149,99"),
                       Offer("ducktreasure", "₺299,99"),   Offer("bubbletreasure", "₺599,99"),
                       Offer("mysterybox", "₺9,99")};
    return result;
}

// The ten writes of chest 2 ("ducktreasure") on the player below.
const std::map<std::string, std::int64_t> kDuckTreasure = {
    {"joker/uhc", 5},           {"joker/uvrc", 5},          {"joker/uhrc", 5},   {"joker/ushufflec", 5},
    {"joker/usc", 5},           {"booster/tbbb", 43200},    {"booster/tbb", 43200}, {"booster/tbr", 43200},
    {"general/tlife", 3600},    {"general/coin", 12000}};

// Runs the store component on top of the managers of the rig, with a scripted store that answers
// when the test tells it to. A test calls start() first, then buy() or BuyProduct(), lets frames
// pass, and compares the written record, the managers' counters and the store's finished
// transactions. To play a restart it calls stop() and then start() again.
class IAPManagerTest : public ManagerRig {
protected:
    // The member initialiser of purchases has run before this body, so a store exists here, and it
    // is in place before start() creates the IAPManager.
    IAPManagerTest() { Purchasing::UseStore(purchases); }
    // The store in use is global state, so it is taken out again and the next test does not
    // inherit this one.
    ~IAPManagerTest() override { Purchasing::UseStore(nullptr); }

    // The rig's player with three of each joker.
    static FieldMap Record() {
        FieldMap record = Player();
        for (const char* key : {"joker/uhc", "joker/uvrc", "joker/uhrc", "joker/ushufflec", "joker/usc"}) {
            record[key] = 3;
        }
        return record;
    }

    // The managers, the store component with two shop buttons, the record
    // read; the store answers its initialisation at once unless told not to.
    void start(FieldMap record = Record(), bool storeReady = true) {
        // The answer is scripted before the IAPManager exists, so it is waiting when the manager
        // asks for its initialisation.
        if (storeReady) purchases->AnswerInitializeWith(Catalogue());
        jokers = GameObject::Create("JokerManager")->AddComponent<Joker::JokerManager>();
        iap = GameObject::Create("IAPManager")->AddComponent<IAPManager>();
        // Each label begins with the text "scene", so a test can tell a price that was filled in
        // from a label that was left alone.
        for (const char* id : {"1000coins", "ducktreasure", "5000coins", "10000coins", "50000coins", "mysterybox"}) {
            Label* price = Platform::RectTransform::Create(std::string(id) + "Price")->gameObject()->AddComponent<Label>();
            price->setText("scene");
            prices[id] = price;
        }
        // These two products have a button, and buttonsOn() and buttonsOff() look at just this
        // pair. The products in the next loop get a price label and no button.
        for (const char* id : {"1000coins", "ducktreasure"}) {
            GameObject* object = Platform::RectTransform::Create(std::string(id) + "Button")->gameObject();
            object->AddComponent<Platform::Image>();
            buttons.push_back(object->AddComponent<Button>());
            iap->RegisterProduct(id, buttons.back(), {prices[id]});
        }
        for (const char* id : {"5000coins", "10000coins", "50000coins", "mysterybox"}) {
            iap->RegisterProduct(id, nullptr, {prices[id]});
        }
        // The products are registered and the joker manager exists before the record is handed in,
        // so a purchase replayed at the start meets a complete set-up.
        make(record);
        settle();
    }

    // A crash or a quit: this start's managers go, the store stays.
    void stop() {
        for (Platform::Component* c : std::vector<Platform::Component*>{jokers, iap, time, user, shop, boosters}) {
            Platform::Object::Destroy(c->gameObject());
        }
        driver.advance(1);
        // start() appends to this list, so buttons left from the previous start would still be
        // counted by buttonsOn() and buttonsOff(). The prices need no clearing, since start()
        // overwrites each entry under its id.
        buttons.clear();
        // With the written record emptied, the counts of the next start begin at zero. The
        // purchase store is not touched, so its unfinished purchases outlive the stop.
        store.stored.clear();
        store.batches.clear();
        store.writes.clear();
    }

    // At 60 frames a second, 40 frames are about 0.67 s: less than the second after which a new
    // player's defaults are written. A test that needs those passes a larger number.
    void settle(int frames = 40) { driver.advance(frames); }
    // True when no button is off. It is not the opposite of buttonsOff(): with one button on and
    // one off both are false, and with an empty list both are true, so start() must have run
    // before either says anything.
    bool buttonsOn() const {
        for (Button* b : buttons) {
            if (!b->interactable()) return false;
        }
        return true;
    }
    bool buttonsOff() const {
        for (Button* b : buttons) {
            if (b->interactable()) return false;
        }
        return true;
    }
    // Pressed, answered by the store with success.
    void buy(const std::string& id, std::string transactionId = {}) {
        // The two frames let the request reach the store before it is answered; FinishPurchase
        // returning false fails the assertion. That assertion leaves just this helper, and the
        // calling test goes on. With an empty transactionId the store numbers the purchase itself:
        // "scripted-1", then "scripted-2".
        iap->BuyProduct(id);
        driver.advance(2);
        ASSERT_TRUE(purchases->FinishPurchase(StoreFailure::None, std::move(transactionId))) << id;
    }
    // Gives -1 for a key that was not written or does not hold an integer. The record passed to
    // start() does not count as written, so a value that was merely loaded also reads as -1.
    std::int64_t stored(const std::string& key) const {
        auto it = store.stored.find(key);
        return it == store.stored.end() || !it->second.IsInteger() ? -1 : it->second.AsInteger();
    }

    // Shared with Purchasing. A test that puts a new store here must also hand it to UseStore, or
    // the managers keep talking to the old one.
    std::shared_ptr<ScriptedPurchaseStore> purchases = std::make_shared<ScriptedPurchaseStore>();
    Joker::JokerManager* jokers = nullptr;
    IAPManager* iap = nullptr;
    std::vector<Button*> buttons;
    std::map<std::string, Label*> prices;
};

// ===== Initialisation and prices =====

TEST_F(IAPManagerTest, ReadyStoreShowsEachPriceAndRewritesTheLiraSign) {
    start();
    EXPECT_EQ(log.count(LogType::Warning, "IAP Init Success"), 1);
    EXPECT_EQ(prices["1000coins"]->text(), "49,99 TL");
    EXPECT_EQ(prices["ducktreasure"]->text(), "299,99 TL");
    // The catalogue has "₺ 179,99 " here: the sign goes, the blanks on both sides go with it, and
    // " TL" is added at the end. The dollar price below has no lira sign and stays as it is.
    EXPECT_EQ(prices["10000coins"]->text(), "179,99 TL");
    EXPECT_EQ(prices["5000coins"]->text(), "$1.99");
    // Not in the store's catalogue: the scene's text stays.
    EXPECT_EQ(prices["50000coins"]->text(), "scene");
    EXPECT_EQ(log.count(LogType::Error, "Product not found or metadata is null: 50000coins"), 1);
    // Every product was registered, also those without a shop button.
    const auto asked = purchases->requestedProductIds();
    for (const char* id : {"1000coins", "bubbletreasure", "specialoffer01", "mysterybox"}) {
        EXPECT_NE(std::find(asked.begin(), asked.end(), id), asked.end()) << id;
    }
    EXPECT_TRUE(buttonsOn());
}

// An empty message adds nothing to the log line, while a filled one follows the reason after a
// comma. Each case gets its own store, since the answer is scripted per store.
TEST_F(IAPManagerTest, AFailedInitialisationIsLoggedAndEveryLaterPurchaseStopsAtNotInitialized) {
    struct Case {
        StoreFailure reason;
        const char* message;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {StoreFailure::NoProductsAvailable, "", "IAP Initialization Failed: NoProductsAvailable"},
        {StoreFailure::PurchasingUnavailable, "billing is off",
         "IAP Initialization Failed: PurchasingUnavailable, billing is off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        purchases = std::make_shared<ScriptedPurchaseStore>();
        Purchasing::UseStore(purchases);
        StoreInitResult failed;
        failed.failure = c.reason;
        failed.message = c.message;
        purchases->AnswerInitializeWith(failed);
        // False here, because the failed answer is already scripted and start() would otherwise
        // script the catalogue.
        start(Record(), false);
        EXPECT_EQ(log.count(LogType::Error, c.logged), 1);
        EXPECT_EQ(prices["1000coins"]->text(), "scene");
        // Ten seconds of frames, time enough for a retry to show up as a second log line.
        settle(600);
        // Nothing retries.
        EXPECT_EQ(log.count(LogType::Error, "IAP Initialization Failed"), 1);
        iap->BuyProduct("1000coins");
        EXPECT_EQ(log.count(LogType::Error, "BuyProduct: Not initialized"), 1);
        EXPECT_TRUE(buttonsOn());
        EXPECT_TRUE(purchases->purchasesAsked().empty());
        // The log lives through stop(), so without this the counts of 1 would read 2 in the second
        // case.
        log.clear();
        stop();
    }
}

// ===== Before a purchase =====

TEST_F(IAPManagerTest, PressingBuyBeforeTheStoreIsReadyLeavesTheButtonsUsable) {
    // The store gives no answer at all here, so initialisation stays pending instead of failing.
    start(Record(), false);
    iap->BuyProduct("1000coins");
    EXPECT_EQ(log.count(LogType::Warning, "Call Buy Product"), 1);
    EXPECT_EQ(log.count(LogType::Error, "BuyProduct: Not initialized"), 1);
    EXPECT_TRUE(buttonsOn());
    EXPECT_TRUE(purchases->purchasesAsked().empty());
}

TEST_F(IAPManagerTest, AProductTheStoreLacksOrDoesNotSellIsNotAskedFor) {
    start();
    // Three ways to be unavailable: listed but not for sale, registered but missing from the
    // catalogue, and known to neither. They share one message, hence the count of 3.
    for (const char* id : {"25000coins", "50000coins", "nosuchproduct"}) {
        iap->BuyProduct(id);
        EXPECT_TRUE(buttonsOn()) << id;
    }
    EXPECT_EQ(log.count(LogType::Error, "BuyProduct: Product not found or not available for purchase"), 3);
    EXPECT_TRUE(purchases->purchasesAsked().empty());
}

TEST_F(IAPManagerTest, EveryFailureReasonOpensTheFailedPanelAndBringsTheButtonsBack) {
    start();
    EventSpy panel(ShopManagerEvents::OnSetPurchaseFailedPanel);
    const std::vector<StoreFailure> reasons = {StoreFailure::UserCancelled, StoreFailure::PaymentDeclined,
                                               StoreFailure::ProductUnavailable, StoreFailure::Unknown};
    // One start serves all the reasons, so each round also shows that a failed purchase leaves the
    // next one possible. A cancel by the player opens the panel like the other failures.
    for (StoreFailure reason : reasons) {
        iap->BuyProduct("ducktreasure");
        driver.advance(2);
        EXPECT_TRUE(buttonsOff());
        ASSERT_TRUE(purchases->FinishPurchase(reason));
        driver.advance(2);
        EXPECT_EQ(log.count(LogType::Warning, std::string("Purchase Failed: ") + Platform::ToString(reason)), 1);
        EXPECT_TRUE(buttonsOn()) << Platform::ToString(reason);
    }
    ASSERT_EQ(panel.count(), reasons.size());
    for (const auto& [shown] : panel.calls()) EXPECT_TRUE(shown);
    EXPECT_TRUE(store.writes.empty());
}

// ===== Delivery =====

TEST_F(IAPManagerTest, DuckTreasureGrantsChestTwoOnceAndIsFinishedWhenEveryItemLanded) {
    // The expected numbers are sums: 3 jokers + 2 = 5, and 2000 coins + 10000 = 12000.
    start();
    buy("ducktreasure");
    settle();
    for (const auto& [key, value] : kDuckTreasure) {
        EXPECT_EQ(stored(key), value) << key;
        EXPECT_EQ(store.count(key), 1) << key;
    }
    EXPECT_EQ(store.batches.size(), 10u) << "one write per item, each with its grant list";
    // A grant entry is the transaction id, a slash and the item's number in the chest, counted
    // from 0. The coins are the tenth item, hence "/9". Value and entry travel in one batch, so
    // neither is written without the other.
    EXPECT_EQ(store.stored.at("joker/uhcGrants"), FieldValue("scripted-1/0"));
    EXPECT_EQ(store.stored.at("general/coinGrants"), FieldValue("scripted-1/9"));
    EXPECT_EQ(jokers->hammerCount, 5);
    EXPECT_EQ(shop->currentTimeBomb, 43200);
    EXPECT_EQ(time->currentTimeLifes, 3600);
    EXPECT_EQ(user->coinCount, 12000);
    EXPECT_EQ(purchases->finishedTransactions(), std::vector<std::string>{"scripted-1"});
    EXPECT_TRUE(buttonsOn());
}

TEST_F(IAPManagerTest, TheButtonsStayOffUntilTheLastItemOfTheDeliveryIsConfirmed) {
    start();
    // Held writes wait unanswered until releaseNext(), which lets the test stop between two
    // confirmations.
    store.hold = true;
    buy("ducktreasure");
    driver.advance(3);
    int released = 0;
    // The checks run before each release, with 0 to 9 items confirmed. The buttons must still be
    // off and the transaction open at 9, and both change after the tenth.
    while (store.heldCount() > 0) {
        EXPECT_TRUE(buttonsOff()) << released << " items confirmed";
        EXPECT_TRUE(purchases->finishedTransactions().empty()) << released << " items confirmed";
        store.releaseNext();
        ++released;
        driver.advance(2);
    }
    EXPECT_EQ(released, 10);
    EXPECT_TRUE(buttonsOn());
    EXPECT_EQ(purchases->finishedTransactions(), std::vector<std::string>{"scripted-1"});
}

// The purchase stays in the store's unfinished list, since finishing it would drop something paid
// for but not delivered. The buttons return all the same.
TEST_F(IAPManagerTest, AProductWithoutGoodsIsLoggedAndLeftUnfinished) {
    start();
    buy("mysterybox");
    settle();
    EXPECT_EQ(log.count(LogType::Warning, "Unknown product ID: mysterybox"), 1);
    EXPECT_TRUE(store.writes.empty());
    EXPECT_TRUE(purchases->finishedTransactions().empty());
    EXPECT_EQ(purchases->Unfinished().size(), 1u);
    EXPECT_TRUE(buttonsOn());
}

TEST_F(IAPManagerTest, AFailedGrantWriteLeavesThePurchaseUnfinishedForTheNextStart) {
    start();
    // The write of the single item of this product fails, so the 1000 coins are not added and the
    // wallet stays at 2000.
    store.failKey("general/coin");
    buy("1000coins");
    settle();
    // The wallet tells the player, as for any failed coin write.
    EXPECT_EQ(log.count(LogType::Error, "Failed to update General Coin"), 1);
    EXPECT_EQ(user->coinCount, 2000);
    EXPECT_TRUE(purchases->finishedTransactions().empty());
    EXPECT_EQ(purchases->Unfinished().size(), 1u);
    EXPECT_TRUE(buttonsOn());
}

TEST_F(IAPManagerTest, TwoPurchasesInARowBothCount) {
    start();
    buy("1000coins");
    settle();
    buy("1000coins");
    settle();
    EXPECT_EQ(user->coinCount, 4000);
    EXPECT_EQ(stored("general/coin"), 4000);
    // The second id is appended after a comma and the first one kept. Both entries end in "/0"
    // because this product has one item.
    EXPECT_EQ(store.stored.at("general/coinGrants"), FieldValue("scripted-1/0,scripted-2/0"));
    EXPECT_EQ(purchases->finishedTransactions(), (std::vector<std::string>{"scripted-1", "scripted-2"}));
}

// Guards against a lost update: if the second write were worked out from the 2000 coins of before
// the delivery, it would store 2500 in place of 12500.
TEST_F(IAPManagerTest, AWheelsCoinsGrantedWhileADeliveryIsInFlightBothCount) {
    start();
    store.hold = true;
    buy("10000coins");
    driver.advance(3);
    ASSERT_EQ(store.heldCount(), 1);
    // Raised while the purchase's write is still held. This grant carries no transaction id.
    ShopManagerEvents::OnGameUpdateItemQuantity.raise(Items::Coin, 500);
    // Reads heldCount() afresh on each pass, so a write that is sent only after the first is
    // confirmed gets released too.
    while (store.heldCount() > 0) {
        store.releaseNext();
        driver.advance(2);
    }
    EXPECT_EQ(user->coinCount, 2000 + 10000 + 500);
    EXPECT_EQ(stored("general/coin"), 12500);
    EXPECT_EQ(purchases->finishedTransactions(), std::vector<std::string>{"scripted-1"});
}

// The refusal shows in the coins, 2000 + 1000 = 3000 with one write, and the player sees the
// failed panel.
TEST_F(IAPManagerTest, ATransactionIdAnsweredAgainIsRefused) {
    start();
    EventSpy panel(ShopManagerEvents::OnSetPurchaseFailedPanel);
    buy("1000coins");
    settle();
    // The store answers a new purchase with the id it already finished.
    buy("1000coins", "scripted-1");
    settle();
    EXPECT_EQ(user->coinCount, 3000);
    EXPECT_EQ(store.count("general/coin"), 1);
    EXPECT_EQ(log.count(LogType::Error, "Purchase refused"), 1);
    EXPECT_EQ(panel.count(), 1u);
    EXPECT_TRUE(buttonsOn());
}

// After a crash: the store answers the purchase again at the start, and
// the grant lists read with the record tell what has landed already.
TEST_F(IAPManagerTest, AReplayGrantsOnlyTheItemsThatHadNotLanded) {
    // Nothing landed, some, all but the last, and all. With 4 landed, items 0 to 3 carry an entry
    // and six batches are left to write.
    for (int landed : {0, 4, 9, 10}) {
        SCOPED_TRACE(std::to_string(landed) + " items had landed");
        purchases = std::make_shared<ScriptedPurchaseStore>();
        Purchasing::UseStore(purchases);
        // Added before start(), so the store has the purchase to present as soon as it is
        // initialised.
        purchases->AddUnfinished({"ducktreasure", "t"});
        FieldMap record = Record();
        int n = 0;
        for (const char* key : {"joker/uhc", "joker/uvrc", "joker/uhrc", "joker/ushufflec", "joker/usc",
                                "booster/tbbb", "booster/tbb", "booster/tbr", "general/tlife", "general/coin"}) {
            // The entry of another purchase stands first, so the manager has to find "t/n" within
            // a list and not compare the whole text. The item counts themselves are not raised, so
            // the grant list alone decides what is skipped.
            if (n < landed) record[std::string(key) + "Grants"] = "older/3,t/" + std::to_string(n);
            ++n;
        }
        start(record);
        EXPECT_EQ(store.batches.size(), static_cast<std::size_t>(10 - landed));
        EXPECT_EQ(purchases->finishedTransactions(), std::vector<std::string>{"t"});
        // With all ten landed the coins are not written in this start, which stored() reports as
        // -1. The transaction is finished even then.
        EXPECT_EQ(stored("general/coin"), landed == 10 ? -1 : 12000);
        stop();
    }
}

// The stock defaults of a new player are written a second after the load;
// they used to be written over a purchase delivered in that second.
TEST_F(IAPManagerTest, APurchaseDeliveredBeforeANewPlayersDefaultsLandKeepsItsJokers) {
    purchases->AddUnfinished({"ducktreasure", "t"});
    // Player() in place of Record(), so the joker counts come from the new player's defaults.
    start(Player());
    // Two more seconds, well past the moment the defaults are written. The 3 below is the default
    // and the 2 the chest's share; defaults written over the delivery would leave 3.
    settle(120);
    for (const char* key : {"joker/uhc", "joker/uvrc", "joker/uhrc", "joker/ushufflec", "joker/usc"}) {
        EXPECT_EQ(stored(key), 3 + 2) << key;
    }
    EXPECT_EQ(jokers->slideCount, 5);
    EXPECT_EQ(purchases->finishedTransactions(), std::vector<std::string>{"t"});
}

// ===== Chests =====

TEST_F(IAPManagerTest, EachChestOfTheTableGrantsItsItemsAndOtherNumbersGrantNothing) {
    // What one opening of the chest adds, not the totals after it. The hammer stands for the five
    // jokers and the bomb timer for the three booster timers.
    struct Row {
        int chest;
        int joker, booster, life, coins; // -1: nothing granted
    };
    const std::vector<Row> rows = {{0, 1, 3600, 0, 2000},        {1, 1, 3600, 3600, 5000},
                                   {2, 2, 43200, 3600, 10000},   {3, 4, 86400, 21600, 25000},
                                   {4, 10, 259200, 43200, 50000}, {5, 13, 360000, 64800, 65000},
                                   {7, -1, -1, -1, -1}};
    start();
    for (const Row& row : rows) {
        SCOPED_TRACE("chest " + std::to_string(row.chest));
        // Through the hub, and once with a delivery id: the same goods.
        for (bool once : {false, true}) {
            // The spies, like the counters read below, are new in each pass, because the managers
            // keep their totals across chests and passes. Chest 0 takes the hammers from 3 to 4,
            // then to 5.
            EventSpy hub(ShopManagerEvents::OnGameUpdateItemQuantity);
            EventSpy grants(ShopManagerEvents::OnGrantItemOnce);
            const int coinsBefore = user->coinCount;
            const int lifeBefore = time->currentTimeLifes;
            const int bombBefore = shop->currentTimeBomb;
            const int hammerBefore = jokers->hammerCount;
            // Emptied so that the counts of writes below belong to this pass.
            store.writes.clear();
            // Three states: empty while the callback has not run, then true or false. Without a
            // delivery id there is no callback and it stays empty.
            std::optional<bool> done;
            if (once) {
                shop->SellSpecificChest(row.chest, "c" + std::to_string(row.chest), [&](bool ok) { done = ok; });
            } else {
                shop->SellSpecificChest(row.chest);
            }
            settle();
            if (row.joker < 0) {
                EXPECT_TRUE(store.writes.empty());
                EXPECT_EQ(hub.count() + grants.count(), 0u);
                // An unknown chest still answers a caller that waits for the result, with false,
                // and writes nothing.
                EXPECT_EQ(done, once ? std::optional<bool>(false) : std::nullopt);
                continue;
            }
            EXPECT_EQ(jokers->hammerCount, hammerBefore + row.joker);
            EXPECT_EQ(shop->currentTimeBomb, bombBefore + row.booster);
            EXPECT_EQ(time->currentTimeLifes, lifeBefore + row.life);
            EXPECT_EQ(user->coinCount, coinsBefore + row.coins);
            // Chest 0 still writes the life timer, plus 0.
            EXPECT_EQ(store.count("general/tlife"), 1);
            EXPECT_EQ(store.count("general/coin"), 1);
            if (once) {
                EXPECT_EQ(done, std::optional<bool>(true));
                ASSERT_EQ(grants.count(), 10u);
                // Index 8 is the ninth grant, the life timer, so the order of the items is checked
                // as well: chest 2 gives "c2/8".
                EXPECT_EQ(std::get<2>(grants.calls()[8]), "c" + std::to_string(row.chest) + "/8");
            } else {
                // Exactly five: the timers and the coins of a chest sold without an id reach their
                // managers by another way than this event.
                EXPECT_EQ(hub.count(), 5u) << "the five jokers through the hub";
            }
        }
    }
}

} // namespace
} // namespace Ostrel::Testing
