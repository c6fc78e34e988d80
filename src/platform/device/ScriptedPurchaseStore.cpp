/*
 * Records what the game asks and answers either at once, from a preset answer, or later, when the
 * test calls FinishInitialize or FinishPurchase. A call without a preset parks its callback in a
 * pending slot, which the matching Finish method empties. Successes pass through Succeed, which
 * puts them in the unfinished list until FinishTransaction moves their id to the finished one. One
 * mutex guards all of this state, and callbacks are taken out under it but run after its release,
 * so they may call the store again.
 */
#include "platform/device/ScriptedPurchaseStore.h"

#include <algorithm>

namespace Ostrel::Platform {

void ScriptedPurchaseStore::Initialize(const std::vector<std::string>& productIds, InitDone done) {
    std::optional<StoreInitResult> answer;
    {
        std::lock_guard lock(mutex_);
        requestedIds_ = productIds;
        if (autoInit_) {
            answer = autoInit_;
            // Only a successful answer carries the unfinished purchases; a preset failure goes out
            // as the test wrote it.
            if (answer->ok()) answer->unfinished = unfinished_;
        } else {
            pendingInit_ = std::move(done);
        }
    }
    if (answer) done(std::move(*answer));
}

void ScriptedPurchaseStore::Purchase(const std::string& productId, PurchaseDone done) {
    std::optional<PurchaseResult> answer;
    {
        std::lock_guard lock(mutex_);
        purchases_.push_back(productId);
        if (autoPurchase_) {
            answer = *autoPurchase_ == StoreFailure::None ? Succeed(productId, {})
                                                          : PurchaseResult{productId, *autoPurchase_, {}, {}};
        } else {
            // There is one slot: a second Purchase before the answer replaces the first callback
            // and product.
            pendingPurchase_ = std::move(done);
            pendingProduct_ = productId;
        }
    }
    if (answer) done(std::move(*answer));
}

PurchaseResult ScriptedPurchaseStore::Succeed(const std::string& productId, std::string transactionId) {
    if (transactionId.empty()) {
        // Skips ids already taken by AddUnfinished or named by the test: if "scripted-1" was added
        // by hand, the first generated id is "scripted-2".
        do {
            transactionId = "scripted-" + std::to_string(++nextId_);
        } while (issued_.count(transactionId));
    }
    // Ids stay in issued_ after they are finished, so repeating one answers success without making
    // it unfinished again.
    if (issued_.insert(transactionId).second) unfinished_.push_back({productId, transactionId});
    return PurchaseResult{productId, StoreFailure::None, {}, std::move(transactionId)};
}

void ScriptedPurchaseStore::FinishTransaction(const std::string& transactionId) {
    std::lock_guard lock(mutex_);
    const auto before = unfinished_.size();
    std::erase_if(unfinished_, [&](const UnfinishedPurchase& p) { return p.transactionId == transactionId; });
    // Recorded only if something was removed, so a repeated or unknown id does not show up in
    // finishedTransactions.
    if (unfinished_.size() != before) finished_.push_back(transactionId);
}

std::vector<UnfinishedPurchase> ScriptedPurchaseStore::Unfinished() const {
    std::lock_guard lock(mutex_);
    return unfinished_;
}

void ScriptedPurchaseStore::AddUnfinished(UnfinishedPurchase purchase) {
    std::lock_guard lock(mutex_);
    if (issued_.insert(purchase.transactionId).second) unfinished_.push_back(std::move(purchase));
}

// Affects later calls only; one already pending still waits for FinishInitialize.
void ScriptedPurchaseStore::AnswerInitializeWith(std::optional<StoreInitResult> result) {
    std::lock_guard lock(mutex_);
    autoInit_ = std::move(result);
}

void ScriptedPurchaseStore::AnswerPurchasesWith(std::optional<StoreFailure> failure) {
    std::lock_guard lock(mutex_);
    autoPurchase_ = failure;
}

bool ScriptedPurchaseStore::FinishInitialize(StoreInitResult result) {
    InitDone done;
    {
        std::lock_guard lock(mutex_);
        done = std::move(pendingInit_);
        pendingInit_ = nullptr;
        // Replaces whatever list the test put in a successful result.
        if (result.ok()) result.unfinished = unfinished_;
    }
    if (!done) return false;
    done(std::move(result));
    return true;
}

bool ScriptedPurchaseStore::FinishPurchase(StoreFailure failure, std::string transactionId) {
    PurchaseDone done;
    PurchaseResult result;
    {
        std::lock_guard lock(mutex_);
        done = std::move(pendingPurchase_);
        // A moved-from std::function has an unspecified state; clearing it keeps
        // hasPendingPurchase reliable.
        pendingPurchase_ = nullptr;
        // Leaves before Succeed, so no id is issued when no call is waiting.
        if (!done) return false;
        if (failure == StoreFailure::None) {
            result = Succeed(pendingProduct_, std::move(transactionId));
        } else {
            result.productId = pendingProduct_;
            result.failure = failure;
        }
    }
    done(std::move(result));
    return true;
}

std::vector<std::string> ScriptedPurchaseStore::requestedProductIds() const {
    std::lock_guard lock(mutex_);
    return requestedIds_;
}

std::vector<std::string> ScriptedPurchaseStore::purchasesAsked() const {
    std::lock_guard lock(mutex_);
    return purchases_;
}

bool ScriptedPurchaseStore::hasPendingPurchase() const {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(pendingPurchase_);
}

std::vector<std::string> ScriptedPurchaseStore::finishedTransactions() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

} // namespace Ostrel::Platform
