#pragma once
// IAPManager: the shop's way to the platform's purchase service. It
// registers the store products as consumables, shows their localised prices
// on the shop's labels, starts a purchase when a shop button is pressed and
// delivers the goods of every purchase the store reports: coins, the shop's
// chests and the ticket event's gold pass (which the ticket event stores).
//
// A purchase's goods are one delivery named by its transaction id: each
// item goes through the once-only grant (item n of it as "<txn>/<n>"), and
// only when every item's write is confirmed is the transaction finished in
// the store. A crash anywhere leaves it unfinished; the store answers it
// again at the next start and the delivery grants only what had not landed.
// Only a transaction the store holds unfinished for that product is
// delivered. Deliveries run one at a time, once the user record is read; the
// shop buttons are off from a press until its delivery ends.
//
// One of the managers switched on once the user record is read; the shop
// page hands over its buttons and price labels with RegisterProduct and
// binds each button's click to BuyProduct with its product id.

#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/device/PurchaseStore.h"

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {
class Button;
class Label;
} // namespace Ostrel::Platform

namespace Ostrel::Shop {
class ShopManager;
} // namespace Ostrel::Shop

class IAPManager : public Ostrel::Platform::Component {
public:
    // One product offered in the shop and the labels that show its price.
    struct ProductUI {
        std::string productId;
        std::vector<Ostrel::Platform::Ref<Ostrel::Platform::Label>> priceTexts;
    };

    // ---- Fields (scene) ----------------------------------------------------------
    // The shop that grants; found among the loaded objects when not set.
    Ostrel::Platform::Ref<Ostrel::Shop::ShopManager> shop;
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::Button>> shopButtons;
    // Every product the store sells, labels added as the shop page registers them.
    std::vector<ProductUI> productsUI = DefaultProducts();

    // The products of the grant table, without labels.
    static std::vector<ProductUI> DefaultProducts();
    // The shop page's button and price labels of one product (a product not
    // listed yet is added; the store hears of it if the component has not
    // started yet). The labels show the price at once when it is known. The
    // scene binds the button's click to BuyProduct itself.
    void RegisterProduct(std::string productId, Ostrel::Platform::Button* button,
                         std::vector<Ostrel::Platform::Label*> priceTexts);

    // ---- Initialisation -------------------------------------------------------------
    // Ready once the store answered its catalogue; for the whole run.
    static bool IsInitialized();
    void InitializePurchasing();
    void OnInitialized(const Ostrel::Platform::StoreInitResult& result);
    // Logged only; nothing retries.
    void OnInitializeFailed(Ostrel::Platform::StoreFailure reason, const std::string& message);
    void GetPrices();
    // "₺49,99" -> "49,99 TL"; any other text as it is.
    static std::string PriceText(const std::string& localizedPrice);

    // ---- Buying ----------------------------------------------------------------------
    // A shop button's click.
    void BuyProduct(std::string productId);
    // A success answer of the store.
    void ProcessPurchase(const Ostrel::Platform::PurchaseResult& purchase);
    void OnPurchaseFailed(const std::string& productId, Ostrel::Platform::StoreFailure reason);
    void SetShopButtonsInteractable(bool Enableded);

    // ---- Deliveries ------------------------------------------------------------------
    // Whether the product id has goods in the grant table.
    static bool HasGrant(std::string_view productId);
    bool IsDelivering() const { return delivering_; }
    // Queued or running.
    std::size_t PendingDeliveries() const { return deliveries_.size() + (delivering_ ? 1 : 0); }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    struct Delivery {
        std::string productId;
        std::string transactionId;
        bool pressed = false; // the player's press waits for it: buttons come back at its end
    };

    void Enqueue(Delivery delivery);
    void DeliverNext();
    void Grant(const Delivery& delivery, std::function<void(bool)> done);
    void OnDelivered(bool ok);
    void ShowPrice(const ProductUI& product, bool logMissing);
    void PressEnded();
    void OnUserDataLoaded(const Ostrel::Platform::FieldMap& userData);
    // One frame after the record, so every owner has read its grant lists.
    Ostrel::Platform::Routine AfterRecordRead();

    bool recordRead_ = false;
    bool delivering_ = false;
    bool pressInFlight_ = false;
    std::deque<Delivery> deliveries_;
    Delivery current_; // while delivering_
    // Transaction ids queued or being delivered.
    std::set<std::string> deliveringIds_;
};
