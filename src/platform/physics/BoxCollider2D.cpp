/*
 * Turns the local box into a world-space Shape2D: centre from the collider's offset, half extents
 * from size and scale, axes from the transform.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/core/GameObject.h"

#include <cmath>

namespace Ostrel::Platform {

Shape2D BoxCollider2D::measureShape() const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    Shape2D shape;
    shape.kind = Shape2D::Kind::Box;
    shape.center = worldCenter();
    // A mirroring scale must not give a negative extent: size 2 at scale -3 gives 3.
    shape.half = {std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f};
    Vector2 right = Vector2(t->right()).normalized();
    Vector2 up = Vector2(t->up()).normalized();
    if (right.sqrMagnitude() > 0.0f) shape.axisX = right;
    if (up.sqrMagnitude() > 0.0f) shape.axisY = up;
    return shape;
}

} // namespace Ostrel::Platform
