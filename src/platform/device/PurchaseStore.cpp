/*
 * Turns store failure codes into names and back, the way back comparing against ToString so that
 * the spellings live in one switch.
 */
#include "platform/device/PurchaseStore.h"

namespace Ostrel::Platform {

const char* ToString(StoreFailure failure) {
    switch (failure) {
    case StoreFailure::None: return "None";
    case StoreFailure::PurchasingUnavailable: return "PurchasingUnavailable";
    case StoreFailure::NoProductsAvailable: return "NoProductsAvailable";
    case StoreFailure::AppNotKnown: return "AppNotKnown";
    case StoreFailure::ProductUnavailable: return "ProductUnavailable";
    case StoreFailure::ExistingPurchasePending: return "ExistingPurchasePending";
    case StoreFailure::UserCancelled: return "UserCancelled";
    case StoreFailure::PaymentDeclined: return "PaymentDeclined";
    case StoreFailure::Unknown: return "Unknown";
    }
    // Reached for a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

StoreFailure StoreFailureFromString(std::string_view name) {
    for (auto failure : {StoreFailure::None, StoreFailure::PurchasingUnavailable, StoreFailure::NoProductsAvailable,
                         StoreFailure::AppNotKnown, StoreFailure::ProductUnavailable,
                         StoreFailure::ExistingPurchasePending, StoreFailure::UserCancelled,
                         StoreFailure::PaymentDeclined}) {
        if (name == ToString(failure)) return failure;
    }
    // "Unknown" itself also ends here, as it is not in the list above. Matching is case-sensitive,
    // so "none" gives Unknown. A new enumerator must join that list too, or its name reads back as
    // Unknown.
    return StoreFailure::Unknown;
}

} // namespace Ostrel::Platform
