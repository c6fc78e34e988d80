/*
 * Converts points between screen pixels, world space and an element's local space, holding no
 * state. ScreenPointToLocalPointInRectangle and the two camera calls do the work; the others chain
 * them, so WorldToLocalPoint goes from world to screen to local. Failure travels as false or an
 * empty optional, except in WorldToScreenPoint, which returns a point either way.
 */
#include "platform/ui/RectTransformUtility.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace Ostrel::Platform {

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen) {
    Vector2 local;
    // The conversion must come first: it rejects a null rect and fills local before Contains reads
    // it.
    return ScreenPointToLocalPointInRectangle(rect, screen, local) && rect->rect().Contains(local);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                               Vector2& local) {
    if (!rect) return false;
    const Vector3 scale = rect->transform()->lossyScale();
    // A zero scale flattens the element, so no inverse transform exists for its points.
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    local = rect->InverseTransformPoint(Vector3(screen.x, screen.y, 0.0f));
    return true;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera) return Vector2(world);
    return Vector2(camera->WorldToScreenPoint(world));
}

std::optional<Vector3> RectTransformUtility::ScreenToWorldPoint(const Camera* camera, Vector2 screen) {
    if (!camera) return std::nullopt;
    // The board lies in the z = 0 plane, this far in front of the camera.
    const float depth = -camera->transform()->position().z;
    // A camera at z = -10 gives depth 10; writing z = 0 afterwards removes any rounding left by
    // the projection.
    Vector3 world = camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, depth));
    world.z = 0.0f;
    return world;
}

std::optional<Vector3> RectTransformUtility::CanvasToWorldPoint(const RectTransform* rect, const Camera* camera) {
    if (!rect) return std::nullopt;
    return ScreenToWorldPoint(camera, Vector2(rect->position()));
}

std::optional<Vector2> RectTransformUtility::WorldToLocalPoint(const RectTransform* parent, const Camera* camera,
                                                               Vector3 world) {
    if (!parent || !camera) return std::nullopt;
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(parent, WorldToScreenPoint(camera, world), local)) return std::nullopt;
    return local;
}

} // namespace Ostrel::Platform
