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

#include "platform/device/PurchaseStore.h"

#include <cstdint>

namespace Ostrel::Platform {

class SandboxStore : public PurchaseStore {
public:
    std::string Name() const override { return "Sandbox store"; }
    bool IsSandbox() const override { return true; }
    void Initialize(const std::vector<std::string>& productIds, InitDone done) override;
    void Purchase(const std::string& productId, PurchaseDone done) override;

private:
    std::uint64_t transactions_ = 0;
};

} // namespace Ostrel::Platform
