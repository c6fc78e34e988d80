/*
 * Measures the world circle; radius 0.5 under scale (2, -3) gives 1.5, since the larger magnitude
 * counts.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::Platform {

Shape2D CircleCollider2D::measureShape() const {
    Vector3 s = transform()->lossyScale();
    return Shape2D::Circle(worldCenter(), radius_ * std::max(std::fabs(s.x), std::fabs(s.y)));
}

} // namespace Ostrel::Platform
