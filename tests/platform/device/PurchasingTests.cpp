/*
 * Drives Purchasing through its static interface against two stores: the sandbox, whose behaviour
 * comes from AppConfig, and ScriptedPurchaseStore, which answers when the test tells it to. Both
 * deliver their answers through the MainThread queue, so a task completes only in a Drain().
 * Initialize() has to succeed before a purchase can, and one purchase runs at a time. The later
 * fixture adds a data folder, where successful sandbox purchases stay until FinishTransaction() is
 * called for them, across simulated restarts.
 */
#include "platform/core/MainThread.h"
#include "platform/device/AppConfig.h"
#include "platform/device/AssetFolder.h"
#include "support/LogCapture.h"
#include "platform/device/Purchasing.h"
#include "platform/device/SandboxStore.h"
#include "platform/device/ScriptedPurchaseStore.h"
#include "platform/prefs/DataFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <set>

using namespace Ostrel::Platform;
using Ostrel::Testing::LogCapture;
using Ostrel::Testing::TempFolder;

namespace {

// The sandbox catalogue must offer all nine of these ids, because the first test compares the
// number of products returned with the size of this list.
const std::vector<std::string> shopProducts = {"1000coins",      "5000coins",    "10000coins",
                                               "25000coins",     "50000coins",   "specialoffer01",
                                               "foamtreasure",   "ducktreasure", "bubbletreasure"};

// Builds a catalogue entry for a scripted store. Only the id, the availability and the price text
// are set; the other fields keep their defaults.
Product product(std::string id, bool available, std::string price) {
    Product p;
    p.id = std::move(id);
    p.availableToPurchase = available;
    p.metadata.localizedPriceString = std::move(price);
    return p;
}

class PurchasingTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThread::Clear();
        AppConfig::UseFilesForTests(AssetFolder::Path("config/game.json"), {});
        // A null store selects the sandbox, as the IsSandbox() check in the first test confirms.
        // It also drops the store an earlier test may have left in the static state.
        Purchasing::UseStore(nullptr);
    }
    void TearDown() override {
        Purchasing::UseStore(nullptr);
        AppConfig::ResetForTests();
        MainThread::Clear();
    }

    // Suits only tasks that one drain can complete. A task waiting for a scripted store's Finish
    // call would fail here, so those tests drain by hand. EXPECT is used because the ASSERT macros
    // need a function that returns void.
    template <class T>
    T settle(const Task<T>& task) {
        EXPECT_FALSE(task.IsCompleted());   // answers never come inside the call
        MainThread::Drain();
        EXPECT_TRUE(task.IsSucceeded());
        return task.Result();
    }

    LogCapture log;
};

} // namespace

TEST_F(PurchasingTest, TheSandboxCatalogueHasEveryShopProductWithItsPriceText) {
    EXPECT_TRUE(Purchasing::IsSandbox());
    auto requested = shopProducts;
    // One unknown id among known ones does not fail the initialisation. It is left out of the
    // result, so ten ids requested give nine products.
    requested.push_back("notinthestore");
    auto init = settle(Purchasing::Initialize(requested));

    ASSERT_TRUE(init.ok()) << init.message;
    EXPECT_TRUE(Purchasing::IsInitialized());
    EXPECT_EQ(init.products.size(), shopProducts.size());
    for (const auto& id : shopProducts) {
        auto product = Purchasing::FindProduct(id);
        ASSERT_TRUE(product) << id;
        EXPECT_TRUE(product->availableToPurchase) << id;
        // Searching backwards from position 0 can match only at the start: the result is 0 when
        // the text begins with the lira sign and npos otherwise.
        EXPECT_EQ(product->metadata.localizedPriceString.rfind("₺", 0), 0u) << id;
    }
    EXPECT_EQ(Purchasing::FindProduct("ducktreasure")->metadata.localizedPriceString, "₺299,99");
    EXPECT_FALSE(Purchasing::FindProduct("notinthestore"));
}

TEST_F(PurchasingTest, PurchasesSucceedOrFailAsConfigured) {
    ASSERT_TRUE(settle(Purchasing::Initialize(shopProducts)).ok());

    auto bought = settle(Purchasing::Purchase("1000coins"));
    EXPECT_TRUE(bought.ok());
    EXPECT_EQ(bought.productId, "1000coins");
    EXPECT_EQ(bought.transactionId.rfind("sandbox-", 0), 0u);
    EXPECT_TRUE(log.anyContains("no money taken"));

    // Set after Initialize() and still effective, so the sandbox looks the outcome up for each
    // purchase and does not keep the value from initialisation.
    AppConfig::SetForTests("store.sandbox.purchaseOutcome", "UserCancelled");
    auto cancelled = settle(Purchasing::Purchase("5000coins"));
    EXPECT_EQ(cancelled.failure, StoreFailure::UserCancelled);
    EXPECT_STREQ(ToString(cancelled.failure), "UserCancelled");
    // A failed purchase has to release the pending state too, or the purchases below would be
    // refused with ExistingPurchasePending.
    EXPECT_FALSE(Purchasing::IsPurchasePending());

    // A product's own outcome wins over the store-wide one.
    AppConfig::SetForTests("store.products", nlohmann::json::array({
        {{"id", "1000coins"}, {"price", "₺29,99"}, {"outcome", "success"}},
        {{"id", "5000coins"}, {"price", "₺119,99"}, {"outcome", "PaymentDeclined"}},
    }));
    // The store-wide outcome is still UserCancelled here, so this success can only come from the
    // product's own entry.
    EXPECT_TRUE(settle(Purchasing::Purchase("1000coins")).ok());
    EXPECT_EQ(settle(Purchasing::Purchase("5000coins")).failure, StoreFailure::PaymentDeclined);
}

TEST_F(PurchasingTest, PurchasesAreRefusedBeforeInitialisationAndForUnknownProducts) {
    // Even a refusal that needs no store is delivered through the queue: settle() checks that the
    // task is not complete when the call returns.
    auto early = settle(Purchasing::Purchase("1000coins"));
    EXPECT_EQ(early.failure, StoreFailure::PurchasingUnavailable);

    ASSERT_TRUE(settle(Purchasing::Initialize({"1000coins"})).ok());
    // The sandbox does sell 5000coins, as the first test shows, but only products requested in
    // Initialize() can be bought.
    EXPECT_EQ(settle(Purchasing::Purchase("5000coins")).failure, StoreFailure::ProductUnavailable);
    EXPECT_EQ(settle(Purchasing::Purchase("")).failure, StoreFailure::ProductUnavailable);
}

TEST_F(PurchasingTest, AConfiguredInitialisationFailureLeavesTheStoreUnusable) {
    AppConfig::SetForTests("store.sandbox.initFailure", "PurchasingUnavailable");
    auto init = settle(Purchasing::Initialize(shopProducts));
    EXPECT_EQ(init.failure, StoreFailure::PurchasingUnavailable);
    EXPECT_FALSE(Purchasing::IsInitialized());
    // After a failed initialisation a purchase gets the same answer as one made before any
    // initialisation.
    EXPECT_EQ(settle(Purchasing::Purchase("1000coins")).failure, StoreFailure::PurchasingUnavailable);

    // Nothing the sandbox knows: no products.
    AppConfig::SetForTests("store.sandbox.initFailure", "");
    // When none of the requested ids is in the catalogue the whole initialisation fails, unlike
    // the first test, where a single unknown id was just left out.
    EXPECT_EQ(settle(Purchasing::Initialize({"nothing"})).failure, StoreFailure::NoProductsAvailable);
}

TEST_F(PurchasingTest, AScriptedStoreAnswersOnlyWhenTheTestSaysSo) {
    auto store = std::make_shared<ScriptedPurchaseStore>();
    Purchasing::UseStore(store);
    auto init = Purchasing::Initialize({"1000coins", "ducktreasure"});
    // Shows that nothing was queued: the scripted store keeps the request open until
    // FinishInitialize().
    MainThread::Drain();
    EXPECT_FALSE(init.IsCompleted());
    EXPECT_EQ(store->requestedProductIds(), (std::vector<std::string>{"1000coins", "ducktreasure"}));

    StoreInitResult catalogue;
    catalogue.products = {product("1000coins", true, "₺49,99"), product("ducktreasure", false, "₺299,99")};
    ASSERT_TRUE(store->FinishInitialize(catalogue));
    // The store has answered, but the result is only queued. Callers see the task complete on the
    // next drain, never inside the store's call.
    EXPECT_FALSE(init.IsCompleted());
    MainThread::Drain();
    ASSERT_TRUE(init.IsSucceeded());
    EXPECT_TRUE(Purchasing::IsInitialized());

    // One purchase at a time; a product offered as not purchasable is refused.
    auto first = Purchasing::Purchase("1000coins");
    // All three calls are made before any drain. The first stays open at the store, and the other
    // two are refused without reaching it.
    auto second = Purchasing::Purchase("1000coins");
    auto unavailable = Purchasing::Purchase("ducktreasure");
    MainThread::Drain();
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_EQ(second.Result().failure, StoreFailure::ExistingPurchasePending);
    // A purchase is pending here as well, yet the answer is ProductUnavailable, so an unavailable
    // product takes precedence over the pending purchase.
    EXPECT_EQ(unavailable.Result().failure, StoreFailure::ProductUnavailable);
    EXPECT_TRUE(Purchasing::IsPurchasePending());

    ASSERT_TRUE(store->FinishPurchase(StoreFailure::None));
    MainThread::Drain();
    ASSERT_TRUE(first.IsSucceeded());
    EXPECT_TRUE(first.Result().ok());
    EXPECT_FALSE(Purchasing::IsPurchasePending());
    // The single entry proves that neither refused call was passed on to the store.
    EXPECT_EQ(store->purchasesAsked(), (std::vector<std::string>{"1000coins"}));
}

TEST_F(PurchasingTest, AnswersOfAReplacedStoreAreDropped) {
    // The test keeps its own shared pointer, so the store can still answer after Purchasing has
    // let go of it.
    auto old = std::make_shared<ScriptedPurchaseStore>();
    Purchasing::UseStore(old);
    auto init = Purchasing::Initialize({"1000coins"});
    Purchasing::UseStore(nullptr);
    StoreInitResult late;
    late.products = {product("1000coins", true, "₺1")};
    old->FinishInitialize(late);
    MainThread::Drain();
    // The task must complete even though its store is gone, or a caller waiting for it would wait
    // forever. The late catalogue must not mark the new store as initialised.
    EXPECT_TRUE(init.IsCompleted());
    EXPECT_FALSE(Purchasing::IsInitialized());   // the sandbox has not been initialised
}

// Purchases that a crash kept from the player: the store holds each success
// until the game finishes it, across restarts of the game.
class UnfinishedPurchaseTest : public PurchasingTest {
protected:
    void SetUp() override {
        // The override replaces the base SetUp, so it has to be called explicitly. The folder
        // member already exists by now, because gtest constructs the fixture before it calls
        // SetUp.
        PurchasingTest::SetUp();
        DataFolder::Set(folder.path());
    }
    void TearDown() override {
        PurchasingTest::TearDown();
        DataFolder::Set({});
    }

    // A restart: a new sandbox store on the same data folder.
    StoreInitResult restart() {
        Purchasing::UseStore(nullptr);
        auto init = settle(Purchasing::Initialize(shopProducts));
        EXPECT_TRUE(init.ok()) << init.message;
        return init;
    }

    TempFolder folder{"ostrel-purchases"};
};

TEST_F(UnfinishedPurchaseTest, ASandboxPurchaseIsOnDiskBeforeItsAnswerAndStaysUntilFinished) {
    // The first start on an empty folder sets the baseline: nothing is waiting yet.
    ASSERT_TRUE(restart().unfinished.empty());
    std::optional<PurchaseResult> answer;
    bool keptBeforeAnswer = false;
    // This store is used directly, without Purchasing or the queue, so its callback runs inside
    // Purchase(). The ASSERT right after the call relies on that, and so do the captures by
    // reference.
    SandboxStore store;
    store.Purchase("ducktreasure", [&](PurchaseResult result) {
        // A fresh store (another process) already sees it.
        keptBeforeAnswer = SandboxStore().Unfinished() ==
                           std::vector<UnfinishedPurchase>{{"ducktreasure", result.transactionId}};
        answer = std::move(result);
    });
    ASSERT_TRUE(answer && answer->ok());
    EXPECT_TRUE(keptBeforeAnswer);

    // Every start answers it again until the game finishes it.
    for (int start = 0; start < 2; ++start) {
        // Nothing is finished between the two starts, so the second must report the same single
        // purchase: reading it does not use it up.
        auto init = restart();
        ASSERT_EQ(init.unfinished.size(), 1u);
        EXPECT_EQ(init.unfinished[0].productId, "ducktreasure");
        EXPECT_EQ(init.unfinished[0].transactionId, answer->transactionId);
        EXPECT_TRUE(Purchasing::HoldsUnfinished("ducktreasure", answer->transactionId));
        // The transaction id is right but the product is not. Both have to match for a purchase to
        // count as held.
        EXPECT_FALSE(Purchasing::HoldsUnfinished("1000coins", answer->transactionId));
    }
    Purchasing::FinishTransaction(answer->transactionId);
    EXPECT_FALSE(Purchasing::HoldsUnfinished("ducktreasure", answer->transactionId));
    EXPECT_TRUE(restart().unfinished.empty());
}

TEST_F(UnfinishedPurchaseTest, SandboxTransactionIdsNeverRepeatAcrossRuns) {
    // Each run used to count from 1, so a new purchase could carry the id of
    // one already delivered in an earlier run.
    std::set<std::string> ids;
    // Three runs of two purchases put six ids into the set. The second member of insert()'s result
    // is false when an id was already there.
    for (int run = 0; run < 3; ++run) {
        restart();
        for (int i = 0; i < 2; ++i) {
            auto bought = settle(Purchasing::Purchase("1000coins"));
            ASSERT_TRUE(bought.ok());
            EXPECT_EQ(bought.transactionId.rfind("sandbox-", 0), 0u);
            // The prefix "sandbox-" has 8 characters, so at least 32 more must follow it.
            EXPECT_GE(bought.transactionId.size(), 8u + 32u);
            EXPECT_TRUE(ids.insert(bought.transactionId).second) << bought.transactionId;
            Purchasing::FinishTransaction(bought.transactionId);
        }
    }
    // Finishing an id twice, or one never issued, changes nothing.
    auto kept = settle(Purchasing::Purchase("5000coins"));
    // The first id in the set was already finished inside the loop, which makes this the repeated
    // call. The open 5000coins purchase must be the only entry left after the restart.
    Purchasing::FinishTransaction(*ids.begin());
    Purchasing::FinishTransaction("sandbox-unknown");
    EXPECT_EQ(restart().unfinished, (std::vector<UnfinishedPurchase>{{"5000coins", kept.transactionId}}));
}

TEST_F(UnfinishedPurchaseTest, AFailedPurchaseLeavesNothingUnfinished) {
    restart();
    AppConfig::SetForTests("store.sandbox.purchaseOutcome", "PaymentDeclined");
    EXPECT_EQ(settle(Purchasing::Purchase("1000coins")).failure, StoreFailure::PaymentDeclined);
    EXPECT_TRUE(Purchasing::Unfinished().empty());
}

TEST_F(UnfinishedPurchaseTest, AnUnreadablePurchaseFileIsKeptAsideNotWrittenOver) {
    // Written before the restart so that the new store meets the broken file. The temporary stream
    // closes at the end of the statement, so the text is on disk by then.
    std::ofstream(SandboxStore::TransactionsFile()) << "{ not json";
    restart();
    auto bought = settle(Purchasing::Purchase("1000coins"));
    ASSERT_TRUE(bought.ok());
    EXPECT_EQ(Purchasing::Unfinished(), (std::vector<UnfinishedPurchase>{{"1000coins", bought.transactionId}}));
    std::ifstream aside(SandboxStore::TransactionsFile().string() + ".broken");
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "{ not json");
}

TEST_F(UnfinishedPurchaseTest, AScriptedStoreHoldsSuccessesUntilFinishedAndRefusesToReissueAnId) {
    auto store = std::make_shared<ScriptedPurchaseStore>();
    store->AddUnfinished({"foamtreasure", "earlier-run"});
    // With the answer prepared in advance, Initialize() needs no FinishInitialize() and settle()
    // can be used. The prepared result names no held purchase, so foamtreasure below comes from
    // AddUnfinished().
    store->AnswerInitializeWith(StoreInitResult{StoreFailure::None, {}, {product("1000coins", true, "₺49,99")}, {}});
    Purchasing::UseStore(store);
    auto init = settle(Purchasing::Initialize({"1000coins"}));
    EXPECT_EQ(init.unfinished, (std::vector<UnfinishedPurchase>{{"foamtreasure", "earlier-run"}}));

    auto first = Purchasing::Purchase("1000coins");
    MainThread::Drain();
    ASSERT_TRUE(store->FinishPurchase());
    MainThread::Drain();
    // The store chose this id, as FinishPurchase() was called without one. It is copied because
    // the end of the test makes the store answer with it again.
    const std::string id = first.Result().transactionId;
    EXPECT_TRUE(Purchasing::HoldsUnfinished("1000coins", id));
    Purchasing::FinishTransaction(id);
    Purchasing::FinishTransaction("earlier-run");
    EXPECT_TRUE(store->Unfinished().empty());
    // Finished ids are recorded in the order of the calls, not in the order in which the purchases
    // were added.
    EXPECT_EQ(store->finishedTransactions(), (std::vector<std::string>{id, "earlier-run"}));

    // The same id answered again is not held: the game's receipt check sees it.
    auto repeat = Purchasing::Purchase("1000coins");
    MainThread::Drain();
    ASSERT_TRUE(store->FinishPurchase(StoreFailure::None, id));
    MainThread::Drain();
    EXPECT_EQ(repeat.Result().transactionId, id);
    EXPECT_FALSE(Purchasing::HoldsUnfinished("1000coins", id));
}
