#include "platform/device/ScriptedPurchaseStore.h"

namespace Ostrel::Platform {

void ScriptedPurchaseStore::Initialize(const std::vector<std::string>& productIds, InitDone done) {
    std::optional<StoreInitResult> answer;
    {
        std::lock_guard lock(mutex_);
        requestedIds_ = productIds;
        if (autoInit_) answer = autoInit_;
        else pendingInit_ = std::move(done);
    }
    if (answer) done(std::move(*answer));
}

void ScriptedPurchaseStore::Purchase(const std::string& productId, PurchaseDone done) {
    std::optional<PurchaseResult> answer;
    {
        std::lock_guard lock(mutex_);
        purchases_.push_back(productId);
        if (autoPurchase_) {
            answer = PurchaseResult{productId, *autoPurchase_, {}, "scripted-" + std::to_string(purchases_.size())};
        } else {
            pendingPurchase_ = std::move(done);
            pendingProduct_ = productId;
        }
    }
    if (answer) done(std::move(*answer));
}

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
    }
    if (!done) return false;
    done(std::move(result));
    return true;
}

bool ScriptedPurchaseStore::FinishPurchase(StoreFailure failure) {
    PurchaseDone done;
    PurchaseResult result;
    {
        std::lock_guard lock(mutex_);
        done = std::move(pendingPurchase_);
        pendingPurchase_ = nullptr;
        result.productId = pendingProduct_;
        result.failure = failure;
        if (failure == StoreFailure::None) result.transactionId = "scripted-" + std::to_string(purchases_.size());
    }
    if (!done) return false;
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

} // namespace Ostrel::Platform
