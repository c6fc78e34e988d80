#include "platform/device/SandboxStore.h"

#include "platform/core/Log.h"
#include "platform/device/AppConfig.h"

#include <nlohmann/json.hpp>

namespace Ostrel::Platform {
namespace {

using nlohmann::json;

const json* findProduct(const std::string& id) {
    const json& products = AppConfig::Json("store.products");
    if (!products.is_array()) return nullptr;
    for (const auto& product : products) {
        if (product.is_object() && product.value("id", std::string()) == id) return &product;
    }
    return nullptr;
}

std::string text(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

StoreFailure configuredFailure(const std::string& outcome) {
    if (outcome.empty() || outcome == "success") return StoreFailure::None;
    return StoreFailureFromString(outcome);
}

} // namespace

void SandboxStore::Initialize(const std::vector<std::string>& productIds, InitDone done) {
    StoreInitResult result;
    result.failure = configuredFailure(AppConfig::String("store.sandbox.initFailure"));
    if (!result.ok()) {
        result.message = "sandbox store configured to fail initialisation";
        done(std::move(result));
        return;
    }
    for (const auto& id : productIds) {
        const json* entry = findProduct(id);
        if (!entry) continue;   // unknown to the store: the game finds no product for it
        Product product;
        product.id = id;
        product.availableToPurchase = entry->value("available", true);
        product.metadata.localizedPriceString = text(*entry, "price");
        product.metadata.localizedTitle = text(*entry, "title");
        product.metadata.localizedDescription = text(*entry, "description");
        product.metadata.isoCurrencyCode = text(*entry, "currency");
        auto amount = entry->find("amount");
        if (amount != entry->end() && amount->is_number()) product.metadata.localizedPrice = amount->get<double>();
        result.products.push_back(std::move(product));
    }
    if (result.products.empty()) {
        result.failure = StoreFailure::NoProductsAvailable;
        result.message = "none of the requested products is in the sandbox catalogue";
    } else {
        Log::Info("Sandbox store ready: purchases are simulated and take no money");
    }
    done(std::move(result));
}

void SandboxStore::Purchase(const std::string& productId, PurchaseDone done) {
    PurchaseResult result;
    result.productId = productId;
    const json* entry = findProduct(productId);
    if (!entry || !entry->value("available", true)) {
        result.failure = StoreFailure::ProductUnavailable;
    } else {
        std::string outcome = text(*entry, "outcome");
        if (outcome.empty()) outcome = AppConfig::String("store.sandbox.purchaseOutcome", "success");
        result.failure = configuredFailure(outcome);
    }
    if (result.ok()) {
        result.transactionId = "sandbox-" + std::to_string(++transactions_);
        Log::Info("Sandbox store: \"" + productId + "\" bought (simulated, no money taken)");
    } else {
        result.message = "sandbox purchase failed as configured";
        Log::Info("Sandbox store: purchase of \"" + productId + "\" failed: " + ToString(result.failure));
    }
    done(std::move(result));
}

} // namespace Ostrel::Platform
