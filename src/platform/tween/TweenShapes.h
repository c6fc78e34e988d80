#pragma once
// TweenShapes: the documented curves of punches, shakes, jumps and paths.
// Offsets are added to the value the tween started from; u is the loop's
// progress after the ease (punches and shakes default to Linear).
//
// Punch (strength P, duration d, vibrato v, elasticity el in [0, 1]):
//   N = max(1, round(v * d)) full oscillations, so 2N half-swings; half-swing
//   k (u in [k/2N, (k+1)/2N)) has amplitude a_k = 1 - k / 2N, and
//   offset(u) = P * a_k * sin(2 pi N u), times el on the backward (odd)
//   half-swings. The first swing peaks at exactly P (u = 1/4N) and the curve
//   ends on 0 at u = 1; el = 0 never crosses back over the start.
// Shake (strength S, duration d, vibrato v, randomness r in degrees, fade):
//   K = max(2, round(v * d)) equal segments through K - 1 points and back to
//   0. Point i has direction angle a_i: a_1 = Random::Range(0, 360),
//   a_i = a_(i-1) + 180 + Random::Range(-r, r) (r = 0 shakes along one line,
//   to and fro), and offset_i = m_i * (S.x cos a_i, S.y sin a_i, S.z cos a_i),
//   m_i = 1 without fade, (K - i) / (K - 1) with fade (from full strength
//   down). Between points the offset eases in and out (half a cosine). The
//   points are drawn from the engine's shared random source when the shake is
//   created, so a seed replays the same shake.
// Jump (start A, end B, power h, n jumps): the ground track is
//   A + (B - A) * e (e eased), and y adds h * 4f(1 - f), f = frac(n * t) on
//   linear time t: n parabolic hops of height h, landing on B.
// Path (points A = start, W1..Wn): Linear runs the straight segments at a
//   constant speed by length; CatmullRom passes through every point on a
//   uniform Catmull-Rom spline (end points doubled), each segment taking time
//   in proportion to its chord length.

#include "platform/core/Vector3.h"

#include <vector>

namespace Ostrel::Platform {

enum class PathType { Linear, CatmullRom };

class TweenShapes {
public:
    static Vector3 PunchOffset(Vector3 punch, float u, float duration, int vibrato, float elasticity);
    // The K - 1 turning points of a shake (index 0 is the first point after the start).
    static std::vector<Vector3> ShakePoints(Vector3 strength, float duration, int vibrato, float randomness, bool fadeOut);
    static Vector3 ShakeOffset(const std::vector<Vector3>& points, float u);
    static Vector3 Jump(Vector3 start, Vector3 end, float power, int jumps, float eased, float linear);

    // Lengths along a path, for constant speed; points[0] is the start.
    static std::vector<float> PathLengths(const std::vector<Vector3>& points);
    static Vector3 PathPoint(const std::vector<Vector3>& points, const std::vector<float>& lengths, PathType type,
                             float u);
};

} // namespace Ostrel::Platform
