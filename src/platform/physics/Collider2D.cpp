#include "platform/physics/Collider2D.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace Ostrel::Platform {

int Collider2D::layer() const { return gameObject() ? gameObject()->layer() : 0; }

Rigidbody2D* Collider2D::attachedRigidbody() const { return GetComponentInParent<Rigidbody2D>(); }

Vector2 Collider2D::worldCenter() const { return transform()->TransformPoint(Vector3(offset_)); }

void Collider2D::OnEnable() { Engine::current().system<PhysicsSystem>().colliderEnabled(this); }

void Collider2D::OnDisable() { Engine::current().system<PhysicsSystem>().colliderDisabled(this); }

} // namespace Ostrel::Platform
