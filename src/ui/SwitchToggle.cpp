/*
 * Records the scene's off look in Awake, then lets the toggle's value event drive OnSwitch, which
 * starts one Animate run for each part that is set. Awake has to read the off look before it calls
 * OnSwitch, because OnSwitch takes its targets from it. OnDestroy takes the listener off the
 * toggle again.
 */
#include "ui/SwitchToggle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <tuple>

namespace Ostrel::Settings {
using namespace Platform;

void SwitchToggle::Awake() {
    if (uiHandleRectTransform) handlePosition = uiHandleRectTransform->anchoredPosition();
    if (backgroundImage) backgroundDefaultColor = backgroundImage->color();
    if (handleImage) handleDefaultColor = handleImage->color();
    toggle = gameObject()->GetComponent<Toggle>();
    if (!toggle) return;
    toggle->onValueChanged.AddListener(this, &SwitchToggle::OnSwitch);
    // The recorded look is the off look, so a toggle that starts on has to be moved to its on look
    // here.
    if (toggle->isOn()) OnSwitch(true);
}

void SwitchToggle::OnDestroy() {
    if (toggle) toggle->onValueChanged.RemoveListener(this, &SwitchToggle::OnSwitch);
}

void SwitchToggle::OnSwitch(bool on) {
    if (RectTransform* handle = uiHandleRectTransform.get()) {
        const Vector2 from = handle->anchoredPosition();
        // The on place is the off place mirrored through the anchor: off at (-30, 0) gives on at
        // (30, 0).
        const Vector2 to = on ? Vector2{-handlePosition.x, -handlePosition.y} : handlePosition;
        Ref<RectTransform> target(handle);
        StartCoroutine(Animate(kHandleSlide, [target, from, to](float t) {
            if (target) target->setAnchoredPosition(Vector2::LerpUnclamped(from, to, t));
        }));
    }
    for (auto [image, active, standing, duration] :
         {std::tuple{backgroundImage.get(), backgroundActiveColor, backgroundDefaultColor, kBackgroundFade},
          std::tuple{handleImage.get(), handleActiveColor, handleDefaultColor, kHandleFade}}) {
        if (!image) continue;
        const Color from = image->color();
        const Color to = on ? active : standing;
        Ref<Image> target(image);
        StartCoroutine(Animate(duration, [target, from, to](float t) {
            if (target) target->setColor(Color::LerpUnclamped(from, to, t));
        }));
    }
}

Routine SwitchToggle::Animate(float duration, std::function<void(float)> apply) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        // With frames of 0.15 s a 0.4 s run passes 0, 0.375 and 0.75; elapsed is then 0.45, the
        // loop ends and the last call passes 1.
        apply(std::clamp(elapsed / duration, 0.0f, 1.0f));
        elapsed += Time::deltaTime();
        co_await NextFrame{};
    }
    apply(1.0f);
}

} // namespace Ostrel::Settings
