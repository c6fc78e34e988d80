#pragma once
// Physics2D: point, circle and ray queries against the 2D colliders.
//
// A query sees the colliders that are enabled on active objects, whose
// object's layer is in `layerMask`, triggers included unless
// queriesHitTriggers is off. It reads every collider where its transform is
// at the moment of the query.
// When several colliders answer, the topmost comes first: the one drawn on
// top, by the SpriteRenderer on the collider's object or else its nearest
// parent with one (sorting layer index, then sorting order, then the newer
// renderer); a collider without any renderer counts as layer 0, order 0,
// with its own creation for the last step; between colliders under one
// renderer, the newer collider. So the answer never depends on the order
// things were enabled in.
// A ray with a zero direction (Raycast(point, Vector2::zero())) is a point
// query: the topmost collider containing the point, at distance 0. Other
// rays answer the nearest entry within `distance` (a collider the ray starts
// in is met at distance 0), ties going to the topmost.

#include "platform/core/Vector2.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit2D.h"

#include <limits>
#include <vector>

namespace Ostrel::Platform {

class Collider2D;

class Physics2D {
public:
    static constexpr int AllLayers = LayerMask::everything;
    static constexpr int DefaultRaycastLayers = LayerMask::everything;
    static constexpr float infinity = std::numeric_limits<float>::infinity();

    // ---- Point and area ----------------------------------------------------------
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
    // Topmost first.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     int layerMask = DefaultRaycastLayers);

    // ---- Rays ----------------------------------------------------------------------
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = infinity,
                                int layerMask = DefaultRaycastLayers);
    // Nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = infinity,
                                                int layerMask = DefaultRaycastLayers);

    // ---- Settings --------------------------------------------------------------------
    // (0, -9.81) unless set; bodies have gravityScale 0 unless given one.
    static Vector2 gravity();
    static void setGravity(Vector2 gravity);
    // On by default.
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool on);
};

} // namespace Ostrel::Platform
