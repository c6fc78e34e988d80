/*
 * Turns a progress value into positions or offsets for punches, shakes, jumps and paths, keeping
 * no state between calls. Shakes and paths work in two steps: ShakePoints or PathLengths prepares
 * data once, and ShakeOffset or PathPoint samples it at a given u. Only ShakePoints draws random
 * numbers, so sampling the same points at the same u repeats the same offset. Guards written as
 * !(x > 0) also catch NaN.
 */
#include "platform/tween/TweenShapes.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::Platform {
namespace {
constexpr float kPi = 3.14159265358979f;

// Rounds to the nearest count: 10 per second over 0.25 s is 2.5, which becomes 3. The floor
// `least` keeps the callers' divisors above zero.
int countOf(int vibrato, float duration, int least) {
    long n = std::lround(static_cast<double>(vibrato) * duration);
    return static_cast<int>(std::max<long>(least, n));
}
} // namespace

Vector3 TweenShapes::PunchOffset(Vector3 punch, float u, float duration, int vibrato, float elasticity) {
    if (!(u > 0.0f) || u >= 1.0f) return Vector3::zero();
    const int n = countOf(vibrato, duration, 1);
    const int halves = 2 * n;
    // With n = 3 there are 6 half-swings; u = 0.4 gives k = 2 and amplitude 1 - 2/6. The min
    // guards against u * halves rounding up to 6. Amplitude changes only where the sine crosses
    // zero, so the curve has no jumps.
    const int k = std::min(halves - 1, static_cast<int>(std::floor(u * halves)));
    const float amplitude = 1.0f - static_cast<float>(k) / static_cast<float>(halves);
    float swing = std::sin(2.0f * kPi * static_cast<float>(n) * u);
    if (k % 2 == 1) swing *= std::clamp(elasticity, 0.0f, 1.0f);
    return punch * (amplitude * swing);
}

std::vector<Vector3> TweenShapes::ShakePoints(Vector3 strength, float duration, int vibrato, float randomness,
                                              bool fadeOut) {
    const int segments = countOf(vibrato, duration, 2);
    const float r = std::clamp(randomness, 0.0f, 180.0f);
    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(segments - 1));
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 1; i < segments; ++i) {
        // The first point uses the drawn angle as it is. One call therefore takes segments - 1
        // draws, and changing their number or order changes what a seed replays.
        if (i > 1) angle += 180.0f + Random::Range(-r, r);
        // With 5 segments the factors are 1, 0.75, 0.5 and 0.25. At least 2 segments keeps the
        // divisor nonzero.
        float m = fadeOut ? static_cast<float>(segments - i) / static_cast<float>(segments - 1) : 1.0f;
        float a = angle * kPi / 180.0f;
        points.push_back(Vector3{strength.x * std::cos(a), strength.y * std::sin(a), strength.z * std::cos(a)} * m);
    }
    return points;
}

Vector3 TweenShapes::ShakeOffset(const std::vector<Vector3>& points, float u) {
    if (points.empty() || !(u > 0.0f) || u >= 1.0f) return Vector3::zero();
    const int segments = static_cast<int>(points.size()) + 1;
    const float scaled = u * static_cast<float>(segments);
    // Four points make 5 segments: u = 0.5 scales to 2.5, so segment 2 is halfway from points[1]
    // to points[2]. The first segment leaves zero and the last returns to it.
    const int seg = std::min(segments - 1, static_cast<int>(std::floor(scaled)));
    const float local = scaled - static_cast<float>(seg);
    Vector3 from = seg == 0 ? Vector3::zero() : points[static_cast<std::size_t>(seg - 1)];
    Vector3 to = seg == segments - 1 ? Vector3::zero() : points[static_cast<std::size_t>(seg)];
    float w = 0.5f - 0.5f * std::cos(kPi * local);
    return Vector3::LerpUnclamped(from, to, w);
}

Vector3 TweenShapes::Jump(Vector3 start, Vector3 end, float power, int jumps, float eased, float linear) {
    Vector3 ground = Vector3::LerpUnclamped(start, end, eased);
    // The landing depends on linear time, so the result is exactly `end` even if the ease finishes
    // elsewhere.
    if (!(linear > 0.0f) || linear >= 1.0f) return linear >= 1.0f ? end : ground;
    const float n = static_cast<float>(std::max(1, jumps));
    float f = n * linear - std::floor(n * linear);
    ground.y += power * 4.0f * f * (1.0f - f);
    return ground;
}

// Running totals of straight distances, with lengths[0] = 0. PathPoint needs this list to match
// its points in size and order.
std::vector<float> TweenShapes::PathLengths(const std::vector<Vector3>& points) {
    std::vector<float> lengths(points.size(), 0.0f);
    for (std::size_t i = 1; i < points.size(); ++i) {
        lengths[i] = lengths[i - 1] + Vector3::Distance(points[i - 1], points[i]);
    }
    return lengths;
}

Vector3 TweenShapes::PathPoint(const std::vector<Vector3>& points, const std::vector<float>& lengths, PathType type,
                               float u) {
    if (points.empty()) return Vector3::zero();
    if (points.size() == 1 || !(u > 0.0f)) return points.front();
    if (u >= 1.0f) return points.back();
    const float total = lengths.back();
    if (total <= 0.0f) return points.back();
    const float at = u * total;
    // Finds the last point at or before `at`. For lengths 0, 2, 2, 6 and u = 0.5, `at` is 3, i is
    // 2 and t is 0.25; the zero-length segment is skipped. The cap below keeps i + 1 valid if `at`
    // rounds up to the total.
    auto it = std::upper_bound(lengths.begin(), lengths.end(), at);
    std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, it - lengths.begin())) - 1;
    i = std::min(i, points.size() - 2);
    const float seg = lengths[i + 1] - lengths[i];
    const float t = seg > 0.0f ? (at - lengths[i]) / seg : 1.0f;
    const Vector3 p1 = points[i];
    const Vector3 p2 = points[i + 1];
    if (type == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, t);
    const Vector3 p0 = i > 0 ? points[i - 1] : p1;
    const Vector3 p3 = i + 2 < points.size() ? points[i + 2] : p2;
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

} // namespace Ostrel::Platform
