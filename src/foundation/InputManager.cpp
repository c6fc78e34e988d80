/*
 * Polls the pointer once per frame and turns it into press, drag and release events. Update runs
 * InputDown, InputSwipe and InputUp, from the mouse buttons when a board listens and otherwise
 * from a single touch. InputSwipe keeps the samples and the axis lock that InputUp reads and then
 * clears for the next gesture. MeasureSpeed runs last, so listeners of OnUpdate get a speed from
 * an earlier frame.
 */
#include "foundation/InputManager.h"

#include "events/BoardEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "shared/Constans.h"

#include <cmath>

namespace Ostrel::InputTouch {

using Enums::Direction;
using Enums::GameType;
using Enums::Movement;
using Platform::Input;
using Platform::TouchPhase;
using Platform::Vector2;
using Platform::Vector3;

namespace {
constexpr float sampleSeconds = 0.05f;
constexpr float v2SampleSeconds = 0.03f;
constexpr float tapThreshold = 0.1f;
} // namespace

void InputManager::OnEnable() { OnResetMovemementValue.attach(this, &InputManager::ResetMovemement); }

void InputManager::OnDisable() { OnResetMovemementValue.detach(this, &InputManager::ResetMovemement); }

void InputManager::ResetMovemement() { movement = Movement::None; }

void InputManager::Update() {
    // A second finger freezes the reader; the gesture stays taken.
    if (Input::touchCount() >= 2) return;

    OnUpdate.raise(directionType, speed, currentPos);

    bool releasedHere = false;
    // With nobody answering the game type, the mouse branch is skipped and the touch phases below
    // drive the gesture.
    if (Board::BoardEvents::OnGameType.hasHandlers()) {
        if (Board::BoardEvents::OnGameType.raise() == GameType::Play) return;
        if (Input::GetMouseButtonDown(0)) InputDown();
        if (Input::GetMouseButton(0)) InputSwipe();
        if (Input::GetMouseButtonUp(0)) {
            InputUp();
            // InputUp has just cleared isTouchProcessed, so without this flag a touch in phase
            // Ended would pass the next test and raise the release a second time in the same
            // frame.
            releasedHere = true;
        }
    }

    if (Input::touchCount() == 1 && !isTouchProcessed && !releasedHere) {
        switch (Input::GetTouch(0).phase) {
        case TouchPhase::Began: InputDown(); break;
        case TouchPhase::Moved: InputSwipe(); break;
        case TouchPhase::Ended: InputUp(); break;
        default: break;
        }
    }

    MeasureSpeed();
}

void InputManager::LateUpdate() { OnLateUpdate.raise(); }

void InputManager::MeasureSpeed() {
    Vector3 pointer = Input::mousePosition();
    // A paused game (time scale 0) has no frame time: keep the last speed.
    float frame = Platform::Time::deltaTime();
    // Moving 30 pixels in a 0.02 s frame gives 1500.
    if (frame > 0.0f) speed = (pointer - lastMousePosition).magnitude() / frame;
    lastMousePosition = pointer;
}

Vector2 InputManager::PointerWorld() const {
    Platform::Camera* camera = Platform::Camera::main();
    // Without a main camera the position is the zero vector, so callers need no check of their
    // own.
    if (!camera) return {};
    Vector3 screen = Input::mousePosition();
    screen.z = 0.0f;
    return camera->ScreenToWorldPoint(screen);
}

// A press on an interface image returns before any state changes. The axis is freed after the
// event, so its listeners still see the last gesture's directionType.
void InputManager::InputDown() {
    if (IsPointerOverUIImage()) return;
    isTouchProcessed = true;
    startPos = PointerWorld();
    isTap = false;
    OnMouseClickDown.raise();
    directionType = Direction::Free;
}

void InputManager::InputSwipe() {
    Vector2 w = PointerWorld();
    worldPosiiton = w;
    lastPos = w - currentPos;
    distance = w - startPos;

    SetTap(distance);

    float frame = Platform::Time::deltaTime();
    timer += frame;
    if (timer > sampleSeconds) {
        timer = 0.0f;
        currentPos = worldPosiiton;
    }
    v2Timer += frame;
    if (v2Timer > v2SampleSeconds) {
        v2Timer = 0.0f;
        currentV2 = worldPosiiton;
    }

    // Raised before the axis checks below, so listeners get the axis and movement decided on an
    // earlier frame.
    OnMouseClickOver.raise(startPos, worldPosiiton, directionType, movement);

    // The first axis past `range` locks; horizontal wins a tie.
    if (isHorizontal && std::fabs(distance.x) > range) {
        // On a frame that has just taken the 0.05 s sample the two positions are equal, neither
        // branch runs and the old movement stays. Example: press at x 1.0, sample 1.25, pointer
        // 1.3: distance 0.3 passes the range 0.2 and the movement is Right.
        if (worldPosiiton.x > currentPos.x) {
            directionType = Direction::Horizontal;
            // Stays false until InputUp, so the gesture can still turn from right to left but
            // can't change axis.
            isVertical = false;
            lastPos.x = std::fabs(lastPos.x);
            movement = Movement::Right;
        } else if (worldPosiiton.x < currentPos.x) {
            directionType = Direction::Horizontal;
            isVertical = false;
            lastPos.x = -std::fabs(lastPos.x);
            movement = Movement::Left;
        }
    }
    if (isVertical && std::fabs(distance.y) > range) {
        if (worldPosiiton.y < currentPos.y) {
            directionType = Direction::Vertical;
            isHorizontal = false;
            lastPos.y = -std::fabs(lastPos.y);
            movement = Movement::Down;
        } else if (worldPosiiton.y > currentPos.y) {
            directionType = Direction::Vertical;
            isHorizontal = false;
            lastPos.y = std::fabs(lastPos.y);
            movement = Movement::Top;
        }
    }
}

// Once either axis reaches 0.1, isConditionMet keeps isTap false until the release. Offset (0.05,
// 0.02) is a tap; after (0.12, 0), a return to (0.01, 0) is not.
void InputManager::SetTap(Vector2 offset) {
    if (std::fabs(offset.x) >= tapThreshold) {
        isTap = false;
        isConditionMet = true;
    } else if (!isConditionMet) {
        isTap = true;
    }
    if (std::fabs(offset.y) >= tapThreshold) {
        isTap = false;
        isConditionMet = true;
    } else if (!isConditionMet) {
        isTap = true;
    }
}

void InputManager::InputUp() {
    isTouchProcessed = false;
    // Must be copied before worldPosiiton is cleared below.
    endV2 = worldPosiiton;
    startPos = {};
    isVertical = isHorizontal = true;
    worldPosiiton = {};

    float vel = 1.0f;
    // Under 0.00001 units from the last 0.03 s sample counts as resting: the release then reports
    // velocity 0 and no last movement.
    if ((endV2 - currentV2).sqrMagnitude() < 1e-10f) {
        vel = 0.0f;
        lastPos = {};
    }
    OnMouseClickUp.raise(lastPos, directionType, vel, isTap);

    // Cleared after the event, which still needs lastPos.
    currentPos = lastPos = distance = {};
    v2Timer = 0.0f;
    isConditionMet = false;
    Input::ResetInputAxes();
}

bool InputManager::IsPointerOverUIImage() const {
    Vector3 pointer = Input::mousePosition();
    for (const Platform::RaycastResult& hit : Platform::EventSystem::RaycastAll(Vector2(pointer))) {
        // The loop goes on past the tutorial finger, so an image lying under it still blocks the
        // press.
        if (!hit.gameObject) continue;
        if (hit.gameObject->GetComponent<Platform::Image>() && !hit.gameObject->CompareTag(Constans::TutorialFinger))
            return true;
    }
    return false;
}

} // namespace Ostrel::InputTouch
