#pragma once
// InputManager: turns the pointer into the slide gestures the board plays
// with: a press, drag reports with the axis the gesture has locked to, and a
// release that reports the last movement, the axis, whether the finger was
// still moving and whether the whole gesture was a tap. It knows nothing of
// pieces; the board and the pieces listen to its events.
//
// Positions are world positions from the main camera (depth 0), except
// `speed`, which is in screen pixels per second. A second finger freezes the
// reader; while the board answers Play it only raises OnUpdate.

#include "events/InputManagerEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "shared/Enums.h"

namespace Ostrel::InputTouch {

class InputManager : public Platform::Component, public InputManagerEvents {
public:
    // ---- Fields -------------------------------------------------------------
    Enums::Direction directionType = Enums::Direction::Horizontal;
    Enums::MoveType moveType = Enums::MoveType::Swipe; // not used by the game
    // Survives releases; only the board's end of turn clears it.
    Enums::Movement movement = Enums::Movement::None;
    float speed = 0.0f;
    Platform::Vector2 startPos;
    Platform::Vector2 distance;
    // Sampled every 0.05 s during a drag; (0, 0) between gestures.
    Platform::Vector2 currentPos;
    // Movement since the last 0.05 s sample.
    Platform::Vector2 lastPos;
    Platform::Vector2 worldPosiiton;
    // Carries over between gestures.
    float timer = 0.0f;
    float v2Timer = 0.0f;
    // Drag distance along one axis that locks it (scene value).
    float range = 0.2f;
    bool isVertical = true;
    bool isHorizontal = true;
    bool isTap = false;
    // Sampled every 0.03 s during a drag; kept across gestures.
    Platform::Vector2 currentV2;
    Platform::Vector2 endV2;
    Platform::Vector3 lastMousePosition;
    bool isTouchProcessed = false;
    bool isConditionMet = false;

    // ---- Gesture steps --------------------------------------------------------
    void InputDown();
    void InputSwipe();
    void InputUp();
    // Tap latch on the offset from the press point.
    void SetTap(Platform::Vector2 offset);
    // True over an interface image other than the tutorial's finger picture.
    bool IsPointerOverUIImage() const;
    void ResetMovemement();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    // The pointer on the world plane through the main camera.
    Platform::Vector2 PointerWorld() const;
    void MeasureSpeed();
};

} // namespace Ostrel::InputTouch
