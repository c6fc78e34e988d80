/*
 * Keeps a control's colour in step with its pointer and interactable state. The handlers and
 * setters change a flag or setting, then call applyState, which picks a colour through
 * currentState and cross-fades the target graphic to it. Pointer events fade over fadeDuration;
 * enabling the control or changing its colours or graphic applies at once.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"

namespace Ostrel::Platform {

// The pointer flags are left out, so a copy does not inherit its source's press or hover.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      PointerDownHandler(other),
      PointerUpHandler(other),
      PointerEnterHandler(other),
      PointerExitHandler(other),
      interactable_(other.interactable_),
      colors_(other.colors_),
      targetGraphic_(other.targetGraphic_) {}

void Selectable::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    // A press is dropped but hover is kept, so switching back on under the pointer shows
    // Highlighted, not Pressed.
    if (!on) pointerDown_ = false;
    applyState(false);
}

void Selectable::setColors(const ColorBlock& colors) {
    colors_ = colors;
    applyState(true);
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::setTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    applyState(true);
}

bool Selectable::IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

Selectable::State Selectable::currentState() const {
    // The order sets priority: a disabled control that is hovered still reads as Disabled.
    if (!interactable_) return State::Disabled;
    if (pointerDown_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::applyState(bool instant) {
    Graphic* graphic = targetGraphic();
    if (!graphic) return;
    Color c = colors_.normalColor;
    switch (currentState()) {
    case State::Normal: c = colors_.normalColor; break;
    case State::Highlighted: c = colors_.highlightedColor; break;
    case State::Pressed: c = colors_.pressedColor; break;
    case State::Disabled: c = colors_.disabledColor; break;
    }
    const float m = colors_.colorMultiplier;
    // Alpha is scaled too, so a multiplier of 2 turns 0.5 into 1.0.
    c = {c.r * m, c.g * m, c.b * m, c.a * m};
    graphic->CrossFadeColor(c, instant ? 0.0f : colors_.fadeDuration);
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    pointerDown_ = true;
    applyState(false);
}

void Selectable::OnPointerUp(PointerEventData& data) {
    // Not gated by IsInteractable, so a release clears the press even if the control can no longer
    // be used.
    if (data.button != 0) return;
    pointerDown_ = false;
    applyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    applyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    applyState(false);
}

void Selectable::OnEnable() { applyState(true); }

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    if (Graphic* graphic = targetGraphic()) graphic->CrossFadeColor(Color::white(), 0.0f);
}

} // namespace Ostrel::Platform
