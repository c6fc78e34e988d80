#pragma once
// PurchaseStore: the interface of an in-app purchase service, and the
// records it answers with.
//
// Purchasing (the game's entry point) talks to one store: the sandbox store
// of this build, or a scripted store in tests. A store answers each call
// exactly once through its callback, from any thread; Purchasing hands the
// answer to the game on the main thread at a later frame.

#include <functional>
#include <string>
#include <vector>

namespace Ostrel::Platform {

enum class StoreFailure {
    None,
    PurchasingUnavailable,
    NoProductsAvailable,
    AppNotKnown,
    ProductUnavailable,
    ExistingPurchasePending,
    UserCancelled,
    PaymentDeclined,
    Unknown,
};

struct ProductMetadata {
    std::string localizedPriceString;   // as the store shows it: "₺49,99"
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;        // "TRY"
    double localizedPrice = 0.0;
};

// Every product is a consumable: bought again and again, used up at once.
struct Product {
    std::string id;
    bool availableToPurchase = false;
    ProductMetadata metadata;
};

struct StoreInitResult {
    StoreFailure failure = StoreFailure::None;
    std::string message;
    std::vector<Product> products;   // the requested ids the store knows

    bool ok() const { return failure == StoreFailure::None; }
};

struct PurchaseResult {
    std::string productId;
    StoreFailure failure = StoreFailure::None;
    std::string message;
    std::string transactionId;

    bool ok() const { return failure == StoreFailure::None; }
};

class PurchaseStore {
public:
    using InitDone = std::function<void(StoreInitResult)>;
    using PurchaseDone = std::function<void(PurchaseResult)>;

    virtual ~PurchaseStore() = default;

    virtual std::string Name() const = 0;
    // True for a store that takes no money (this build's sandbox, test stores).
    virtual bool IsSandbox() const = 0;
    virtual void Initialize(const std::vector<std::string>& productIds, InitDone done) = 0;
    virtual void Purchase(const std::string& productId, PurchaseDone done) = 0;
};

// "UserCancelled", ...; "None".
const char* ToString(StoreFailure failure);
// The failure of that name; Unknown for a name that is none of them.
StoreFailure StoreFailureFromString(std::string_view name);

} // namespace Ostrel::Platform
