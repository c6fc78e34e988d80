/*
 * Sends pointer clicks of button 0 and calls from code through Press, which fires onClick only
 * while interactable.
 */
#include "platform/ui/Button.h"

#include "platform/ui/PointerEventData.h"

namespace Ostrel::Platform {

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != 0) return;
    Press();
}

} // namespace Ostrel::Platform
