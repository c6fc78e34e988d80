/*
 * Keeps one process-wide purchasing state behind a mutex and forwards the game's calls to the
 * installed store. Initialize caches the store's catalogue, Purchase checks requests against that
 * cache, and the list of unfinished purchases is read from the store each time. Store callbacks
 * may come from any thread, so they post their state changes to the main thread before they
 * complete the caller's task. A generation number, raised by UseStore, keeps late answers of a
 * replaced store from touching the new state.
 */
#include "platform/device/Purchasing.h"

#include "platform/core/MainThread.h"
#include "platform/device/SandboxStore.h"

#include <mutex>

namespace Ostrel::Platform {
namespace {

// The mutex guards every field. The store pointer is never null: it starts as a sandbox store, and
// UseStore replaces null with one.
struct PurchasingState {
    std::mutex mutex;
    std::shared_ptr<PurchaseStore> store = std::make_shared<SandboxStore>();
    std::uint64_t generation = 0;   // bumped by UseStore: older answers are stale
    bool initialized = false;
    // Set while an initialisation is under way, so that callers arriving meanwhile share its task.
    std::optional<Task<StoreInitResult>> initializing;
    StoreInitResult initResult;
    bool purchasePending = false;
};

PurchasingState& state() {
    static PurchasingState s;
    return s;
}

PurchaseResult failed(std::string productId, StoreFailure failure, std::string message) {
    PurchaseResult result;
    result.productId = std::move(productId);
    result.failure = failure;
    result.message = std::move(message);
    return result;
}

} // namespace

Task<StoreInitResult> Purchasing::Initialize(std::vector<std::string> productIds) {
    auto& s = state();
    std::shared_ptr<PurchaseStore> store;
    std::uint64_t generation;
    TaskSource<StoreInitResult> source;
    {
        std::lock_guard lock(s.mutex);
        if (s.initialized) {
            StoreInitResult again = s.initResult;
            // Runs with the mutex held, so a store's Unfinished must not call back into
            // Purchasing. The catalogue comes from the cache, and the ids of this later call are
            // not used.
            again.unfinished = s.store->Unfinished();
            return Task<StoreInitResult>::FromResult(std::move(again));
        }
        if (s.initializing) return *s.initializing;
        // Stored under the same lock as the checks, so two simultaneous callers cannot both start
        // the store.
        s.initializing = source.GetTask();
        store = s.store;
        generation = s.generation;
    }
    // Called after the lock is released, so a store that answers inside this call can do so
    // without meeting a held mutex.
    store->Initialize(productIds, [source, generation](StoreInitResult result) {
        // Learnt on the main thread just before the task completes, so the
        // game never sees products that its callback has not heard of.
        MainThread::Post([source, generation, result] {
            auto& s = state();
            std::lock_guard lock(s.mutex);
            // The state ignores a stale answer, yet the old task still completes for whoever waits
            // on it.
            if (generation != s.generation) return;
            // Cleared on failure too, so the next Initialize asks the store again instead of
            // returning the failed task.
            s.initializing.reset();
            if (result.ok()) {
                s.initialized = true;
                s.initResult = result;
            }
        });
        source.SetResult(std::move(result));
    });
    return source.GetTask();
}

bool Purchasing::IsInitialized() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.initialized;
}

std::optional<Product> Purchasing::FindProduct(std::string_view productId) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The list is empty until an initialisation succeeds, so the lookup then finds nothing. A copy
    // is returned because UseStore may clear the list later.
    for (const auto& product : s.initResult.products) {
        if (product.id == productId) return product;
    }
    return std::nullopt;
}

std::vector<Product> Purchasing::Products() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.initResult.products;
}

Task<PurchaseResult> Purchasing::Purchase(std::string productId) {
    auto& s = state();
    std::shared_ptr<PurchaseStore> store;
    std::uint64_t generation;
    {
        std::lock_guard lock(s.mutex);
        if (!s.initialized) {
            return Task<PurchaseResult>::FromResult(
                failed(productId, StoreFailure::PurchasingUnavailable, "the store is not initialised"));
        }
        // Points into the cached catalogue and is valid only while the lock is held.
        const Product* known = nullptr;
        for (const auto& product : s.initResult.products) {
            if (product.id == productId) known = &product;
        }
        // Checked before the pending flag: an unknown id during another purchase fails with
        // ProductUnavailable, not ExistingPurchasePending.
        if (!known || !known->availableToPurchase) {
            return Task<PurchaseResult>::FromResult(
                failed(productId, StoreFailure::ProductUnavailable, "no such product for sale"));
        }
        if (s.purchasePending) {
            return Task<PurchaseResult>::FromResult(
                failed(productId, StoreFailure::ExistingPurchasePending, "another purchase is under way"));
        }
        s.purchasePending = true;
        store = s.store;
        generation = s.generation;
    }
    TaskSource<PurchaseResult> source;
    store->Purchase(productId, [source, generation](PurchaseResult result) {
        MainThread::Post([generation] {
            auto& s = state();
            std::lock_guard lock(s.mutex);
            // Posted ahead of the result, so the flag is down when the game hears the answer and
            // may buy again. Example: a purchase starts in generation 0, UseStore raises it to 1
            // and a new purchase begins; the late answer, still carrying 0, leaves the new flag
            // set.
            if (generation == s.generation) s.purchasePending = false;
        });
        source.SetResult(std::move(result));
    });
    return source.GetTask();
}

bool Purchasing::IsPurchasePending() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.purchasePending;
}

bool Purchasing::HoldsUnfinished(std::string_view productId, std::string_view transactionId) {
    if (transactionId.empty()) return false;
    // Unfinished takes the mutex itself, so it must not be held here. Both ids have to match, so a
    // transaction of one product cannot vouch for another.
    for (const auto& purchase : Unfinished()) {
        if (purchase.productId == productId && purchase.transactionId == transactionId) return true;
    }
    return false;
}

std::vector<UnfinishedPurchase> Purchasing::Unfinished() {
    std::shared_ptr<PurchaseStore> store;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        // The copied pointer keeps the store alive outside the lock, even if UseStore replaces it
        // meanwhile.
        store = s.store;
    }
    return store->Unfinished();
}

void Purchasing::FinishTransaction(const std::string& transactionId) {
    std::shared_ptr<PurchaseStore> store;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        store = s.store;
    }
    store->FinishTransaction(transactionId);
}

bool Purchasing::IsSandbox() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.store->IsSandbox();
}

std::string Purchasing::StoreName() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.store->Name();
}

void Purchasing::UseStore(std::shared_ptr<PurchaseStore> store) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.store = store ? std::move(store) : std::make_shared<SandboxStore>();
    // Raised under the same lock that swaps the store, so a callback sees either the old state or
    // the new one in full.
    ++s.generation;
    s.initialized = false;
    s.initializing.reset();
    s.initResult = {};
    s.purchasePending = false;
}

} // namespace Ostrel::Platform
