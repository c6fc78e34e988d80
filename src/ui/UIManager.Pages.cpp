// The menu's side pages (leader board, teams, settings) and the event
// popups' opening and closing: the prize wheel, the ticket event with its
// gold-ticket prompt, the shared reward panel and the clear-data panel.
// What the event panels show is their own screens'.

#include "ui/UIManager.h"

#include "events/DailySpinEvents.h"
#include "events/ItemDeliveryManagerEvents.h"
#include "events/MainMenuEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/StableRewardEvents.h"
#include "events/TicketManagerEvents.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"
#include "ui/PanelTools.h"

#include <limits>

namespace Ostrel::UserInterface {
using namespace Platform;

namespace {
constexpr float kShopStays = std::numeric_limits<float>::quiet_NaN(); // hidden at -W by its own hide
constexpr int kMenuOrder = 100;
constexpr int kPopupOrder = 300;
constexpr int kWheelBodyFirst = 1; // children 1 to 4 of the wheel panel are its body
constexpr int kWheelBodyLast = 4;
constexpr float kWheelBodyOpenScale = 0.7f;
} // namespace

// ===== Side pages =====

void UIManager::SelectLeaderBoard() {
    ClosedAllMainPopUpMenu();
    SlidePages(kShopStays, 0.0f, -1.0f, 1.0f, 2.0f, true);
    MainMenu::MainMenuEvents::onExitPlayMenu.raise();
    SetCanvasOrder("Dot", kPopupOrder);
}

void UIManager::SelectTeams() {
    ClosedAllMainPopUpMenu();
    SlidePages(kShopStays, -2.0f, -1.0f, 0.0f, 1.0f, true);
    MainMenu::MainMenuEvents::onExitPlayMenu.raise();
    SetCanvasOrder("Dot", kPopupOrder);
}

void UIManager::SetMainSettings(bool isEnabled) {
    if (!isEnabled) return;
    ClosedAllMainPopUpMenu();
    SlidePages(kShopStays, -3.0f, -2.0f, -1.0f, 0.0f, true);
    SetCanvasOrder("Dot", kPopupOrder);
}

// ===== Prize wheel =====

void UIManager::CheckDailyRewardPanel(bool value) {
    if (!spinPanel) return;
    Transform* panel = spinPanel->transform();
    Image* backdrop = panel->childCount() > 0 ? panel->GetChild(0)->gameObject()->GetComponent<Image>() : nullptr;
    if (value) {
        Sound::SoundManagerEvents::OnSceneMusicPass.raise(1, 1.0f);
        spinPanel->gameObject()->SetActive(true);
        if (backdrop) backdrop->setAlpha(1.0f);
        for (int i = kWheelBodyFirst; i < panel->childCount(); ++i) {
            Transform* child = panel->GetChild(i);
            if (i <= kWheelBodyLast) {
                child->setLocalScale({kWheelBodyOpenScale, kWheelBodyOpenScale, kWheelBodyOpenScale});
            } else {
                child->gameObject()->SetActive(true);
            }
        }
        DailySpinEvents::OnCheckSpinAvailability.raise(true);
        SetCanvasOrder("Dot", kPopupOrder);
        return;
    }
    DailySpinEvents::OnClosedSpinLights.raise();
    if (backdrop) UiTween::Fade(backdrop, 0.0f, 0.2f);
    Sound::SoundManagerEvents::OnSetMainSFX.raise(false);
    bool shrinking = false;
    for (int i = kWheelBodyFirst; i < panel->childCount(); ++i) {
        Transform* child = panel->GetChild(i);
        if (i > kWheelBodyLast) {
            child->gameObject()->SetActive(false);
            continue;
        }
        shrinking = true;
        Ref<RectTransform> wheel(spinPanel.get());
        Tween::Scale(child, 0.0f, 0.1f).SetEase(Ease::InBack).OnComplete([wheel] {
            if (wheel) wheel->gameObject()->SetActive(false);
        });
    }
    if (!shrinking) spinPanel->gameObject()->SetActive(false);
}

// ===== Ticket event =====

void UIManager::CheckTicketPanel(bool value) {
    PanelTools::Show(ticketPanel, value);
    if (value) {
        TicketManagerEvents::OnUpdateTicketEvent.raise();
        SetCanvasOrder("Dot", kPopupOrder);
        return;
    }
    SetCanvasOrder("Dot", kMenuOrder);
    // What is still queued flies to its counters (ticket claims are granted
    // at once and never queue).
    if (ItemDeliveryManagerEvents::OnShowItemDelivery.hasHandlers()) {
        StartCoroutine(ItemDeliveryManagerEvents::OnShowItemDelivery.raise(true));
    }
}

void UIManager::OpenBuyTicketPanel(bool isEnableded) {
    PanelTools::Show(BuyTicketPanel, isEnableded);
    if (isEnableded && BuyTicketPanel) PanelOpenAnim(BuyTicketPanel->gameObject(), buyTicketPanelName.get());
}

// ===== Shared reward panel and the data reset =====

void UIManager::ClosedMainRewardPanel() {
    DailySpinEvents::OnEndSpinRewardAnimation.raise();
    StableRewardEvents::OnStableAnimateToTarget.raise();
    onMaskPanel.raise(false);
}

void UIManager::SetClearDataPanel(bool isEnabled) {
    ClosedAllMainPopUpMenu();
    PanelTools::Show(clearDataPanel, isEnabled);
    if (isEnabled) {
        PanelOpenAnim(clearDataPanel.get(), clearDataNameText.get());
        return;
    }
    if (mainShadow) {
        mainShadow->gameObject()->SetActive(false);
        if (auto* button = mainShadow->GetComponent<Button>()) button->setEnabled(false);
    }
}

} // namespace Ostrel::UserInterface
