#pragma once
// ScriptedPurchaseStore: a purchase store that answers only when the test
// says so, for tests of the shop: install it with Purchasing::UseStore, let
// the game call, then answer the recorded calls with FinishInitialize and
// FinishPurchase (or set automatic answers).

#include "platform/device/PurchaseStore.h"

#include <mutex>
#include <optional>

namespace Ostrel::Platform {

class ScriptedPurchaseStore : public PurchaseStore {
public:
    std::string Name() const override { return "Scripted store"; }
    bool IsSandbox() const override { return true; }
    void Initialize(const std::vector<std::string>& productIds, InitDone done) override;
    void Purchase(const std::string& productId, PurchaseDone done) override;

    // ---- Script ------------------------------------------------------------
    // Answers at once from now on (until cleared with nullopt).
    void AnswerInitializeWith(std::optional<StoreInitResult> result);
    void AnswerPurchasesWith(std::optional<StoreFailure> failure);

    // Answers the pending call; false when none is pending.
    bool FinishInitialize(StoreInitResult result);
    bool FinishPurchase(StoreFailure failure = StoreFailure::None);

    // ---- What the game asked -----------------------------------------------
    std::vector<std::string> requestedProductIds() const;
    std::vector<std::string> purchasesAsked() const;
    bool hasPendingPurchase() const;

private:
    mutable std::mutex mutex_;
    std::optional<StoreInitResult> autoInit_;
    std::optional<StoreFailure> autoPurchase_;
    std::vector<std::string> requestedIds_;
    std::vector<std::string> purchases_;
    InitDone pendingInit_;
    PurchaseDone pendingPurchase_;
    std::string pendingProduct_;
};

} // namespace Ostrel::Platform
