/*
 * Takes a shop product from the store's catalogue to goods granted to the player. Two sources feed
 * one queue: the purchases the store reports as unfinished at start-up, and a press in the shop,
 * which runs through BuyProduct and ProcessPurchase. Enqueue merges repeats by transaction id,
 * DeliverNext hands out one delivery at a time through the shop or the ticket event, and
 * OnDelivered finishes a transaction only when its grant succeeded. Purchases answered before the
 * user record is read wait in deliveries_ until AfterRecordRead opens the queue.
 */
#include "progression/IAPManager.h"

#include "events/DataBaseManagerEvents.h"
#include "events/ShopManagerEvents.h"
#include "events/TicketManagerEvents.h"
#include "platform/core/Log.h"
#include "platform/device/Purchasing.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/ShopManager.h"

#include <algorithm>
#include <cctype>

using Ostrel::Platform::Button;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::Label;
using Ostrel::Platform::Log;
using Ostrel::Platform::PurchaseResult;
using Ostrel::Platform::Purchasing;
using Ostrel::Platform::Ref;
using Ostrel::Platform::Routine;
using Ostrel::Platform::StoreFailure;
using Ostrel::Platform::StoreInitResult;
using Ostrel::Platform::Task;
using Ostrel::Shop::ShopManager;

namespace {

// What each product delivers: coins, a shop chest, or the ticket event's
// gold pass.
constexpr int kGoldPass = -2;
// A row holds one kind of goods. Grant tests coins first, then the pass marker, and otherwise
// hands chest to the shop as an index, so the -1 in the coin rows is never read.
struct ProductGrant {
    const char* productId;
    int coins; // 0 for a chest or the pass
    int chest; // kGoldPass for the pass
};

// Also the list registered with the store, through DefaultProducts, so a new row is both asked for
// and deliverable. Enqueue leaves a purchase without a row here undelivered.
constexpr ProductGrant kGrants[] = {
    {"1000coins", 1000, -1},      {"5000coins", 5000, -1},       {"10000coins", 10000, -1},
    {"25000coins", 25000, -1},    {"50000coins", 50000, -1},     {"specialoffer01", 0, 0},
    {"foamtreasure", 0, 1},       {"ducktreasure", 0, 2},        {"bubbletreasure", 0, 3},
    {"goldpass", 0, kGoldPass},
};

// Matches the whole id, case included. The pointer goes into the constant table and stays valid
// for the run; null means the product has no goods.
const ProductGrant* GrantOf(std::string_view productId) {
    for (const ProductGrant& grant : kGrants) {
        if (productId == grant.productId) return &grant;
    }
    return nullptr;
}

// Three bytes in UTF-8, not one, so PriceText cuts by size() rather than by one character.
constexpr std::string_view kLira = "\u20BA";

// The casts to unsigned char are needed because isspace is undefined for negative values, which
// the bytes of a UTF-8 price can be as plain char.
std::string Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

} // namespace

// ===== Lifecycle =====

void IAPManager::OnEnable() { DataBaseManagerEvents::OnDataLoaded.attach(this, &IAPManager::OnUserDataLoaded); }

// recordRead_ stays set through a disable, so a component switched on again delivers without
// waiting for another load.
void IAPManager::OnDisable() { DataBaseManagerEvents::OnDataLoaded.detach(this, &IAPManager::OnUserDataLoaded); }

void IAPManager::Start() {
    if (!shop) shop = Object::FindObjectOfType<ShopManager>(true);
    if (!IsInitialized()) {
        InitializePurchasing();
        return;
    }
    // A later component in the same run: the service is ready already.
    GetPrices();
    // No press waits for these, so pressed stays false and their end leaves the shop buttons
    // alone.
    for (const auto& purchase : Purchasing::Unfinished()) Enqueue({purchase.productId, purchase.transactionId});
}

void IAPManager::OnUserDataLoaded(const FieldMap&) { StartCoroutine(AfterRecordRead()); }

Routine IAPManager::AfterRecordRead() {
    co_await Ostrel::Platform::NextFrame{};
    recordRead_ = true;
    // Starts what was queued before the load; Enqueue's own call to DeliverNext turned back while
    // recordRead_ was false.
    DeliverNext();
}

std::vector<IAPManager::ProductUI> IAPManager::DefaultProducts() {
    std::vector<ProductUI> products;
    for (const ProductGrant& grant : kGrants) products.push_back({grant.productId, {}});
    return products;
}

// Can be called more than once for a product: its labels are added to the entry already there.
// Null labels are skipped, and a null button is simply not recorded.
void IAPManager::RegisterProduct(std::string productId, Button* button, std::vector<Label*> priceTexts) {
    auto entry = std::find_if(productsUI.begin(), productsUI.end(),
                              [&](const ProductUI& p) { return p.productId == productId; });
    if (entry == productsUI.end()) entry = productsUI.insert(productsUI.end(), ProductUI{productId, {}});
    // Holds this call's labels alone, so that the price below goes to them and not again to those
    // registered before.
    ProductUI added{productId, {}};
    for (Label* label : priceTexts) {
        if (!label) continue;
        entry->priceTexts.emplace_back(label);
        added.priceTexts.emplace_back(label);
    }
    if (button) {
        shopButtons.emplace_back(button);
        // A button that arrives during a purchase starts off like the others, and PressEnded
        // switches it on with them.
        button->setInteractable(!pressInFlight_);
    }
    // Before the store is ready nothing is shown here; GetPrices fills these labels from
    // OnInitialized.
    if (IsInitialized()) ShowPrice(added, false);
}

// ===== Initialisation =====

bool IAPManager::IsInitialized() { return Purchasing::IsInitialized(); }

void IAPManager::InitializePurchasing() {
    if (IsInitialized()) return;
    std::vector<std::string> ids;
    for (const ProductUI& product : productsUI) {
        // productsUI is a public list that can hold an id twice, so each id is passed on once.
        if (std::find(ids.begin(), ids.end(), product.productId) == ids.end()) ids.push_back(product.productId);
    }
    // The answer can come after this component is gone; the Ref then tests false and the callback
    // leaves before touching a member.
    Ref<IAPManager> self(this);
    Purchasing::Initialize(std::move(ids)).ContinueWithOnMainThread([self](const Task<StoreInitResult>& init) {
        if (!self) return;
        // Failure has two layers: the task itself, which brings only an error text, and the
        // store's answer, which names a reason.
        if (!init.IsSucceeded()) {
            self->OnInitializeFailed(StoreFailure::Unknown, init.Error());
        } else if (!init.Result().ok()) {
            self->OnInitializeFailed(init.Result().failure, init.Result().message);
        } else {
            self->OnInitialized(init.Result());
        }
    });
}

void IAPManager::OnInitialized(const StoreInitResult& result) {
    Log::Warning("IAP Init Success");
    GetPrices();
    for (const auto& purchase : result.unfinished) Enqueue({purchase.productId, purchase.transactionId});
}

void IAPManager::OnInitializeFailed(StoreFailure reason, const std::string& message) {
    if (message.empty()) {
        Log::Error(std::string("IAP Initialization Failed: ") + Ostrel::Platform::ToString(reason));
    } else {
        Log::Error(std::string("IAP Initialization Failed: ") + Ostrel::Platform::ToString(reason) + ", " + message);
    }
}

void IAPManager::GetPrices() {
    if (!IsInitialized()) {
        Log::Error("IAP not initialized.");
        return;
    }
    for (const ProductUI& product : productsUI) ShowPrice(product, true);
}

// GetPrices passes logMissing as true and reports every product without a price; a late
// registration passes false and stays quiet. Without a price the labels keep the text they have.
void IAPManager::ShowPrice(const ProductUI& product, bool logMissing) {
    const auto found = Purchasing::FindProduct(product.productId);
    if (!found || found->metadata.localizedPriceString.empty()) {
        if (logMissing) Log::Error("Product not found or metadata is null: " + product.productId);
        return;
    }
    const std::string text = PriceText(found->metadata.localizedPriceString);
    for (const auto& label : product.priceTexts) {
        if (label) label->setText(text);
    }
}

std::string IAPManager::PriceText(const std::string& localizedPrice) {
    if (!localizedPrice.starts_with(kLira)) return localizedPrice;
    // Trimming covers a space after the sign: "₺ 49,99" loses its sign, leaving " 49,99", and
    // becomes "49,99 TL".
    return Trimmed(std::string_view(localizedPrice).substr(kLira.size())) + " TL";
}

// ===== Buying =====

void IAPManager::BuyProduct(std::string productId) {
    if (pressInFlight_) {
        // The buttons are off meanwhile; a click from code waits its turn too.
        Log::Warning("BuyProduct: a purchase is under way");
        return;
    }
    // The two early returns below switch the buttons back on themselves, since pressInFlight_ is
    // not set yet and no answer will come to end the press.
    SetShopButtonsInteractable(false);
    Log::Warning("Call Buy Product");
    if (!IsInitialized()) {
        Log::Error("BuyProduct: Not initialized");
        SetShopButtonsInteractable(true);
        return;
    }
    const auto product = Purchasing::FindProduct(productId);
    if (!product || !product->availableToPurchase) {
        Log::Error("BuyProduct: Product not found or not available for purchase");
        SetShopButtonsInteractable(true);
        return;
    }
    Log::Info("Purchasing product asychronously: '" + productId + "'");
    // Set before the purchase starts, so that even an immediate answer finds it set. Set
    // afterwards, it could stay true after PressEnded and turn away each later press.
    pressInFlight_ = true;
    Ref<IAPManager> self(this);
    Purchasing::Purchase(productId).ContinueWithOnMainThread([self, productId](const Task<PurchaseResult>& answer) {
        if (!self) return;
        if (answer.IsSucceeded() && answer.Result().ok()) {
            self->ProcessPurchase(answer.Result());
        } else {
            self->OnPurchaseFailed(productId, answer.IsSucceeded() ? answer.Result().failure : StoreFailure::Unknown);
        }
    });
}

void IAPManager::ProcessPurchase(const PurchaseResult& purchase) {
    Log::Info("Purchase Successful: " + purchase.productId);
    // The receipt check: goods only for what the store holds as bought.
    if (!Purchasing::HoldsUnfinished(purchase.productId, purchase.transactionId)) {
        Log::Error("Purchase refused: no unfinished transaction \"" + purchase.transactionId + "\" of " +
                   purchase.productId);
        // No delivery is queued for a refused purchase, so the press has to end here.
        Ostrel::Shop::ShopManagerEvents::OnSetPurchaseFailedPanel.raise(true);
        PressEnded();
        return;
    }
    // The press goes on: the last value marks the delivery as pressed, and OnDelivered gives the
    // buttons back once the grant is answered.
    Enqueue({purchase.productId, purchase.transactionId, true});
}

void IAPManager::OnPurchaseFailed(const std::string& /*productId*/, StoreFailure reason) {
    Log::Warning(std::string("Purchase Failed: ") + Ostrel::Platform::ToString(reason));
    Ostrel::Shop::ShopManagerEvents::OnSetPurchaseFailedPanel.raise(true);
    PressEnded();
}

void IAPManager::SetShopButtonsInteractable(bool Enableded) {
    for (const auto& button : shopButtons) {
        // Buttons whose page is gone stay in the list as empty references and are skipped.
        if (button) button->setInteractable(Enableded);
    }
}

void IAPManager::PressEnded() {
    pressInFlight_ = false;
    SetShopButtonsInteractable(true);
}

// ===== Deliveries =====

bool IAPManager::HasGrant(std::string_view productId) { return GrantOf(productId) != nullptr; }

void IAPManager::Enqueue(Delivery delivery) {
    if (!HasGrant(delivery.productId)) {
        // Left unfinished: a later version of the game may know it.
        Log::Warning("Unknown product ID: " + delivery.productId);
        if (delivery.pressed) PressEnded();
        return;
    }
    // insert answers false when the id is already queued or running. The id stays in the set until
    // OnDelivered, so one transaction cannot be granted twice at the same time.
    if (!deliveringIds_.insert(delivery.transactionId).second) {
        // Answered twice (a replay and a press): one delivery, which the
        // press now waits for.
        for (Delivery& queued : deliveries_) {
            if (queued.transactionId == delivery.transactionId) queued.pressed = queued.pressed || delivery.pressed;
        }
        // The running delivery has already left deliveries_, so the loop above cannot reach it.
        if (delivery.pressed && delivering_ && current_.transactionId == delivery.transactionId) current_.pressed = true;
        return;
    }
    deliveries_.push_back(std::move(delivery));
    DeliverNext();
}

// Called whenever something may have unblocked the queue: a new entry, the record read, the end of
// a delivery. An early return leaves the queue as it is.
void IAPManager::DeliverNext() {
    if (delivering_ || !recordRead_ || deliveries_.empty()) return;
    if (!shop) {
        Log::Error("IAPManager: no shop to deliver purchases");
        return;
    }
    // Set before Grant, which can answer within the call, as it does for a pass without a ticket
    // event. OnDelivered then clears it and moves on.
    delivering_ = true;
    current_ = deliveries_.front();
    deliveries_.pop_front();
    Ref<IAPManager> self(this);
    const std::string transactionId = current_.transactionId;
    Grant(current_, [self, transactionId](bool ok) {
        // Ignores a second or late answer: by then delivering_ is false or current_ names another
        // transaction, which must not be finished on this answer.
        if (self && self->delivering_ && self->current_.transactionId == transactionId) {
            self->OnDelivered(ok);
        }
    });
}

// Needs a product with a row in the table, which Enqueue has checked. The queue stands still until
// done is called.
void IAPManager::Grant(const Delivery& delivery, std::function<void(bool)> done) {
    const ProductGrant* grant = GrantOf(delivery.productId);
    if (grant->coins > 0) {
        shop->AddCoins(grant->coins, delivery.transactionId, std::move(done));
    } else if (grant->chest == kGoldPass) {
        if (!TicketManagerEvents::OnActivateGoldPass.hasHandlers()) {
            // Kept unfinished until the ticket event is there to take it.
            done(false);
            // delivery refers to current_, and done(false) may already have put the next delivery
            // there, so nothing more is read from it.
            return;
        }
        TicketManagerEvents::OnActivateGoldPass.raise(delivery.transactionId, std::move(done));
    } else {
        shop->SellSpecificChest(grant->chest, delivery.transactionId, std::move(done));
    }
}

void IAPManager::OnDelivered(bool ok) {
    const Delivery delivery = current_;
    delivering_ = false;
    // Removed after a failure too, otherwise a replay of the transaction in this run would be
    // taken for a repeat and dropped.
    deliveringIds_.erase(delivery.transactionId);
    if (ok) {
        Purchasing::FinishTransaction(delivery.transactionId);
        Log::Info("Purchase delivered: " + delivery.productId + " (" + delivery.transactionId + ")");
    } else {
        // Its owner told the player; the store answers it again next start.
        Log::Error("Purchase not delivered, kept for the next start: " + delivery.productId + " (" +
                   delivery.transactionId + ")");
    }
    if (delivery.pressed) PressEnded();
    // Comes last, with delivering_ cleared, because the next delivery can start and even end
    // within this call.
    DeliverNext();
}
