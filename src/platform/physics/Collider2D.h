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
//
// The world shape is kept with its bounds until the transform's world
// values (its stamp) or the collider's own fields change, so a step over
// hundreds of resting colliders measures only the ones that moved.

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/physics/Shape2D.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Ostrel::Platform {

class Rigidbody2D;

class Collider2D : public Component {
public:
    Collider2D() = default;
    // A copy measures its shape afresh, on its own transform.
    Collider2D(const Collider2D& other) : Component(other), offset_(other.offset_), isTrigger_(other.isTrigger_) {}

    // ---- Fields -------------------------------------------------------------
    Vector2 offset() const { return offset_; }
    void setOffset(Vector2 offset) {
        offset_ = offset;
        shapeChanged();
    }
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on) { isTrigger_ = on; }
    int layer() const;

    // ---- Queries ------------------------------------------------------------------
    // The body on this object or its nearest parent with one; null without.
    Rigidbody2D* attachedRigidbody() const;
    const Shape2D& worldShape() const;
    // The world shape's bounds (Shape2D::bounds), kept with it.
    void worldBounds(Vector2& min, Vector2& max) const;
    // The transform stamp the kept shape was measured under (0: not yet).
    std::uint64_t shapeStamp() const { return shapeStamp_; }
    bool OverlapPoint(Vector2 worldPoint) const { return worldShape().contains(worldPoint); }
    bool IsTouching(const Collider2D& other) const { return worldShape().overlaps(other.worldShape()); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    Vector2 worldCenter() const;
    // The shape on the transform as it is now.
    virtual Shape2D measureShape() const = 0;
    // A field of the shape changed: the next query measures it again.
    void shapeChanged() { shapeStamp_ = 0; }

private:
    Vector2 offset_{};
    bool isTrigger_ = false;
    void keepShape() const;
    mutable Shape2D shape_;
    mutable Vector2 boundsMin_{}, boundsMax_{};
    mutable std::uint64_t shapeStamp_ = 0;
    mutable std::uint64_t measures_ = 0; // how often the shape was measured

    // The physics system's bookkeeping: whether it holds the collider, where
    // its broad-phase entry and its place in the list are, the keys of the
    // contacts it is in (in no order), and whether it changed since the last
    // step.
    friend class PhysicsSystem;
    bool registered_ = false;
    std::size_t sweepIndex_ = 0;
    std::size_t colliderIndex_ = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> contactKeys_;
    bool sweepChanged_ = true;
};

} // namespace Ostrel::Platform
