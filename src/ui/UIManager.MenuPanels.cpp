// What the road into a level needs of the menu's pages and popups: the
// pre-level panel, the main page coming back, the shop opened when coins are
// short, and the level tree map over the main page. The event panels' labels
// come with their own screens; the shop's own screens stand in
// UIManager.Shop.cpp.

#include "ui/UIManager.h"

#include "events/BoosterManagerEvents.h"
#include "events/ButtonControllerEvents.h"
#include "events/LevelManagerEvents.h"
#include "events/LevelTreeManagerEvents.h"
#include "platform/core/Log.h"
#include "platform/device/ExternalUrl.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/UiTween.h"
#include "ui/MainMenu.h"
#include "ui/PanelTools.h"

#include <cmath>
#include <limits>

namespace Ostrel::UserInterface {
using namespace Platform;

namespace {
constexpr int kLevelsWithPanel = 55; // beyond them the coming-soon panel shows
constexpr float kShadowAlpha = 0.863f;
constexpr float kPageMove = 0.2f;

void SetMainShadowButton(Image* shadow, bool enabled) {
    if (!shadow) return;
    if (auto* button = shadow->GetComponent<Button>()) button->setEnabled(enabled);
}
} // namespace

// ===== Pre-level panel =====

void UIManager::SetLevelPanel(bool value, bool isTest) {
    if (!value) {
        // An opening still on its way would show the panel after this close,
        // over the level the player is launched into.
        StopCoroutine(_levelPanelRoutine);
        _levelPanelRoutine = {};
        // The default main page comes back.
        const auto back = [this] {
            if (mainShadow) {
                mainShadow->gameObject()->SetActive(false);
                SetMainShadowButton(mainShadow.get(), false);
            }
            if (RectTransform* rect = PanelTools::RectOf(levelPanel)) {
                Tween::Scale(rect->transform(), 0.0f, 0.1f).From(1.0f).OnComplete([this] {
                    PanelTools::Show(levelPanel, false);
                    PanelClosedAnim(comingSoonLevelPanel.get());
                    PanelClosedAnim(areaComingSoonPanel.get());
                });
            }
            PanelTools::Show(menuDownHolder, true);
            for (RectTransform* rect : {playRect.get(), areaRect.get()}) {
                if (rect) Tween::Scale(rect->transform(), Vector3{1.35f, 1.35f, 0.0f}, 0.1f);
            }
        };
        if (mainShadow) {
            UiTween::Fade(mainShadow.get(), 0.0f, 0.1f).OnComplete(back);
        } else {
            back();
        }
        return;
    }
    isBuyExtraLife = false;
    if (playRect) Tween::Scale(playRect->transform(), Vector3{0.55f, 0.55f, 0.0f}, 0.1f);
    if (areaRect) {
        Tween::Scale(areaRect->transform(), Vector3{0.55f, 0.55f, 0.0f}, 0.1f).OnComplete([this] {
            PanelTools::Show(menuDownHolder, false);
        });
    } else {
        PanelTools::Show(menuDownHolder, false);
    }
    _levelPanelRoutine = StartCoroutine(LevelPanelRoutine(true, isTest));
}

Routine UIManager::LevelPanelRoutine(bool value, bool isTest) {
    const int count = Level::LevelManagerEvents::onSetLevelCount.raise();
    // Before the last planned level the next one may not be shipped yet: its
    // pre-level panel would offer a level that cannot start.
    auto& hasLevel = Level::LevelManagerEvents::onHasLevelAsset;
    const bool shipped = !hasLevel.hasHandlers() || hasLevel.raise(count + 1);
    const bool preLevel = isTest || (count < kLevelsWithPanel && shipped);
    if (mainShadow) {
        mainShadow->gameObject()->SetActive(true);
        UiTween::Fade(mainShadow.get(), kShadowAlpha, 0.2f).From(0.0f).OnComplete([this, preLevel, value] {
            if (!preLevel || value) SetMainShadowButton(mainShadow.get(), true);
        });
    }
    co_await WaitForSeconds{0.1f};
    if (preLevel) {
        PanelTools::Show(levelPanel, value);
        PanelOpenAnim(levelPanel.get(), levelPanelLevelText.get());
        if (value) Booster::BoosterManagerEvents::OnBoosterPlusButton.raise();
    } else {
        PanelTools::Show(comingSoonLevelPanel, value);
        PanelOpenAnim(comingSoonLevelPanel.get(), levelPanelLevelText.get());
    }
}

Routine UIManager::OpenAreaComingSoonPanel(bool value) {
    if (mainShadow) {
        mainShadow->gameObject()->SetActive(true);
        UiTween::Fade(mainShadow.get(), kShadowAlpha, 0.2f).From(0.0f).OnComplete([this] {
            SetMainShadowButton(mainShadow.get(), true);
        });
    }
    co_await WaitForSeconds{0.1f};
    PanelTools::Show(areaComingSoonPanel, value);
    PanelOpenAnim(areaComingSoonPanel.get(), levelPanelLevelText.get());
}

// ===== Pages and the shop =====

void UIManager::ClosedAllMainPopUpMenu() {
    PanelTools::Show(ticketPanel, false);
    SetShopActiveted(false);
    PanelTools::Show(dailyRewardPanel, false);
    SetCanvasOrder("Dot", 100);
    SetSettingsLevelTreeMenu(false);
}

void UIManager::SetSettingsLevelTreeMenu(bool isActiveted) {
    const bool wasOpen = PanelTools::IsActiveSelf(levelTreePanel);
    PanelTools::Show(levelTreePanel, isActiveted);
    if (isActiveted != wasOpen) {
        // The drum is drawn in the world: the main page and the painted
        // backdrop step aside while it shows and come back as they were.
        PanelTools::Show(menuDownHolder, !isActiveted);
        if (isActiveted) {
            _backgroundsHiddenByTree.clear();
            for (const Ref<GameObject>& background : mainBackgrounds) {
                if (!PanelTools::IsActiveSelf(background)) continue;
                background->SetActive(false);
                _backgroundsHiddenByTree.push_back(background);
            }
        } else {
            for (const Ref<GameObject>& background : _backgroundsHiddenByTree) PanelTools::Show(background, true);
            _backgroundsHiddenByTree.clear();
        }
    }
    if (isActiveted) LevelTreeManagerEvents::OnAlignLevelTree.raise(Level::LevelManagerEvents::onSetLevelCount.raise());
}

void UIManager::SlidePages(float shop, float leaderBoard, float main, float teams, float settingsPage,
                           bool elasticSelected) {
    const float w = screenWidth;
    // The selected page is the one coming to x 0; it lands with a bounce.
    const auto slide = [w, elasticSelected](RectTransform* rect, float pages) {
        if (!rect) return;
        Tween move = UiTween::AnchorPosX(rect, pages * w, kPageMove);
        if (elasticSelected && pages == 0.0f) move.SetEase(Ease::OutElastic);
    };
    if (!std::isnan(shop)) slide(PanelTools::RectOf(shopMenu), shop);
    slide(leaderBoardPanel.get(), leaderBoard);
    slide(menuDownHolder.get(), main);
    slide(teamsPanel.get(), teams);
    slide(mainSettings.get(), settingsPage);
}

void UIManager::SelectMain(bool isButtonCall) {
    ClosedAllMainPopUpMenu();
    // The shop is hidden at -W by its own hide.
    constexpr float kShopStays = std::numeric_limits<float>::quiet_NaN();
    SlidePages(kShopStays, -1.0f, 0.0f, 1.0f, 2.0f, true);
    if (isButtonCall) MainMenu::MainMenu::onExitPlayMenu.raise();
}

void UIManager::SetShopMenu(bool value) {
    ClosedAllMainPopUpMenu();
    SetShopActiveted(value);
    if (value) {
        SlidePages(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, false);
        if (shopMenuButtomIMG) UiTween::AnchorPosX(shopMenuButtomIMG.get(), 0.0f, kPageMove);
    } else {
        // Closing the shop this way brings the main page back into view.
        constexpr float kShopStays = std::numeric_limits<float>::quiet_NaN();
        SlidePages(kShopStays, -1.0f, 0.0f, 1.0f, 2.0f, false);
    }
    PanelTools::Show(moreItemPanel, false);
    PanelTools::Show(moreLivesPanel, false);
    SetCanvasOrder("Dot", 300);
    Log::Warning(std::string("Shop Kapatıldi : ") + (value ? "True" : "False"));
}

void UIManager::SetShopActiveted(bool value) {
    SortShopScreen(shopMenu.get(), value && !IsMenuSide());
    PanelTools::Show(shopMenu, value);
    PanelTools::Show(shopMenuButtomIMG, value);
    RectTransform* shopRect = PanelTools::RectOf(shopMenu);
    Image* shopImage = shopMenu ? shopMenu->GetComponent<Image>() : nullptr;
    if (!value) {
        if (shopRect) shopRect->setAnchoredPosition({-screenWidth, shopRect->anchoredPosition().y});
        ShowShadeAndCoinsBehindShop();
        return;
    }
    if (IsMenuSide()) {
        ButtonControllerEvents::OnMainButtons.raise(shopButtons.get(), true);
        PanelTools::Show(shopMenuExitButton, false);
        if (mainShadow) mainShadow->setAlpha(0.0f);
        PanelTools::Show(moreLivesPanel, false);
        SetCanvasOrder("Dot", 100);
        if (shopImage) {
            shopImage->setEnabled(false);
            shopImage->setAlpha(0.0f);
        }
    } else {
        // Over the game side the shop covers the board with its own backdrop.
        if (shopRect) shopRect->setAnchoredPosition({0.0f, shopRect->anchoredPosition().y});
        PanelTools::Show(shopMenuExitButton, true);
        if (shopImage) {
            shopImage->setEnabled(true);
            shopImage->setAlpha(1.0f);
        }
        if (_isItemPanel) SetDuckEnableded(false);
    }
    Transform* entries = shopMenu && shopMenu->transform()->childCount() > 0 ? shopMenu->transform()->GetChild(0)
                                                                              : nullptr;
    StartEntriesSlideIn(_shopSlideRoutine, entries ? RectTransform::Of(entries->gameObject()) : nullptr);
}

// ===== Popups that come with their own screens =====

void UIManager::CheckUpdatePanel(bool value, std::string url) {
    // Shown whatever `value` says, and never closed: the version gate wants
    // the update.
    (void)value;
    PanelTools::Show(updatePanel, true);
    SetCanvasOrder("Dot", 300);
    if (!updateButton) return;
    updateButton->onClick.RemoveAllListeners();
    updateButton->onClick.AddListener([url = std::move(url)] { OpenUpdateAddress(url); });
}

void UIManager::OpenUpdateAddress(const std::string& url) {
    if (url.empty()) {
        Log::Error("URL is empty or null.");
        return;
    }
    // Only https opens; the opener refuses anything else with an error log.
    ExternalUrl::Open(url);
}

void UIManager::RefreshDailyRewardStatus(std::string time, float slide) {
    PanelTools::SetText(nextDayText, "Next Day : " + time);
    if (weklySlider) UiTween::FillAmount(weklySlider.get(), slide, 1.0f);
}

void UIManager::RefreshTicketEventDate(std::string date) {
    for (const Ref<Label>* label : {&nextTicketDate, &TicketIconDate, &buyTicketPanelDate}) {
        PanelTools::SetText(*label, date);
    }
}

void UIManager::RefreshStableEventDate(std::string date) { PanelTools::SetText(stableRewardDate, date); }

void UIManager::FocusOnButton(int index, std::vector<Ref<RectTransform>> buttons, float delay) {
    // The delay the ticket event sends is not applied: the list moves at once.
    (void)delay;
    const int count = static_cast<int>(buttons.size());
    if (index < 0 || index >= count || !buttons.front() || !ticketScrollRect || !contentPanel) return;
    const auto* group = contentPanel->GetComponent<VerticalLayoutGroup>();
    const auto* view = ticketScrollRect->GetComponent<RectTransform>();
    if (!group || !view) return;
    const std::optional<float> position =
        FocusPosition(index, count, buttons.front()->rect().height, group->spacing(), group->padding().top,
                      group->padding().bottom, view->rect().height);
    if (position) ticketScrollRect->setVerticalNormalizedPosition(*position);
}

void UIManager::ToggleGoldTicketPurchaseButton(bool isEnabled) {
    if (!buyGoldTicketButton) return;
    buyGoldTicketButton->setInteractable(isEnabled);
    if (isEnabled) return;
    // Bought: the prompt closes and the button takes its bought look.
    OpenBuyTicketPanel(false);
    if (auto* image = buyGoldTicketButton->GetComponent<Image>()) UiTween::Fade(image, 0.5f, 0.1f);
    Transform* button = buyGoldTicketButton->transform();
    for (int i = 0; i < button->childCount() && i < 3; ++i) button->GetChild(i)->gameObject()->SetActive(i != 0);
}

} // namespace Ostrel::UserInterface
