/*
 * Caches a collider's world shape and bounds, and registers the collider with the physics system
 * while it is enabled. Shape and bounds reads both pass through keepShape, which calls the
 * subclass's measureShape only when the transform's stamp differs from the stored one.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace Ostrel::Platform {

int Collider2D::layer() const { return gameObject() ? gameObject()->layer() : 0; }

Rigidbody2D* Collider2D::attachedRigidbody() const { return GetComponentInParent<Rigidbody2D>(); }

void Collider2D::keepShape() const {
    const std::uint64_t stamp = transform()->worldStamp();
    if (stamp == shapeStamp_) return;
    shape_ = measureShape();
    shape_.bounds(boundsMin_, boundsMax_);
    shapeStamp_ = stamp;
    // PhysicsSystem::findContacts compares this count with the one it last saw, so a move already
    // measured by a query still marks the collider as changed.
    ++measures_;
}

const Shape2D& Collider2D::worldShape() const {
    keepShape();
    return shape_;
}

void Collider2D::worldBounds(Vector2& min, Vector2& max) const {
    keepShape();
    min = boundsMin_;
    max = boundsMax_;
}

Vector2 Collider2D::worldCenter() const { return transform()->TransformPoint(Vector3(offset_)); }

void Collider2D::OnEnable() { Engine::current().system<PhysicsSystem>().colliderEnabled(this); }

void Collider2D::OnDisable() { Engine::current().system<PhysicsSystem>().colliderDisabled(this); }

} // namespace Ostrel::Platform
