#pragma once
// BoxCollider2D: a box of `size` local units (1 x 1 by default) centred on
// the offset, scaled by the object's scale and turned with its z rotation.

#include "platform/physics/Collider2D.h"

namespace Ostrel::Platform {

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D&) = default;

    Vector2 size() const { return size_; }
    void setSize(Vector2 size) {
        size_ = size;
        shapeChanged();
    }

protected:
    Shape2D measureShape() const override;

private:
    Vector2 size_{1.0f, 1.0f};
};

} // namespace Ostrel::Platform
