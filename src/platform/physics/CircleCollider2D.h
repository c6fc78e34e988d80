#pragma once
// CircleCollider2D: a circle of `radius` local units (0.5 by default) around
// the offset; the radius grows with the larger of the object's x and y scale.

#include "platform/physics/Collider2D.h"

namespace Ostrel::Platform {

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    CircleCollider2D(const CircleCollider2D&) = default;

    float radius() const { return radius_; }
    void setRadius(float radius) {
        radius_ = radius < 0.0f ? 0.0f : radius;
        shapeChanged();
    }

protected:
    Shape2D measureShape() const override;

private:
    float radius_ = 0.5f;
};

} // namespace Ostrel::Platform
