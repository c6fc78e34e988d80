/*
 * Answers point, overlap, ray and bounds questions for circles and turned boxes. Circles are
 * solved by distances, while box tests project onto the box's unit axes, where it becomes an
 * upright rectangle about the origin. The overlap and containment tests share one slop, and
 * raycast asks contains first, so the code after that check deals only with origins outside the
 * shape.
 */
#include "platform/physics/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ostrel::Platform {
namespace {

Vector2 toLocal(const Shape2D& box, Vector2 world) {
    Vector2 d = world - box.center;
    return {Vector2::Dot(d, box.axisX), Vector2::Dot(d, box.axisY)};
}

// Clamping the centre to the half extents gives the box point nearest to it; a centre inside the
// box is its own nearest point, at distance zero. With half extents (1, 1), radius 1 and a local
// centre (2, 0), the nearest point is (1, 0) and the distance 1, which touches.
bool circleBox(const Shape2D& circle, const Shape2D& box) {
    Vector2 local = toLocal(box, circle.center);
    Vector2 closest{std::clamp(local.x, -box.half.x, box.half.x), std::clamp(local.y, -box.half.y, box.half.y)};
    float reach = circle.radius() + Shape2D::contactSlop;
    return (local - closest).sqrMagnitude() <= reach * reach;
}

// Half the length of the box's shadow on a unit axis. A box of half extents (1, 1) turned 45
// degrees reaches about 0.707 + 0.707 = 1.414 along x.
float projectedRadius(const Shape2D& box, Vector2 axis) {
    return box.half.x * std::fabs(Vector2::Dot(box.axisX, axis)) + box.half.y * std::fabs(Vector2::Dot(box.axisY, axis));
}

bool boxBox(const Shape2D& a, const Shape2D& b) {
    const Vector2 d = b.center - a.center;
    // Two convex boxes are apart only if one of their face normals separates them, and opposite
    // faces share an axis, so four axes are enough. Unit tiles with centres 1 apart have a gap of
    // 1 - 0.5 - 0.5 = 0 and count as touching.
    for (Vector2 axis : {a.axisX, a.axisY, b.axisX, b.axisY}) {
        float gap = std::fabs(Vector2::Dot(d, axis)) - projectedRadius(a, axis) - projectedRadius(b, axis);
        if (gap > Shape2D::contactSlop) return false;
    }
    return true;
}

} // namespace

Shape2D Shape2D::Circle(Vector2 center, float radius) {
    Shape2D s;
    s.kind = Kind::Circle;
    s.center = center;
    // Both components hold the radius, so bounds can use half directly as the extent.
    s.half = {std::fabs(radius), std::fabs(radius)};
    return s;
}

Shape2D Shape2D::Box(Vector2 center, Vector2 halfExtents, float rotationDegrees) {
    Shape2D s;
    s.kind = Kind::Box;
    s.center = center;
    s.half = {std::fabs(halfExtents.x), std::fabs(halfExtents.y)};
    float r = rotationDegrees * 3.14159265358979f / 180.0f;
    s.axisX = {std::cos(r), std::sin(r)};
    s.axisY = {-std::sin(r), std::cos(r)};
    return s;
}

bool Shape2D::contains(Vector2 p) const {
    if (kind == Kind::Circle) {
        float reach = radius() + contactSlop;
        return (p - center).sqrMagnitude() <= reach * reach;
    }
    Vector2 local = toLocal(*this, p);
    return std::fabs(local.x) <= half.x + contactSlop && std::fabs(local.y) <= half.y + contactSlop;
}

bool Shape2D::overlaps(const Shape2D& o) const {
    if (kind == Kind::Circle && o.kind == Kind::Circle) {
        float reach = radius() + o.radius() + contactSlop;
        return (o.center - center).sqrMagnitude() <= reach * reach;
    }
    if (kind == Kind::Circle) return circleBox(*this, o);
    if (o.kind == Kind::Circle) return circleBox(o, *this);
    return boxBox(*this, o);
}

bool Shape2D::raycast(Vector2 origin, Vector2 dir, float maxDistance, float& distance, Vector2& normal) const {
    if (contains(origin)) {
        distance = 0.0f;
        normal = -dir;
        return true;
    }
    if (kind == Kind::Circle) {
        Vector2 m = origin - center;
        // With a unit direction the hit distances solve t * t + 2bt + c = 0. From (-3, 0) along
        // (1, 0) to a unit circle at the origin, b = -3, c = 8 and disc = 1, so the entry is at 3
        // - 1 = 2.
        float b = Vector2::Dot(m, dir);
        float c = m.sqrMagnitude() - radius() * radius();
        float disc = b * b - c;
        // The origin is outside, so a positive b means the ray is heading away.
        if (b > 0.0f || disc < 0.0f) return false;
        float t = -b - std::sqrt(disc);
        if (t < 0.0f) t = 0.0f;
        if (t > maxDistance) return false;
        distance = t;
        normal = (origin + dir * t - center).normalized();
        return true;
    }
    // Slabs in the box's own frame.
    const Vector2 o = toLocal(*this, origin);
    const Vector2 d{Vector2::Dot(dir, axisX), Vector2::Dot(dir, axisY)};
    // Starting at zero rejects boxes behind the origin, whose exit distance is negative.
    float enter = 0.0f;
    float exit = std::numeric_limits<float>::infinity();
    Vector2 enterNormal{};
    const float oo[2] = {o.x, o.y};
    const float dd[2] = {d.x, d.y};
    const float hh[2] = {half.x, half.y};
    const Vector2 axes[2] = {axisX, axisY};
    for (int i = 0; i < 2; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it either misses or is not
        // limited by them; this also avoids dividing by almost zero.
        if (std::fabs(dd[i]) < 1e-9f) {
            if (std::fabs(oo[i]) > hh[i]) return false;
            continue;
        }
        float t1 = (-hh[i] - oo[i]) / dd[i];
        float t2 = (hh[i] - oo[i]) / dd[i];
        float sign = -1.0f; // entering through the -half face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // The ray is inside only once it has entered both slabs, so the later entry gives the
        // distance and the normal. From local (-3, 0) along +x with half extents (1, 1), x is
        // entered at 2 and left at 4, and the normal is -axisX.
        if (t1 > enter) {
            enter = t1;
            enterNormal = axes[i] * sign;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    if (enter > maxDistance) return false;
    distance = enter;
    normal = enterNormal;
    return true;
}

void Shape2D::bounds(Vector2& min, Vector2& max) const {
    Vector2 extent;
    if (kind == Kind::Circle) {
        extent = half;
    } else {
        extent = {half.x * std::fabs(axisX.x) + half.y * std::fabs(axisY.x),
                  half.x * std::fabs(axisX.y) + half.y * std::fabs(axisY.y)};
    }
    extent += Vector2{contactSlop, contactSlop};
    min = center - extent;
    max = center + extent;
}

} // namespace Ostrel::Platform
