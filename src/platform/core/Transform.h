#pragma once
// Transform: where an object is, and the tree of objects.
//
// Local values are relative to the parent; world values compose the parents'
// position, rotation and scale (lossy scale ignores rotation, as 2D needs).
// Euler angles are kept as they were set (a full turn stays 360), and the
// rotation is derived from them. Children are ordered; the sibling order of
// root objects is their order in their scene.
//
// World position, rotation and scale are kept once computed, with a dirty
// mark: any change of a transform's local values or parent marks it and
// every transform below it, so a query recomputes only what moved (with the
// same arithmetic, so the values are the same to the bit). A marked
// transform's descendants are always marked too, which lets marking stop at
// the first transform already marked. Setting a value a transform already
// holds (to the bit) changes nothing and marks nothing, so code that places
// an object where it stands every frame leaves the screen still. Each recomputation takes a new stamp
// (unique across all transforms), so a value derived from the world values
// can be kept until the stamp it was made under changes.

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {

class Transform : public Component {
public:
    Transform() = default;
    // A copy takes the local values only; the copier rebuilds the tree.
    Transform(const Transform& other);

    // ---- Position, rotation, scale ----------------------------------------
    Vector3 position() const;
    void setPosition(Vector3 world);
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 local);

    Quaternion rotation() const;
    void setRotation(Quaternion world);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion local);
    Vector3 eulerAngles() const;
    void setEulerAngles(Vector3 degrees);
    Vector3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vector3 degrees);

    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 scale);
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    void Translate(Vector3 worldDelta) { setPosition(position() + worldDelta); }
    // Adds Euler degrees to the local angles.
    void Rotate(Vector3 degrees) { setLocalEulerAngles(localEuler_ + degrees); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    // Changes whenever the world values were recomputed; never 0.
    std::uint64_t worldStamp() const {
        refresh();
        return worldStamp_;
    }

    // ---- Hierarchy ---------------------------------------------------------
    Transform* parent() const { return parent_; }
    // Keeps the world position (and rotation and scale) unless told otherwise.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    // Null when the index is out of range.
    Transform* GetChild(int index) const;
    // The first direct child with that name; "a/b" walks down.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

private:
    friend class Engine;
    friend class GameObject;

    Vector3 localPosition_{};
    Vector3 localEuler_{};
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // The world values, valid while dirty_ is false.
    void markDirty();
    void refresh() const;
    mutable bool dirty_ = true;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_ = Quaternion::identity();
    mutable Vector3 worldScale_ = Vector3::one();
    mutable std::uint64_t worldStamp_ = 0;
};

} // namespace Ostrel::Platform
