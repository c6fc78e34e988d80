#pragma once
// SwitchToggle: the animated on/off switch of the settings page. It sits on
// the object of a Toggle and follows it: on, the handle slides to the other
// side and both parts take their active colours; off, they go back to what
// the scene gave them. Each part set in the scene is animated; a part left
// empty is skipped.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector2.h"

#include <functional>

namespace Ostrel::Platform {
class Image;
class RectTransform;
class Toggle;
} // namespace Ostrel::Platform

namespace Ostrel::Settings {

class SwitchToggle : public Platform::Component {
public:
    // ---- Set in the scene ------------------------------------------------------------
    Platform::Ref<Platform::RectTransform> uiHandleRectTransform; // the handle
    Platform::Ref<Platform::Image> backgroundImage;
    Platform::Ref<Platform::Image> handleImage;
    Platform::Color backgroundActiveColor = Platform::Color::white();
    Platform::Color handleActiveColor = Platform::Color::white();

    // ---- Recorded when the switch is created ---------------------------------------------
    Platform::Color backgroundDefaultColor = Platform::Color::white();
    Platform::Color handleDefaultColor = Platform::Color::white();
    Platform::Vector2 handlePosition{}; // the handle's off place; on is its mirror
    Platform::Ref<Platform::Toggle> toggle;

    // Seconds of game time.
    static constexpr float kHandleSlide = 0.4f;
    static constexpr float kBackgroundFade = 0.6f;
    static constexpr float kHandleFade = 0.4f;

    // Shows the state: each part moves from where it stands to its target.
    // Runs already going are not stopped; each ends on its own target.
    void OnSwitch(bool on);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // value(t) for t from 0 to 1 every frame over duration, then exactly 1.
    Platform::Routine Animate(float duration, std::function<void(float)> apply);
};

} // namespace Ostrel::Settings
