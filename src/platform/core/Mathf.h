/*
 * Stateless inline helpers for rounding, remainders, clamping, interpolation and float comparison.
 * The interpolating ones build on Clamp01, and so on Clamp, to keep their factor within 0 and 1.
 */
#pragma once
// Mathf: the numeric rules the game relies on.
//
// nearest() rounds halves to even (2.5 -> 2, 3.5 -> 4) in double precision.
// Rem() keeps the sign of the dividend, as C++'s % and std::fmod do; integer
// division truncates toward zero. The board's wrap-around formulas rely on both.

#include <cmath>
#include <cstdint>

namespace Ostrel::Platform {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.17549435e-38f;

    // nearbyint follows the current floating-point rounding mode, so halves go to even only while
    // the default mode is set. The result must fit an int.
    static int nearest(double x) { return static_cast<int>(std::nearbyint(x)); }
    static int RoundToInt(double x) { return nearest(x); }
    static float Round(float x) { return static_cast<float>(std::nearbyint(static_cast<double>(x))); }
    static int FloorToInt(float x) { return static_cast<int>(std::floor(x)); }
    static int CeilToInt(float x) { return static_cast<int>(std::ceil(x)); }

    // Rem(-1, 5) is -1, not 4, so a caller that needs a non-negative index must add b itself; b
    // must not be 0.
    static constexpr int Rem(int a, int b) { return a % b; }
    static double Rem(double a, double b) { return std::fmod(a, b); }
    static float Rem(float a, float b) { return std::fmod(a, b); }

    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends give 0 instead of dividing by zero. Reversed ends work: InverseLerp(10, 0, 2.5)
    // is -7.5 / -10 = 0.75.
    static constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static constexpr float Abs(float v) { return v < 0 ? -v : v; }
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }
    static constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static bool Approximately(float a, float b) {
        float scale = std::fmax(std::fabs(a), std::fabs(b));
        // The tolerance grows with the larger operand, about 0.001 at 1000. The absolute floor is
        // needed at zero, where a scale of 0 would make the strict comparison fail even for equal
        // values.
        return std::fabs(b - a) < std::fmax(1e-6f * scale, Epsilon * 8.0f);
    }
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // With length 2, t = 2.5 gives 2 - |2.5 - 2| = 1.5, and t = -1 wraps to 3 and gives 1.
    static float PingPong(float t, float length) {
        float r = std::fmod(t, length * 2.0f);
        if (r < 0) r += length * 2.0f;
        return length - std::fabs(r - length);
    }
    // Using floor makes negatives wrap upward: Repeat(-1, 3) is -1 + 3 = 2. The clamp absorbs
    // rounding that would leave the range.
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
};

} // namespace Ostrel::Platform
