#pragma once
// Rigidbody2D: moves its object by a velocity at every fixed step.
//
// At each fixed step (after FixedUpdate, before the trigger pass) an enabled
// body on an active object integrates, semi-implicitly:
//   Dynamic    v += (gravity * gravityScale + F / mass) * dt, then
//              v *= 1 / (1 + drag * dt); position += v * dt
//   Kinematic  position += v * dt (forces, impulses and gravity ignored)
//   Static     does not move
// and the angular velocity (degrees per second) turns its z angle the same
// way (angularDrag damping it). F is the sum of the Force-mode AddForce
// calls since the last step, then cleared; an Impulse changes the velocity
// at once by impulse / mass. Setting the velocity to zero stops the body.
// The position written is the transform's world position, so code and
// tweens that move the transform between steps are kept.
// Defaults: Dynamic, mass 1, drag 0, angularDrag 0.05, gravityScale 0: the
// game moves its bodies by velocity and impulses and has nothing fall, so
// gravity is off unless a body asks for it (Physics2D::gravity is
// (0, -9.81)). Nothing collides: colliders only report triggers.

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

namespace Ostrel::Platform {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D&) = default;

    // ---- Fields -------------------------------------------------------------
    RigidbodyType2D bodyType() const { return bodyType_; }
    void setBodyType(RigidbodyType2D type) { bodyType_ = type; }
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void setIsKinematic(bool on) { bodyType_ = on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic; }
    // World units per second.
    Vector2 velocity() const { return velocity_; }
    void setVelocity(Vector2 v) { velocity_ = v; }
    // Degrees per second about z.
    float angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(float degreesPerSecond) { angularVelocity_ = degreesPerSecond; }
    float mass() const { return mass_; }
    // At least 0.0001.
    void setMass(float mass) { mass_ = mass < 0.0001f ? 0.0001f : mass; }
    float drag() const { return drag_; }
    void setDrag(float drag) { drag_ = drag < 0.0f ? 0.0f : drag; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag) { angularDrag_ = drag < 0.0f ? 0.0f : drag; }
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale) { gravityScale_ = scale; }
    // Off: the body neither moves nor is moved.
    bool simulated() const { return simulated_; }
    void setSimulated(bool on) { simulated_ = on; }

    // ---- Operations -----------------------------------------------------------
    Vector2 position() const;
    // Dynamic bodies only.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    // Moves to `position` at the next fixed step (instead of its velocity's move).
    void MovePosition(Vector2 position);

    // One fixed step of `dt` seconds (PhysicsSystem).
    void integrate(float dt, Vector2 gravity);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    Vector2 velocity_{};
    float angularVelocity_ = 0.0f;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 0.0f;
    bool simulated_ = true;
    Vector2 force_{};
    bool hasMoveTarget_ = false;
    Vector2 moveTarget_{};
};

} // namespace Ostrel::Platform
