#pragma once
// Purchasing: the game's way to its in-app purchase service (this build's
// SandboxStore unless a test installs another store with UseStore).
//
// Initialize registers the product ids as consumables and learns the
// catalogue (availability and localised price text per product); Purchase
// buys one. Both answer through a task that completes on the main thread at
// a later frame, never inside the call. A failed answer carries its reason,
// whose name (ToString) is what the game logs.
//
// A successful purchase stays unfinished until FinishTransaction; each
// Initialize answers the unfinished ones (StoreInitResult::unfinished), and
// HoldsUnfinished is the receipt check a grant goes by.
//
// Before a successful initialisation every purchase fails with
// PurchasingUnavailable; a product the store does not know, or offers as not
// purchasable, fails with ProductUnavailable; a second purchase while one is
// under way fails with ExistingPurchasePending.

#include "platform/core/Task.h"
#include "platform/device/PurchaseStore.h"

#include <memory>
#include <optional>
#include <string_view>

namespace Ostrel::Platform {

class Purchasing {
public:
    // ---- Initialisation ----------------------------------------------------
    // Once initialised, a later call answers the same catalogue again, with
    // the unfinished purchases as they stand then.
    static Task<StoreInitResult> Initialize(std::vector<std::string> productIds);
    static bool IsInitialized();
    static std::optional<Product> FindProduct(std::string_view productId);
    static std::vector<Product> Products();

    // ---- Buying ------------------------------------------------------------
    static Task<PurchaseResult> Purchase(std::string productId);
    static bool IsPurchasePending();
    // The store holds this transaction of this product unfinished.
    static bool HoldsUnfinished(std::string_view productId, std::string_view transactionId);
    static std::vector<UnfinishedPurchase> Unfinished();
    // The goods are delivered; see PurchaseStore::FinishTransaction.
    static void FinishTransaction(const std::string& transactionId);

    // ---- The store ---------------------------------------------------------
    static bool IsSandbox();
    static std::string StoreName();
    // Installs another store and forgets everything learnt from the old one;
    // null installs a fresh sandbox store. Answers of the old store are dropped.
    static void UseStore(std::shared_ptr<PurchaseStore> store);
};

} // namespace Ostrel::Platform
