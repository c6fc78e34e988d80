#pragma once
// Collider2D: the shape of an object for point and ray queries, triggers and
// presses. CircleCollider2D and BoxCollider2D are the shapes.
//
// The shape follows the object's transform as it is at the moment of a
// query or a physics step (position, z rotation, lossy scale), shifted by
// `offset` in the object's local units. It takes part while it is enabled
// and its object is active; its layer is its object's layer. A trigger
// collider reports contacts (TriggerListener) and nothing ever pushes
// anything: there is no collision response.

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/physics/Shape2D.h"

namespace Ostrel::Platform {

class Rigidbody2D;

class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D&) = default;

    // ---- Fields -------------------------------------------------------------
    Vector2 offset() const { return offset_; }
    void setOffset(Vector2 offset) { offset_ = offset; }
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on) { isTrigger_ = on; }
    int layer() const;

    // ---- Queries ------------------------------------------------------------------
    // The body on this object or its nearest parent with one; null without.
    Rigidbody2D* attachedRigidbody() const;
    virtual Shape2D worldShape() const = 0;
    bool OverlapPoint(Vector2 worldPoint) const { return worldShape().contains(worldPoint); }
    bool IsTouching(const Collider2D& other) const { return worldShape().overlaps(other.worldShape()); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    Vector2 worldCenter() const;

private:
    Vector2 offset_{};
    bool isTrigger_ = false;
};

} // namespace Ostrel::Platform
