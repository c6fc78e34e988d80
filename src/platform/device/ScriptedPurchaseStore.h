#pragma once
// ScriptedPurchaseStore: a purchase store that answers only when the test
// says so, for tests of the shop: install it with Purchasing::UseStore, let
// the game call, then answer the recorded calls with FinishInitialize and
// FinishPurchase (or set automatic answers).
//
// Like a real store it holds every successful purchase unfinished until the
// game finishes it, and answers the unfinished ones at initialisation. It
// keeps them in memory; a test that restarts the game keeps the store.

#include "platform/device/PurchaseStore.h"

#include <mutex>
#include <optional>
#include <set>

namespace Ostrel::Platform {

class ScriptedPurchaseStore : public PurchaseStore {
public:
    std::string Name() const override { return "Scripted store"; }
    bool IsSandbox() const override { return true; }
    void Initialize(const std::vector<std::string>& productIds, InitDone done) override;
    void Purchase(const std::string& productId, PurchaseDone done) override;
    void FinishTransaction(const std::string& transactionId) override;
    std::vector<UnfinishedPurchase> Unfinished() const override;

    // ---- Script ------------------------------------------------------------
    // Answers at once from now on (until cleared with nullopt).
    void AnswerInitializeWith(std::optional<StoreInitResult> result);
    void AnswerPurchasesWith(std::optional<StoreFailure> failure);

    // Answers the pending call; false when none is pending. The store adds
    // its unfinished purchases to the initialisation answer.
    bool FinishInitialize(StoreInitResult result);
    // A success gets a new transaction id ("scripted-N"), unless the test
    // names one: an id the store has issued before is answered as it stands
    // and not held unfinished again (a store repeating an old answer).
    bool FinishPurchase(StoreFailure failure = StoreFailure::None, std::string transactionId = {});
    // A purchase made on another device or an earlier run, held unfinished.
    void AddUnfinished(UnfinishedPurchase purchase);

    // ---- What the game asked -----------------------------------------------
    std::vector<std::string> requestedProductIds() const;
    std::vector<std::string> purchasesAsked() const;
    bool hasPendingPurchase() const;
    std::vector<std::string> finishedTransactions() const;

private:
    mutable std::mutex mutex_;
    std::optional<StoreInitResult> autoInit_;
    std::optional<StoreFailure> autoPurchase_;
    std::vector<std::string> requestedIds_;
    std::vector<std::string> purchases_;
    InitDone pendingInit_;
    PurchaseDone pendingPurchase_;
    std::string pendingProduct_;
    std::vector<UnfinishedPurchase> unfinished_;
    std::vector<std::string> finished_;
    std::set<std::string> issued_;
    int nextId_ = 0;

    // Under the lock: the success answer for this product.
    PurchaseResult Succeed(const std::string& productId, std::string transactionId);
};

} // namespace Ostrel::Platform
