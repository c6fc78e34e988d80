#pragma once
// PurchaseStore: the interface of an in-app purchase service, and the
// records it answers with.
//
// Purchasing (the game's entry point) talks to one store: the sandbox store
// of this build, or a scripted store in tests. A store answers each call
// exactly once through its callback, from any thread; Purchasing hands the
// answer to the game on the main thread at a later frame.
//
// A successful purchase stays unfinished in the store until the game says
// it has delivered the goods (FinishTransaction), as real stores keep it:
// every initialisation answers the unfinished purchases again, so goods that
// a crash kept from the player are delivered at the next start.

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

// A purchase the store holds until the game finishes it.
struct UnfinishedPurchase {
    std::string productId;
    std::string transactionId;

    bool operator==(const UnfinishedPurchase&) const = default;
};

struct StoreInitResult {
    StoreFailure failure = StoreFailure::None;
    std::string message;
    std::vector<Product> products;   // the requested ids the store knows
    // Bought and not yet finished, oldest first (on success only).
    std::vector<UnfinishedPurchase> unfinished;

    bool ok() const { return failure == StoreFailure::None; }
};

struct PurchaseResult {
    std::string productId;
    StoreFailure failure = StoreFailure::None;
    std::string message;
    std::string transactionId;   // on success: unique, never reused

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
    // A success answers only once the store holds the transaction as
    // unfinished (durably, for a store that keeps it on the device).
    virtual void Purchase(const std::string& productId, PurchaseDone done) = 0;
    // The goods of this transaction are delivered: it leaves the unfinished
    // list for good. An id the store does not hold unfinished is ignored.
    virtual void FinishTransaction(const std::string& transactionId) = 0;
    // What the store holds unfinished now, oldest first.
    virtual std::vector<UnfinishedPurchase> Unfinished() const = 0;
};

// "UserCancelled", ...; "None".
const char* ToString(StoreFailure failure);
// The failure of that name; Unknown for a name that is none of them.
StoreFailure StoreFailureFromString(std::string_view name);

} // namespace Ostrel::Platform
