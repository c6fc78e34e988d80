// The main menu's onboarding, run each time the main page's level label is
// written with the next level's number N: the event icons unlock at their
// levels, the area and prize-wheel lessons are handed the menu at levels 4
// and 22, and level 10 offers notifications. Each step runs at most once a
// run; the icon gate only unlocks, every time.
//
// A step holds the busy mask for its first second, so nothing else moves it.
// Until a lesson listens, the lesson's step gives the menu back at once: the
// menu is never left locked.

#include "ui/UIManager.h"

#include "events/DailySpinEvents.h"
#include "events/SettingsManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "events/UserManagerEvents.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/PanelTools.h"

namespace Ostrel::UserInterface {
using namespace Platform;

namespace {
constexpr int kSpinIconLevel = 22;
constexpr int kStableIconLevel = 25;
constexpr int kTicketIconLevel = 100;
constexpr int kAreaLessonLevel = 4;
constexpr int kAreaLessonStars = 3;
constexpr int kNotificationLevel = 10;
constexpr float kMaskHold = 1.0f;
constexpr float kSpinButtonBack = 0.5f;

void SetInteractable(const Ref<Button>& button, bool value) {
    if (button) button->setInteractable(value);
}
} // namespace

// ===== Event icons =====

void UIManager::SetDisplayEvents(int level) {
    if (level < kSpinIconLevel) return;
    PanelTools::Show(spinIconTextHolder, true);
    PanelTools::Show(spinLock, false);
    PanelTools::Show(spinDate, true);
    if (spinBG) spinBG->setAlpha(1.0f);
    SetInteractable(spinButton, true);
    if (level == kSpinIconLevel) {
        if (DailySpinEvents::OnCanSpinAgainAndTimeLeft.raise()) {
            StartCoroutine(SetEventTutorial(Enums::TutorialType::TutorialSpin));
        }
        return;
    }
    if (level < kStableIconLevel) return;
    PanelTools::Show(stableIcon, true);
    PanelTools::Show(stabeLock, false);
    PanelTools::Show(stableDate, true);
    if (level < kTicketIconLevel) return;
    PanelTools::Show(ticketLock, false);
    PanelTools::Show(ticketDate, true);
    if (ticketBG) ticketBG->setAlpha(1.0f);
    SetInteractable(ticketButton, true);
}

// ===== Lessons =====

Routine UIManager::SetAreaTutorial(int level) {
    if (_isAreaTutorial || level != kAreaLessonLevel) co_return;
    if (User::UserManagerEvents::OnGetCurrentStarCount.raise() < kAreaLessonStars) co_return;
    onMaskPanel.raise(true);
    _isAreaTutorial = true;
    _isSetMask = false;
    co_await WaitForSeconds{kMaskHold};
    SetMainButtons(false);
    SetInteractable(areaButton, true);
    _isSetMask = true;
    onMaskPanel.raise(false);
    if (TutorialManagerEvents::OnAreaTutorial.hasHandlers()) {
        TutorialManagerEvents::OnAreaTutorial.raise();
    } else {
        SetMainButtons(true); // no lesson to give them back
    }
}

Routine UIManager::SetEventTutorial(Enums::TutorialType type) {
    if (_isEventTutorial) co_return;
    SetInteractable(spinButton, false);
    onMaskPanel.raise(true);
    _isEventTutorial = true;
    _isSetMask = false;
    PanelTools::Show(spinNotification, true);
    co_await WaitForSeconds{kMaskHold};
    SetMainButtons(false);
    _isSetMask = true;
    onMaskPanel.raise(false);
    SetInteractable(spinClosedButton, false);
    const bool lesson = TutorialManagerEvents::OnEventTutorial.hasHandlers();
    if (lesson) {
        TutorialManagerEvents::OnEventTutorial.raise(type);
    } else {
        // No lesson to give them back.
        SetMainButtons(true);
        SetInteractable(spinClosedButton, true);
    }
    co_await WaitForSeconds{kSpinButtonBack};
    SetInteractable(spinButton, true);
}

// ===== Notification prompt =====

Routine UIManager::SetNotifacation(int level) {
    if (_isNotifacation || level != kNotificationLevel) co_return;
    const int data = SettingsManagerEvents::OnGetNotifacationData.raise();
    Log::Warning("data : " + std::to_string(data));
    if (data != 0) co_return;
    onMaskPanel.raise(true);
    _isNotifacation = true;
    _isSetMask = false;
    SetMainButtons(false);
    co_await WaitForSeconds{kMaskHold};
    PanelTools::Show(pushNotifacationPanel, true);
    SetInteractable(areaButton, true);
    _isSetMask = true;
    onMaskPanel.raise(false);
    SetMainButtons(true);
}

void UIManager::ClosePushNotifacation() { PanelTools::Show(pushNotifacationPanel, false); }

} // namespace Ostrel::UserInterface
