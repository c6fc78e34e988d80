#pragma once
// SandboxStore: this build's in-app purchase service. No real store exists
// on this platform, so purchases are simulated and no money is ever taken;
// the store says so in its name, in IsSandbox, and in the log of every
// purchase.
//
// The catalogue is the configuration's "store.products" (id, title,
// description, price text, currency, amount, and optionally "available" and
// "outcome"). A purchase succeeds unless "store.sandbox.purchaseOutcome" (or
// the product's own "outcome") names a failure ("UserCancelled",
// "PaymentDeclined", ...); "store.sandbox.initFailure" names a failure for
// initialisation, to try the game's failure paths.
//
// Bought and not yet finished purchases are kept in the data folder
// ("sandbox-purchases.json"), replaced atomically and flushed before a
// purchase answers success, so a purchase outlives a crash as a real store's
// would. Transaction ids are random ("sandbox-" and 32 hex digits from the
// device's entropy), so no run can hand out an id an earlier run used.

#include "platform/device/PurchaseStore.h"

#include <filesystem>
#include <mutex>

namespace Ostrel::Platform {

class SandboxStore : public PurchaseStore {
public:
    std::string Name() const override { return "Sandbox store"; }
    bool IsSandbox() const override { return true; }
    void Initialize(const std::vector<std::string>& productIds, InitDone done) override;
    void Purchase(const std::string& productId, PurchaseDone done) override;
    void FinishTransaction(const std::string& transactionId) override;
    std::vector<UnfinishedPurchase> Unfinished() const override;

    // The file in the current data folder.
    static std::filesystem::path TransactionsFile();
    static std::string NewTransactionId();

private:
    // Read afresh each time: the data folder may change (tests, --data-dir).
    std::vector<UnfinishedPurchase> Load() const;
    bool Save(const std::vector<UnfinishedPurchase>& unfinished, std::string& error) const;

    mutable std::mutex mutex_;
};

} // namespace Ostrel::Platform
