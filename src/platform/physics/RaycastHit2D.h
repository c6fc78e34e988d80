#pragma once
// RaycastHit2D: what a ray or point query found. Tests false when it found
// nothing (collider null).

#include "platform/core/Vector2.h"

namespace Ostrel::Platform {

class Collider2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point{};     // where the ray entered (the origin when it started inside)
    Vector2 normal{};    // outward at the point; against the ray when it started inside
    float distance = 0.0f; // from the origin, world units
    float fraction = 0.0f; // distance / the query's distance (0 for an endless ray)

    Transform* transform() const;
    explicit operator bool() const { return collider != nullptr; }
};

} // namespace Ostrel::Platform
