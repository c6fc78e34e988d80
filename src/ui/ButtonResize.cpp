/*
 * Scales the object on pointer down and up, asking its Button each time whether it is
 * interactable; a release also raises the haptic and sound events.
 */
#include "ui/ButtonResize.h"

#include "events/HapticManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"

namespace Ostrel::UserInterface {
using namespace Platform;

bool ButtonResize::Pressable() const {
    const auto* button = GetComponent<Button>();
    // An object without a Button counts as not pressable, so both handlers do nothing.
    return button && button->interactable();
}

void ButtonResize::OnPointerDown(PointerEventData&) {
    if (Pressable()) transform()->setLocalScale(pressedScale);
}

void ButtonResize::OnPointerUp(PointerEventData&) {
    if (!Pressable()) return;
    transform()->setLocalScale(normalScale);
    Haptic::HapticManagerEvents::OnHaptic.raise(Enums::HapticTypes::Soft);
    Sound::SoundManagerEvents::OnButtonSFX.raise();
}

} // namespace Ostrel::UserInterface
