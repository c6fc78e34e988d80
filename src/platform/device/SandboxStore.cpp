/*
 * Simulates in-app purchases from the configured catalogue and keeps the unfinished ones in a JSON
 * file. Initialize answers with the requested products it finds and the purchases still on file;
 * Purchase decides an outcome, writes a success to the file and only then reports it;
 * FinishTransaction removes it again. No list is held in memory: each operation loads the whole
 * file, changes the list and saves it, with mutex_ held from load to save so that two calls cannot
 * lose each other's entry. Callbacks run before Initialize and Purchase return, on the caller's
 * thread.
 */
#include "platform/device/SandboxStore.h"

#include "platform/core/Log.h"
#include "platform/device/AppConfig.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/JsonFile.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <random>

namespace Ostrel::Platform {
namespace {

using nlohmann::json;

// Returns a pointer into the configured array, not a copy, so callers use it at once and do not
// keep it. With duplicate ids the first entry wins.
const json* findProduct(const std::string& id) {
    const json& products = AppConfig::Json("store.products");
    if (!products.is_array()) return nullptr;
    for (const auto& product : products) {
        if (product.is_object() && product.value("id", std::string()) == id) return &product;
    }
    return nullptr;
}

// A missing key and a value that is not a string both read as empty, so callers have one case to
// test.
std::string text(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Empty and "success" both mean no failure; other text is left to StoreFailureFromString.
StoreFailure configuredFailure(const std::string& outcome) {
    if (outcome.empty() || outcome == "success") return StoreFailure::None;
    return StoreFailureFromString(outcome);
}

// Far more than the purchases a player leaves unfinished.
constexpr std::size_t kMaxFileBytes = 1 << 20;

} // namespace

void SandboxStore::Initialize(const std::vector<std::string>& productIds, InitDone done) {
    StoreInitResult result;
    result.failure = configuredFailure(AppConfig::String("store.sandbox.initFailure"));
    if (!result.ok()) {
        result.message = "sandbox store configured to fail initialisation";
        done(std::move(result));
        return;
    }
    // Products come back in the order asked for, not in catalogue order.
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
        // The numeric price is independent of the "price" text; without a number in "amount" it
        // keeps the default from Product.
        if (amount != entry->end() && amount->is_number()) product.metadata.localizedPrice = amount->get<double>();
        result.products.push_back(std::move(product));
    }
    // Unfinished takes mutex_ itself, so the lock must not be held here. The list is filled even
    // when no product matched, so the failure answer below carries it too.
    result.unfinished = Unfinished();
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
        // The product's own outcome comes first: with "PaymentDeclined" on one product and
        // "success" in the configuration, just that product fails.
        if (outcome.empty()) outcome = AppConfig::String("store.sandbox.purchaseOutcome", "success");
        result.failure = configuredFailure(outcome);
    }
    if (result.ok()) {
        // The lock ends with this block, before done is called. The mutex is not recursive, so a
        // callback that calls FinishTransaction would otherwise deadlock.
        std::lock_guard lock(mutex_);
        auto unfinished = Load();
        const std::string id = NewTransactionId();
        unfinished.push_back({productId, id});
        std::string error;
        // The id goes into the result only after the save succeeded, so no caller sees a
        // transaction that is not on file.
        if (Save(unfinished, error)) {
            result.transactionId = id;
            Log::Info("Sandbox store: \"" + productId + "\" bought (simulated, no money taken)");
        } else {
            // Not kept: the purchase did not happen.
            result.failure = StoreFailure::Unknown;
            result.message = "the purchase could not be kept";
            Log::Error("Sandbox store: the purchase could not be kept: " + error);
        }
    }
    if (!result.ok()) {
        if (result.message.empty()) result.message = "sandbox purchase failed as configured";
        Log::Info("Sandbox store: purchase of \"" + productId + "\" failed: " + ToString(result.failure));
    }
    done(std::move(result));
}

void SandboxStore::FinishTransaction(const std::string& transactionId) {
    std::lock_guard lock(mutex_);
    auto unfinished = Load();
    const auto before = unfinished.size();
    std::erase_if(unfinished, [&](const UnfinishedPurchase& p) { return p.transactionId == transactionId; });
    // An unknown or already finished id leaves the file untouched, which makes a repeated call
    // harmless.
    if (unfinished.size() == before) return;
    std::string error;
    // Still unfinished on failure: delivered again at the next start, and
    // every grant of it is refused as already made.
    if (!Save(unfinished, error)) Log::Error("Sandbox store: a finished purchase could not be recorded: " + error);
}

std::vector<UnfinishedPurchase> SandboxStore::Unfinished() const {
    std::lock_guard lock(mutex_);
    return Load();
}

std::filesystem::path SandboxStore::TransactionsFile() { return DataFolder::Get() / "sandbox-purchases.json"; }

std::string SandboxStore::NewTransactionId() {
    std::random_device entropy;
    std::string id = "sandbox-";
    for (int i = 0; i < 4; ++i) {
        char part[9];
        // Eight hex digits and the terminator fill the nine chars; zero padding keeps each part at
        // eight, so four parts give 32.
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(entropy()));
        id += part;
    }
    return id;
}

// Does not lock: callers hold mutex_ already. A missing file simply means nothing is unfinished.
std::vector<UnfinishedPurchase> SandboxStore::Load() const {
    std::vector<UnfinishedPurchase> out;
    const auto file = TransactionsFile();
    JsonFile::Result read = JsonFile::Read(file, kMaxFileBytes);
    if (read.status == JsonFile::Status::Missing) return out;
    if (read.status != JsonFile::Status::Parsed) {
        // Kept aside rather than written over: it may hold purchases.
        std::string error;
        const auto aside = AtomicFile::MoveAside(file, "broken", error);
        Log::Error("Sandbox store: " + file.string() + " cannot be read (" + read.error + "); " +
                   (aside.empty() ? "it stays: " + error : "kept as " + aside.string()));
        return out;
    }
    // Both branches yield a temporary, which the const reference keeps alive until the function
    // returns.
    const json& list = read.value.is_object() ? read.value.value("unfinished", json::array()) : json::array();
    if (!list.is_array()) return out;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        UnfinishedPurchase purchase{text(entry, "product"), text(entry, "transaction")};
        // An entry lacking either field is skipped, and so disappears from the file at the next
        // Save.
        if (!purchase.productId.empty() && !purchase.transactionId.empty()) out.push_back(std::move(purchase));
    }
    return out;
}

bool SandboxStore::Save(const std::vector<UnfinishedPurchase>& unfinished, std::string& error) const {
    json list = json::array();
    for (const auto& purchase : unfinished) {
        list.push_back({{"product", purchase.productId}, {"transaction", purchase.transactionId}});
    }
    return AtomicFile::Write(TransactionsFile(), json{{"unfinished", list}}.dump(1), error);
}

} // namespace Ostrel::Platform
