#include "scenes/ShopPages.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scenes/SceneWidgets.h"

#include <array>

namespace Ostrel::Scenes {
using namespace Platform;
using W = SceneWidgets;

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
// The store fills the prices once it knows them.
constexpr const char* kPriceUntilKnown = "...";

struct Product {
    const char* id;
    const char* title; // "UI" table entry
    const char* art;
};
constexpr std::array<Product, 9> kProducts{{
    {"specialoffer01", "shopSpecialOffer", "shop_bundle"},
    {"foamtreasure", "shopFoamTreasure", "shop_chest_foam"},
    {"ducktreasure", "shopDuckTreasure", "shop_chest_duck"},
    {"bubbletreasure", "shopBubbleTreasure", "shop_chest_bubble"},
    {"1000coins", "shopCoins1000", "shop_coins_1000"},
    {"5000coins", "shopCoins5000", "shop_coins_5000"},
    {"10000coins", "shopCoins10000", "shop_coins_10000"},
    {"25000coins", "shopCoins25000", "shop_coins_25000"},
    {"50000coins", "shopCoins50000", "shop_coins_50000"},
}};

// ---- Shop page rows (from the page's top edge; the page is 1080 wide) ----
constexpr float kPageWidth = 1080.0f;
constexpr float kEntriesTop = 470.0f;
constexpr float kRowGap = 20.0f;
constexpr float kOfferHeight = 200.0f;
constexpr float kChestHeight = 340.0f;
constexpr float kCoinHeight = 300.0f;
constexpr float kBigCoinHeight = 190.0f;
constexpr float kCardWidth = 320.0f;
constexpr float kCardStep = 340.0f;
// Rows narrower than this stack their title over their price.
constexpr float kStackedRowWidth = 700.0f;

Color PriceColor() { return Color::FromBytes(255, 255, 255); }

// The pressable card every entry stands on.
RectTransform* EntryCard(const std::string& name, Transform* parent, Vector2 anchor, Vector2 at, Vector2 size,
                         Button*& button) {
    RectTransform* card = W::Anchored(name, parent, anchor, at, size);
    auto* image = card->gameObject()->AddComponent<Image>();
    image->setSprite(Sprite::Load("art/ui_panel.svg", 100.0f));
    image->setType(Image::Type::Sliced);
    image->setBorder({30, 30, 30, 30});
    image->setColor(W::PanelColor());
    button = card->gameObject()->AddComponent<Button>();
    return card;
}

// A price in a green pill.
Label* PricePill(Transform* parent, Vector2 at, Vector2 size) {
    W::Sliced("PricePill", parent, "button_green", at, size);
    Label* price = W::Caption("Price", parent, kPriceUntilKnown, {at.x, at.y + 4}, {size.x - 30, size.y - 10},
                              size.y * 0.46f);
    price->setColor(PriceColor());
    // A long store price shrinks to one line rather than wrapping out of its pill.
    price->setWrapping(false);
    price->setFontSizeMin(size.y * 0.46f * 0.6f);
    price->setFontSizeMax(size.y * 0.46f);
    price->setAutoSize(true);
    return price;
}

Label* Title(Transform* parent, const Product& product, Vector2 at, Vector2 size, float fontSize) {
    Label* title = W::Text("Title", parent, "UI", product.title, at, size, fontSize, true);
    title->setWrapping(false);
    title->setFontSizeMin(fontSize * 0.6f);
    title->setFontSizeMax(fontSize);
    title->setAutoSize(true);
    return title;
}

ShopPages::Entry Finish(const Product& product, Button* button, Label* price, const ShopPages::BuyProduct& buy) {
    if (buy) button->onClick.AddListener([buy, id = std::string(product.id)] { buy(id); });
    return ShopPages::Entry{product.id, button, {price}};
}

// A wide entry: picture on the left, then title and price side by side,
// or, on a narrower one, the title over the price.
ShopPages::Entry RowEntry(Transform* parent, const Product& product, Vector2 anchor, Vector2 at, Vector2 size,
                          const ShopPages::BuyProduct& buy) {
    Button* button = nullptr;
    RectTransform* card = EntryCard(product.id, parent, anchor, at, size, button);
    Transform* t = card->transform();
    const float picture = size.y - 30.0f;
    const float left = -size.x * 0.5f;
    const float right = size.x * 0.5f;
    W::Picture(product.art, t, {left + 20 + picture * 0.5f, 0}, {picture, picture});
    const float textLeft = left + 40 + picture;
    Label* price = nullptr;
    if (size.x < kStackedRowWidth) {
        const float middle = (textLeft + right - 20) * 0.5f;
        const float width = right - 20 - textLeft;
        Title(t, product, {middle, size.y * 0.22f}, {width, 64}, 46);
        price = PricePill(t, {middle, -size.y * 0.2f}, {width, 84});
    } else {
        const float priceWidth = 250.0f;
        const float titleRight = right - priceWidth - 40;
        Title(t, product, {(textLeft + titleRight) * 0.5f, 0}, {titleRight - textLeft, 90}, 54);
        price = PricePill(t, {right - 20 - priceWidth * 0.5f, 0}, {priceWidth, 104});
    }
    return Finish(product, button, price, buy);
}

// A tall entry: picture on top, title under it, price at the foot.
ShopPages::Entry CardEntry(Transform* parent, const Product& product, Vector2 at, Vector2 size,
                           const ShopPages::BuyProduct& buy) {
    Button* button = nullptr;
    RectTransform* card = EntryCard(product.id, parent, kCentre, at, size, button);
    Transform* t = card->transform();
    const float top = size.y * 0.5f;
    const float bottom = -size.y * 0.5f;
    const float pill = 88.0f;
    const float title = 52.0f;
    const float picture = size.y - pill - title - 30.0f;
    W::Picture(product.art, t, {0, top - 10 - picture * 0.5f}, {picture, picture});
    Title(t, product, {0, bottom + 14 + pill + title * 0.5f}, {size.x - 30, title}, 40);
    Label* price = PricePill(t, {0, bottom + 12 + pill * 0.5f}, {size.x - 60, pill});
    return Finish(product, button, price, buy);
}

// A row of the shop page: a strip at the page's x, `top` below the list's top.
RectTransform* Row(const std::string& name, Transform* entries, float top, float height) {
    return W::Anchored(name, entries, kTopLeft, {kPageWidth * 0.5f, -top - height * 0.5f}, {kPageWidth, height});
}

// The test store's note: nothing sold here costs money.
void TestStoreNote(Transform* parent, Vector2 anchor, Vector2 at) {
    RectTransform* holder = W::Anchored("TestStoreNote", parent, anchor, at, {1000, 60});
    Label* note = W::Text("Text", holder->transform(), "UI", "shopTestStore", {0, 0}, {1000, 60}, 34, true);
    note->setColor(Color::FromBytes(255, 244, 190));
    note->gameObject()->AddComponent<Shadow>()->setOffset({0, -3});
}

// The coins held, in a pill with the coin icon.
Label* CoinPill(Transform* parent, Vector2 anchor, Vector2 at) {
    RectTransform* holder = W::Anchored("CoinPill", parent, anchor, at, {260, 90});
    W::Sliced("Pill", holder->transform(), "bar_top", {0, 0}, {260, 90});
    W::Picture("icon_coin", holder->transform(), {-112, 2}, {110, 110});
    return W::Caption("CoinText", holder->transform(), "0", {28, 2}, {190, 76}, 48);
}

Label* WhiteTitle(Transform* parent, const std::string& entry, Vector2 anchor, Vector2 at, float width) {
    RectTransform* holder = W::Anchored("Title", parent, anchor, at, {width, 100});
    Label* title = W::Text("Text", holder->transform(), "UI", entry, {0, 0}, {width, 100}, 72, true);
    title->setColor(Color::white());
    title->setWrapping(false);
    title->setFontSizeMin(40);
    title->setFontSizeMax(72);
    title->setAutoSize(true);
    title->gameObject()->AddComponent<Shadow>()->setOffset({0, -5});
    return title;
}
} // namespace

const std::vector<std::string>& ShopPages::ProductIds() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> list;
        for (const Product& p : kProducts) list.emplace_back(p.id);
        return list;
    }();
    return ids;
}

ShopPages::ShopPage ShopPages::BuildShopPage(RectTransform* page, const BuyProduct& buy, std::vector<Entry>& out) {
    ShopPage parts;
    Transform* t = page->transform();
    // Child 0: the rows of entries, one column the page slides in.
    const float height = kOfferHeight + kChestHeight + kCoinHeight + kBigCoinHeight + 3 * kRowGap;
    parts.entries = W::Anchored("ShopEntries", t, {0.5f, 1.0f}, {0, -kEntriesTop - height * 0.5f}, {kPageWidth, height});
    Transform* entries = parts.entries->transform();

    float top = 0.0f;
    RectTransform* offerRow = Row("OfferRow", entries, top, kOfferHeight);
    out.push_back(RowEntry(offerRow->transform(), kProducts[0], kCentre, {0, 0}, {1000, kOfferHeight}, buy));
    top += kOfferHeight + kRowGap;

    RectTransform* chestRow = Row("ChestRow", entries, top, kChestHeight);
    for (int i = 0; i < 3; ++i) {
        out.push_back(CardEntry(chestRow->transform(), kProducts[1 + i], {(i - 1) * kCardStep, 0},
                                {kCardWidth, kChestHeight}, buy));
    }
    top += kChestHeight + kRowGap;

    RectTransform* coinRow = Row("CoinRow", entries, top, kCoinHeight);
    for (int i = 0; i < 3; ++i) {
        out.push_back(CardEntry(coinRow->transform(), kProducts[4 + i], {(i - 1) * kCardStep, 0},
                                {kCardWidth, kCoinHeight}, buy));
    }
    top += kCoinHeight + kRowGap;

    // The two largest packs; the shorter phones leave them to the large shop.
    RectTransform* bigRow = Row("BigCoinRow", entries, top, kBigCoinHeight);
    out.push_back(RowEntry(bigRow->transform(), kProducts[7], kCentre, {-255, 0}, {490, kBigCoinHeight}, buy));
    out.push_back(RowEntry(bigRow->transform(), kProducts[8], kCentre, {255, 0}, {490, kBigCoinHeight}, buy));
    parts.entry25k = RectTransform::Of(out[out.size() - 2].button->gameObject());
    parts.entry50k = RectTransform::Of(out.back().button->gameObject());

    // The header: the coins held, the title, the way to the large shop and
    // the test store's note.
    WhiteTitle(t, "shopTitle", {0.5f, 1.0f}, {0, -350}, 420);
    parts.coinText = CoinPill(t, {0.5f, 1.0f}, {-360, -350});
    parts.largeShopButton = W::ArtButton("LargeShopButton", t, "button_orange", "shopMoreOffers", {0, 0}, {300, 100},
                                         nullptr);
    RectTransform* more = RectTransform::Of(parts.largeShopButton->gameObject());
    more->setAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    more->setAnchoredPosition({380, -350});
    TestStoreNote(t, {0.5f, 1.0f}, {0, -428});
    return parts;
}

ShopPages::LargeShop ShopPages::BuildLargeShop(RectTransform* shop, const BuyProduct& buy, std::vector<Entry>& out) {
    LargeShop parts;
    Transform* t = shop->transform();
    constexpr float kViewTop = 330.0f;
    constexpr float kViewBottom = 130.0f;
    constexpr float kViewWidth = 1040.0f;
    constexpr float kEntryWidth = 960.0f;

    // Child 0: the scroll view over the screen's middle, a fixed width so the
    // list stands centred on every shape.
    RectTransform* view = RectTransform::Create("ScrollView", t);
    view->setAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    view->setPivot(kCentre);
    view->setSizeDelta({kViewWidth, -(kViewTop + kViewBottom)});
    view->setAnchoredPosition({0, (kViewBottom - kViewTop) * 0.5f});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->setHorizontal(false);
    scroll->setVertical(true);
    scroll->setMovementType(ScrollRect::MovementType::Elastic);

    // Its child 0: the content, as tall as the list; its child 0: the list.
    const int count = static_cast<int>(kProducts.size());
    const float listHeight = 2 * kListPadding + count * kListEntryHeight + (count - 1) * kListSpacing;
    RectTransform* content = RectTransform::Create("Content", view->transform());
    content->setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->setPivot({0.5f, 1.0f});
    content->setSizeDelta({0, listHeight});
    content->setAnchoredPosition({0, 0});
    scroll->setContent(content);
    parts.list = W::Fill("List", content->transform());
    // The group holds the list's spacing and padding, which the focusing of
    // the list reads; the entries are placed by the same numbers here and
    // the group stays off, as a running layout pass would hold every entry
    // in place and stop them sliding in.
    auto* group = parts.list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->setSpacing(kListSpacing);
    group->setPadding({kListPadding, kListPadding, kListPadding, kListPadding});
    group->setEnabled(false);
    for (int i = 0; i < count; ++i) {
        const float y = -(kListPadding + i * (kListEntryHeight + kListSpacing) + kListEntryHeight * 0.5f);
        out.push_back(RowEntry(parts.list->transform(), kProducts[i], kTopLeft, {kViewWidth * 0.5f, y},
                               {kEntryWidth, kListEntryHeight}, buy));
    }

    // The header and the foot.
    WhiteTitle(t, "largeShopTitle", {0.5f, 1.0f}, {0, -150}, 700);
    parts.coinText = CoinPill(t, {0.5f, 1.0f}, {0, -260});
    parts.backButton = W::IconButton("BackButton", t, "icon_close", {0, 0}, {120, 120}, nullptr);
    RectTransform* back = RectTransform::Of(parts.backButton->gameObject());
    back->setAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    back->setAnchoredPosition({-90, -150});
    TestStoreNote(t, {0.5f, 0.0f}, {0, 70});
    return parts;
}

} // namespace Ostrel::Scenes
