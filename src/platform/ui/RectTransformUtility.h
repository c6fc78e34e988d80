#pragma once
// RectTransformUtility: conversions between screen points, interface
// elements and the world seen through a camera.
//
// Screen points are pixels with the origin at the bottom-left. Canvases are
// in screen space, so an element's world position (Transform::position)
// is already its screen point; the camera is only needed to reach the
// world of the board (an effect that flies from a board cell to a counter,
// a tutorial hand placed over a button).

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <optional>

namespace Ostrel::Platform {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // Inside the element's rectangle as it lies on screen (turned and scaled).
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen);
    // The screen point in the element's own space (origin at its pivot).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen, Vector2& local);
    // A world point on screen through the camera; without a camera the
    // point is taken to be a screen point already.
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
    // The world point at depth z = 0 under a screen point; none without a camera.
    static std::optional<Vector3> ScreenToWorldPoint(const Camera* camera, Vector2 screen);
    // The world point (z = 0) under the element's pivot: where a board effect
    // must fly to reach it. None without a camera.
    static std::optional<Vector3> CanvasToWorldPoint(const RectTransform* rect, const Camera* camera);
    // Where a world point shows in `parent`'s own space: the anchored
    // position for a child anchored at the parent's pivot.
    static std::optional<Vector2> WorldToLocalPoint(const RectTransform* parent, const Camera* camera, Vector3 world);
};

} // namespace Ostrel::Platform
