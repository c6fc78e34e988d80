/*
 * Collects forces, impulses and a move target between fixed steps, and turns them into a new
 * transform position and angle in integrate. Enabling and disabling the component adds it to and
 * takes it from the running engine's PhysicsSystem.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsSystem.h"

namespace Ostrel::Platform {

Vector2 Rigidbody2D::position() const { return transform()->position(); }

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (bodyType_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) velocity_ += force / mass_;
    else force_ += force;
}

void Rigidbody2D::MovePosition(Vector2 position) {
    hasMoveTarget_ = true;
    moveTarget_ = position;
}

void Rigidbody2D::integrate(float dt, Vector2 gravity) {
    // Pending input is dropped here too, so nothing queued while the body rested acts once it can
    // move again.
    if (!simulated_ || bodyType_ == RigidbodyType2D::Static) {
        force_ = {};
        hasMoveTarget_ = false;
        return;
    }
    if (bodyType_ == RigidbodyType2D::Dynamic) {
        velocity_ += (gravity * gravityScale_ + force_ / mass_) * dt;
        // The divisor is at least 1, so damping never reverses the velocity: drag 1 and dt 0.02
        // give a factor of about 0.98.
        velocity_ *= 1.0f / (1.0f + drag_ * dt);
        angularVelocity_ *= 1.0f / (1.0f + angularDrag_ * dt);
    }
    force_ = {};
    Transform* t = transform();
    Vector3 p = t->position();
    // The target is used once and z is kept.
    if (hasMoveTarget_) {
        hasMoveTarget_ = false;
        t->setPosition({moveTarget_.x, moveTarget_.y, p.z});
    } else if (velocity_.x != 0.0f || velocity_.y != 0.0f) {
        t->setPosition({p.x + velocity_.x * dt, p.y + velocity_.y * dt, p.z});
    }
    if (angularVelocity_ != 0.0f) t->Rotate({0.0f, 0.0f, angularVelocity_ * dt});
}

void Rigidbody2D::OnEnable() { Engine::current().system<PhysicsSystem>().bodyEnabled(this); }

void Rigidbody2D::OnDisable() { Engine::current().system<PhysicsSystem>().bodyDisabled(this); }

} // namespace Ostrel::Platform
