#pragma once
// Affine2D: a 2D affine map, from an element's own space to screen pixels
// (y up) on a layout pass: x' = a x + c y + tx, y' = b x + d y + ty.

#include "platform/core/Vector2.h"

#include <cmath>

namespace Ostrel::Platform {

struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    // Translate, then rotate (degrees, counter-clockwise, y up) and scale
    // about the origin: a Transform's local placement.
    static Affine2D TRS(Vector2 t, float degrees, Vector2 s) {
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }

    Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 applyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float determinant() const { return a * d - b * c; }
    // Identity when the map is singular (an element scaled to 0 hits nothing).
    bool invertible() const { return std::fabs(determinant()) > 1e-12f; }
    Affine2D inverse() const {
        const float det = determinant();
        if (std::fabs(det) <= 1e-12f) return {};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // This after `inner`: (this * inner)(p) = this(inner(p)).
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float scaleX() const { return std::sqrt(a * a + b * b); }
    float scaleY() const { return std::sqrt(c * c + d * d); }
    // Counter-clockwise degrees of the x axis.
    float rotationDegrees() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
    bool axisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f && a > 0 && d > 0; }
};

} // namespace Ostrel::Platform
