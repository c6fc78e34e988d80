#pragma once
// ShopPages: the shop's screens of the menu canvas, as the scene editor
// would hold them: the shop page with its entries (the special offer, the
// three treasure chests and the five coin packs), the large shop that lists
// all nine in a scroll view, and the purchase-failed panel.
//
// Every entry is a button with its picture, its localised title and its
// price label; the store fills the price labels and sells the product when
// the button is pressed, through the entries listed here and the buy hook.
// The shop page's entries stand in rows under its child 0, all rows at one
// x, so they slide in together when the page opens; the large shop's list is
// child 0 of its content (child 0 of the scroll view, its child 0).

#include "platform/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace Ostrel::Platform {
class Button;
class Label;
class RectTransform;
class Transform;
} // namespace Ostrel::Platform

namespace Ostrel::Scenes {

class ShopPages {
public:
    ShopPages() = delete;

    // One entry of a shop screen: the store product it sells, its button and
    // the labels that show the store's price.
    struct Entry {
        std::string productId;
        Platform::Ref<Platform::Button> button;
        std::vector<Platform::Ref<Platform::Label>> priceTexts;
    };
    // Called with the product of a pressed entry.
    using BuyProduct = std::function<void(const std::string& productId)>;

    // The products in the order the shops list them.
    static const std::vector<std::string>& ProductIds();

    struct ShopPage {
        Platform::RectTransform* entries = nullptr; // child 0 of the page
        Platform::RectTransform* entry25k = nullptr;
        Platform::RectTransform* entry50k = nullptr;
        Platform::Label* coinText = nullptr;
        Platform::Button* largeShopButton = nullptr;
    };
    // Fills the shop page `page` (its child 0 comes first); the entries go
    // to `out`.
    static ShopPage BuildShopPage(Platform::RectTransform* page, const BuyProduct& buy, std::vector<Entry>& out);

    struct LargeShop {
        Platform::RectTransform* list = nullptr;
        Platform::Label* coinText = nullptr;
        Platform::Button* backButton = nullptr;
    };
    // Fills the large shop `shop` (its child 0, the scroll view, comes first).
    static LargeShop BuildLargeShop(Platform::RectTransform* shop, const BuyProduct& buy, std::vector<Entry>& out);

    // Entry height and spacing of the large shop's list.
    static constexpr float kListEntryHeight = 230.0f;
    static constexpr float kListSpacing = 24.0f;
    static constexpr float kListPadding = 30.0f;
};

} // namespace Ostrel::Scenes
