#pragma once
// Shape2D: a collider's shape in world space (a circle, or a box turned by
// its transform) and the geometry the queries need.
//
// Touching counts as overlapping and a point on the outline is inside, to
// within `contactSlop` world units, so neighbouring tiles whose colliders
// share an edge find each other.

#include "platform/core/Vector2.h"

namespace Ostrel::Platform {

struct Shape2D {
    enum class Kind { Circle, Box };
    static constexpr float contactSlop = 1e-4f;

    Kind kind = Kind::Box;
    Vector2 center{};
    Vector2 axisX{1.0f, 0.0f}; // unit; the box's local x in the world
    Vector2 axisY{0.0f, 1.0f};
    Vector2 half{0.5f, 0.5f};  // box half extents; a circle's radius is half.x

    static Shape2D Circle(Vector2 center, float radius);
    static Shape2D Box(Vector2 center, Vector2 halfExtents, float rotationDegrees = 0.0f);

    float radius() const { return half.x; }
    bool contains(Vector2 point) const;
    bool overlaps(const Shape2D& other) const;
    // A ray of unit `direction`: the distance to where it enters (0 when it
    // starts inside) and the outward normal there (-direction when inside).
    bool raycast(Vector2 origin, Vector2 direction, float maxDistance, float& distance, Vector2& normal) const;
    void bounds(Vector2& min, Vector2& max) const;
};

} // namespace Ostrel::Platform
