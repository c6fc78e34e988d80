#pragma once
// PointerEventData: what a pointer handler learns about the pointer: where
// it is and was pressed, what it pressed, what it drags, and the hit under
// it. Positions are screen pixels, origin bottom-left.

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/ui/RaycastResult.h"

#include <vector>

namespace Ostrel::Platform {

struct PointerEventData {
    // -1: the primary pointer (mouse button 0, or the first finger).
    int pointerId = -1;
    int button = 0;
    Vector2 position;
    // Movement since the previous frame.
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    int clickCount = 0;
    double clickTime = 0.0;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    // The object the pointer is over that takes enter/exit, and every
    // object from it up that has been told it was entered.
    Ref<GameObject> pointerEnter;
    std::vector<Ref<GameObject>> hovered;
    // The object that took the press (its down handler, or its click handler).
    Ref<GameObject> pointerPress;
    // The object under the pointer when it was pressed.
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerClick;
    Ref<GameObject> pointerDrag;

    bool eligibleForClick = false;
    bool dragging = false;
    // A handler may turn the threshold off in OnInitializePotentialDrag
    // (a slider follows the pointer at once).
    bool useDragThreshold = true;
    bool used = false;

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

} // namespace Ostrel::Platform
