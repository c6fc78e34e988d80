// The shop's screens: the entries sliding in when the shop opens, the large
// shop with its scroll list, the mascot coming back when a shop opened over
// an offer closes, and the more-item offer for a booster or joker whose
// stock is empty (on either side).

#include "ui/UIManager.h"

#include "events/ButtonControllerEvents.h"
#include "events/DuckControllerEvents.h"
#include "events/ShopManagerEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTween.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/PanelTools.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace Ostrel::UserInterface {
using namespace Platform;

namespace {
constexpr float kSlideStartWait = 0.01f;
constexpr float kSlideStep = 0.01f;
constexpr float kSlideSeconds = 0.4f;
constexpr float kPageMove = 0.2f;
// Tall phones give the large shop's list a little more room under its title.
constexpr float kTallScreen = 2000.0f;
constexpr float kTallContentY = 130.0f;
constexpr float kTallContentMove = 0.1f;
// The focused entry stands a little below the middle of the view.
constexpr float kFocusBias = 0.03f;

Transform* ChildOf(const Component* parent, int index) {
    if (!parent) return nullptr;
    Transform* t = parent->transform();
    return index < t->childCount() ? t->GetChild(index) : nullptr;
}
} // namespace

// ===== Entries slide-in =====

Routine UIManager::ShopEntriesSlideIn(Ref<RectTransform> holder) {
    co_await WaitForSeconds{kSlideStartWait};
    if (!holder) co_return;
    std::vector<RectTransform*> entries = PanelTools::ChildRects(holder.get());
    if (entries.empty()) co_return;
    // A slide cut short by closing and reopening the shop ends where it was
    // going, so the place read below is the resting one, not a midway one.
    for (RectTransform* entry : entries) Tween::KillTarget(entry->transform(), true);
    // The entries rest in one column: they all come in to the third one's x
    // (the last one's when there are fewer).
    const float x = entries[std::min<std::size_t>(2, entries.size() - 1)]->anchoredPosition().x;
    std::vector<Ref<RectTransform>> refs(entries.begin(), entries.end());
    for (const Ref<RectTransform>& entry : refs) {
        if (entry) UiTween::AnchorPosX(entry.get(), x, kSlideSeconds).From(0.0f).SetEase(Ease::OutElastic);
        co_await WaitForSeconds{kSlideStep};
    }
}

void UIManager::StartEntriesSlideIn(RoutineHandle& running, RectTransform* holder) {
    if (!holder) return;
    // One slide per list: a new one takes over from the last.
    if (running.isRunning()) StopCoroutine(running);
    running = StartCoroutine(ShopEntriesSlideIn(Ref<RectTransform>(holder)));
}

// ===== Large shop =====

std::optional<float> UIManager::FocusPosition(int index, int count, float entryHeight, float spacing, float top,
                                              float bottom, float viewHeight) {
    if (index < 0 || index >= count) return std::nullopt;
    const float step = entryHeight + spacing;
    // How far the content can scroll: none when it fits the view, and then
    // the list simply shows its top.
    const float scrollable = step * static_cast<float>(count) + top + bottom - spacing - viewHeight;
    if (scrollable <= 0.0f) return 1.0f;
    const float p = 1.0f - (step * static_cast<float>(index) + top - viewHeight / 2.0f) / scrollable - kFocusBias;
    return std::clamp(p, 0.0f, 1.0f);
}

void UIManager::FocusList(ScrollRect* view, const RectTransform* list, int index) {
    if (!view || !list) return;
    const std::vector<RectTransform*> entries = PanelTools::ChildRects(list);
    const auto* group = list->GetComponent<VerticalLayoutGroup>();
    const auto* viewRect = view->GetComponent<RectTransform>();
    if (entries.empty() || !group || !viewRect) return;
    const std::optional<float> position =
        FocusPosition(index, static_cast<int>(entries.size()), entries.front()->rect().height, group->spacing(),
                      group->padding().top, group->padding().bottom, viewRect->rect().height);
    if (position) view->setVerticalNormalizedPosition(*position);
}

void UIManager::SetLargeShopMenu(bool isActivated) {
    if (!isActivated) {
        PanelTools::Show(largeShopMenu, false);
        PanelTools::Show(shopMenuButtomIMG, false);
        ButtonControllerEvents::OnMainButtons.raise(mainButtons.get(), true);
        if (menuDownHolder) UiTween::AnchorPosX(menuDownHolder.get(), 0.0f, kPageMove);
        ShowShadeAndCoinsBehindShop();
        ClosedShopButtonWithDuck();
        return;
    }
    PanelTools::Show(shopMenu, false);
    SortShopScreen(largeShopMenu ? largeShopMenu->gameObject() : nullptr, !IsMenuSide());
    PanelTools::Show(largeShopMenu, true);
    Transform* viewObject = ChildOf(largeShopMenu.get(), 0);
    Transform* contentObject = viewObject ? ChildOf(viewObject, 0) : nullptr;
    Transform* listObject = contentObject ? ChildOf(contentObject, 0) : nullptr;
    auto* view = viewObject ? viewObject->GetComponent<ScrollRect>() : nullptr;
    auto* content = contentObject ? contentObject->GetComponent<RectTransform>() : nullptr;
    auto* list = listObject ? listObject->GetComponent<RectTransform>() : nullptr;
    if (content && screenHeight >= kTallScreen && screenWidth <= kTallScreen) {
        UiTween::AnchorPosY(content, kTallContentY, kTallContentMove);
    }
    FocusList(view, list, 0);
    StartEntriesSlideIn(_largeShopSlideRoutine, list);
}

void UIManager::SortShopScreen(GameObject* screen, bool overGame) {
    auto* own = screen ? screen->GetComponent<Canvas>() : nullptr;
    if (!own) return;
    own->setOverrideSorting(overGame);
    own->setSortingLayerName("Dot");
    own->setSortingOrder(kShopOverGameOrder);
}

void UIManager::ClosedShopButtonWithDuck() {
    if (!_isItemPanel) return;
    SetDuckEnableded(true);
    RaiseDuckTutorialDisplay(true);
    _isItemPanel = false;
}

void UIManager::ShowShadeAndCoinsBehindShop() {
    // An end-of-level offer still open under the shop keeps its shade; the
    // coin holder stays only with both the offer and the fail panel.
    const bool offer = PanelTools::IsActiveSelf(contiuePanel);
    const bool fail = PanelTools::IsActiveSelf(failPanel);
    PanelTools::Show(gameShadow, offer || fail);
    if (!(offer && fail)) PanelTools::Show(gameCoinHolder, false);
}

void UIManager::RaiseDuckTutorialDisplay(bool value) {
    if (DuckControllerEvents::OnSetDuckTutorialdisplay.hasHandlers()) {
        DuckControllerEvents::OnSetDuckTutorialdisplay.raise(value);
    }
}

// ===== More-item offer =====

void UIManager::HandleMoreItemPanel(std::string name, std::string info, std::shared_ptr<Sprite> sprite,
                                    Enums::Items items, int price) {
    _isBoosterItems = false;
    PanelTools::Show(moreItemPanel, true);
    PanelOpenAnim(moreItemPanel.get(), moreItemNameText.get());
    PanelTools::SetText(moreItemNameText, name);
    PanelTools::SetText(moreItemInfoText, info);
    if (moreItemInfoImg) moreItemInfoImg->setSprite(std::move(sprite));
    PanelTools::SetText(moreItemPriceText, std::to_string(price));
    Shop::ShopManagerEvents::OnBuyMoreItemType.raise(items, price);
    _isBoosterItems = items == Enums::Items::BoosterBigBomb || items == Enums::Items::BoosterBomb ||
                      items == Enums::Items::BoosterRocket;
    if (IsMenuSide()) {
        for (GameObject* panel : {gameCoinHolder.get(), levelPanel.get(), comingSoonLevelPanel.get(),
                                        areaComingSoonPanel.get()}) {
            PanelTools::Show(panel, false);
        }
        return;
    }
    PanelTools::Show(gameCoinHolder, true);
    RaiseDuckTutorialDisplay(false);
    PopUpPanelCoinAnim(gameCoinIMG.get(), gameCoinTextHolder.get());
    PanelTools::Show(failPanel, false);
    PanelTools::Show(gameShadow, true);
    _isItemPanel = true;
    Log::Warning("Item Panel : True");
}

void UIManager::CloseMoreItemPanel() {
    PanelTools::Show(moreItemPanel, false);
    PanelTools::Show(gameCoinHolder, false);
    if (IsMenuSide()) {
        PanelTools::Show(levelPanel, true);
        return;
    }
    // A booster's offer comes from the fail panel, which it hid.
    if (_isBoosterItems) PanelTools::Show(failPanel, true);
    RaiseDuckTutorialDisplay(true);
    PanelTools::Show(gameShadow, false);
}

} // namespace Ostrel::UserInterface
