// The screen manager's covers: the scene curtain over a scene change, the
// busy mask over a resolving move and the data-load overlay over the writes
// the player waits for.

#include "ui/UIManager.h"

#include "events/ButtonControllerEvents.h"
#include "events/DailySpinEvents.h"
#include "events/ItemDeliveryManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "foundation/GameManager.h"
#include "platform/core/Log.h"
#include "platform/device/Reachability.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"
#include "ui/PanelTools.h"

namespace Ostrel::UserInterface {
using namespace Platform;

namespace {
constexpr float kCurtainFade = 0.25f;
constexpr float kMenuCurtainHold = 0.5f;
constexpr float kSpinnerDelay = 0.5f;
constexpr float kNetworkCheckDelay = 2.5f;
} // namespace

// ===== Scene curtain =====

void UIManager::SetSceneLoadPanel(bool isEnabled, bool isMainMenu) {
    // The caption fades with the pictures, so it never stands alone over
    // what the curtain uncovers; the last picture's fade ends the curtain.
    Graphic* const images[] = {sceneLoadingBG.get(), sceneLoadingIcon.get(), sceneLoadingIconShadow.get(),
                               sceneLoadingIMG.get(), sceneLoadingText.get()};
    // A fade still running from the previous curtain event must not finish
    // (and hide or show the curtain) after this one.
    for (Graphic* image : images) {
        if (image) Tween::KillTarget(image);
    }
    Graphic* last = nullptr;
    for (Graphic* image : images) {
        if (image && image != sceneLoadingText.get()) last = image;
    }

    if (isEnabled) {
        PanelTools::Show(sceneLoadPanel, true);
        for (Graphic* image : images) {
            if (!image) continue;
            Tween fade = UiTween::Fade(image, 1.0f, kCurtainFade).From(0.0f);
            if (image == last) fade.OnComplete([this] { PanelTools::Show(gameShadow, false); });
        }
        if (!last) PanelTools::Show(gameShadow, false);
    } else {
        const float delay = isMainMenu ? kMenuCurtainHold : 0.0f;
        const auto lifted = [this, isMainMenu] {
            PanelTools::Show(sceneLoadPanel, false);
            if (isMainMenu) Sound::SoundManagerEvents::onSFX.raise(Enums::SoundType::InMenu, 0.0f);
        };
        for (Graphic* image : images) {
            if (!image) continue;
            Tween fade = UiTween::Fade(image, 0.0f, kCurtainFade).From(1.0f).SetDelay(delay);
            if (image == last) fade.OnComplete(lifted);
        }
        if (!last) lifted();
    }

    if (isMainMenu) {
        // Back in the menu scene: the won items fly to their counters.
        SetCanvasOrder("Dot", 100);
        GameManager::GameManager::OnSetLevelTreeMap.raise(true);
        if (ItemDeliveryManagerEvents::OnShowItemDelivery.hasHandlers()) {
            StartCoroutine(ItemDeliveryManagerEvents::OnShowItemDelivery.raise(false));
        }
        DailySpinEvents::OnCheckSpinAvailability.raise(false);
        PanelTools::HideChildrenFrom(missisonPanel.get(), 1);
        PanelTools::Show(gameCanvas, false);
        PanelTools::Show(successPanel, false);
        PanelTools::Show(switchScreen, false);
        return;
    }
    if (!isFirstOpen) {
        SelectMain(false);
        ButtonControllerEvents::OnMainButtons.raise(mainButtons.get(), false);
        Log::Warning("Girdi!!!!");
    }
    SetCanvasOrder("Dot", 300);
    PanelTools::Show(gameCanvas, true);
    isFirstOpen = false;
}

// ===== Busy mask =====

void UIManager::SetMaskPanel(bool value) {
    // While an onboarding step holds the mask, nobody else moves it.
    if (!_isSetMask) return;
    PanelTools::Show(maskPanel, value);
}

// ===== Data-load overlay =====

void UIManager::ControlDataLoadPanel(bool value) {
    // Counted: writes overlap (a purchase's coins and its grant), and the
    // overlay must stay until the last of them has finished.
    if (value) {
        ++_dataLoadDepth;
        if (_dataLoadDepth == 1) _dataLoadRoutine = StartCoroutine(DataLoadCheck());
        PanelTools::Show(dataLoadPanel, true);
        return;
    }
    if (_dataLoadDepth > 0) --_dataLoadDepth;
    if (_dataLoadDepth > 0) return;
    PanelTools::Show(dataLoadPanel, false);
    StopCoroutine(_dataLoadRoutine);
    _dataLoadRoutine = {};
}

Routine UIManager::DataLoadCheck() {
    PanelTools::Show(loadIMG, false);
    co_await WaitForSeconds{kSpinnerDelay};
    PanelTools::Show(loadIMG, true);
    co_await WaitForSeconds{kNetworkCheckDelay};
    if (Reachability::IsReachable()) co_return;
    if (GameManager::GameManager* manager = GameManager::GameManager::instance.get()) {
        manager->TryErrorPanel(true, Enums::ErrorType::Network);
    }
}

} // namespace Ostrel::UserInterface
