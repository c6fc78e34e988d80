/*
 * Turns a press into a build request carrying index, after feedback and locking the button. The
 * activation event names no index, so it unlocks all enabled buttons together.
 */
#include "ui/AreaStarButton.h"

#include "events/HapticManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "platform/ui/Button.h"

using namespace Ostrel;

void AreaStarButton::OnEnable() {
    AreaManagerEvents::OnAreaStarButtonActiveted.attach(this, &AreaStarButton::ActivetedButton);
}

void AreaStarButton::OnDisable() { AreaManagerEvents::OnAreaStarButtonActiveted.detachAll(this); }

void AreaStarButton::Start() {
    // Added once in Start; OnDisable detaches the activation event but not this listener.
    if (button) button->onClick.AddListener([this] { ButtonClicked(); });
}

void AreaStarButton::ButtonClicked() {
    Haptic::HapticManagerEvents::OnHaptic.raise(Enums::HapticTypes::Soft);
    Sound::SoundManagerEvents::OnButtonSFX.raise();
    // Unpressable first: the build may offer the buttons again at once.
    if (button) button->setInteractable(false);
    // prerequisite is not checked here.
    AreaManagerEvents::OnUpdateProgress.raise(index);
}

void AreaStarButton::ActivetedButton() {
    if (button) button->setInteractable(true);
}
