/*
 * Forwards static queries and settings to the current engine's PhysicsSystem. Single-result
 * queries run the same full search as their All versions and take the front of the sorted list, so
 * they cost no less.
 */
#include "platform/physics/Physics2D.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSystem.h"

namespace Ostrel::Platform {
namespace {
PhysicsSystem& physics() { return Engine::current().system<PhysicsSystem>(); }
} // namespace

Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    // The system sorts matches by draw order, so the front one is the topmost.
    auto all = physics().overlapPoint(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    return physics().overlapPoint(point, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
    auto all = physics().overlapShape(Shape2D::Circle(center, radius), layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
    return physics().overlapShape(Shape2D::Circle(center, radius), layerMask);
}

// The system normalises the direction, so its length does not stretch the ray, and it treats a
// negative or NaN distance as 0.
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    auto all = physics().raycast(origin, direction, distance, layerMask);
    return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return physics().raycast(origin, direction, distance, layerMask);
}

Vector2 Physics2D::gravity() { return physics().gravity; }
// Takes effect at the next fixed step, which passes gravity to each active body's integrate.
void Physics2D::setGravity(Vector2 g) { physics().gravity = g; }
bool Physics2D::queriesHitTriggers() { return physics().queriesHitTriggers; }
// Pointer presses pick their collider through the same filter, so switching this off also stops
// trigger colliders from being pressed.
void Physics2D::setQueriesHitTriggers(bool on) { physics().queriesHitTriggers = on; }

} // namespace Ostrel::Platform
