/*
 * Maps a progress t to an eased progress by the formula of the chosen curve. Evaluate settles both
 * ends first, so the helpers it calls work on values within 0 to 1 and every curve starts at
 * exactly 0 and ends at exactly 1. In between, the Back and Elastic curves may leave that range. A
 * NaN param or period stands for "use the default".
 */
#include "platform/tween/Easing.h"

#include <cmath>
#include <limits>

namespace Ostrel::Platform {
namespace {

constexpr float kPi = 3.14159265358979f;

// Expects n of at least 1, and multiplies n - 1 times: power(0.5, 3) is 0.125.
float power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

float inPow(float t, int n) { return power(t, n); }
float outPow(float t, int n) { return 1.0f - power(1.0f - t, n); }
// The factor 2^(n-1) makes both halves meet at 0.5. For n = 3, t = 0.25 gives 4 * 0.015625 =
// 0.0625, and t = 0.75 gives 1 - 0.125 / 2 = 0.9375.
float inOutPow(float t, int n) {
    return t < 0.5f ? power(2.0f, n - 1) * power(t, n) : 1.0f - power(-2.0f * t + 2.0f, n) / 2.0f;
}

// Four parabolas of equal steepness, each reaching 1 where the next begins. n1 equals d1 squared,
// so the first gives 1 at t = 1 / d1. The second is centred on 1.5 / d1, dips to 0.75 there and is
// back at 0.25 + 0.75 = 1 at 2 / d1. A change to one constant breaks these joins.
float outBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// The settled form of the elastic parameters: an amplitude of at least 1, a period above 0, and
// the phase shift at which the wave, times the amplitude, equals 1.
struct ElasticShape {
    float a;
    float p;
    float q;
};

ElasticShape elastic(float amplitude, float period, float defaultPeriod) {
    // The curves divide by the period, so zero, negative and NaN values are replaced.
    float p = std::isnan(period) || period <= 0.0f ? defaultPeriod : period;
    float a = std::isnan(amplitude) ? Easing::defaultAmplitude : amplitude;
    // Below 1 the asin in the next step would have no result, and the wave could not reach 1.
    if (a < 1.0f) a = 1.0f;
    // Both branches agree at a = 1, where asin(1) is a quarter turn, p / 4. With a = 2, asin(0.5)
    // is a twelfth of a turn, so q is p / 12.
    float q = a == 1.0f ? p / 4.0f : p / (2.0f * kPi) * std::asin(1.0f / a);
    return {a, p, q};
}

// Penner's form: 2^(10 (t - 1)) scaled oscillation that reaches 0 at t = 0.
float inElastic(float t, ElasticShape e) {
    float u = t - 1.0f;
    return -(e.a * std::pow(2.0f, 10.0f * u) * std::sin((u - e.q) * 2.0f * kPi / e.p));
}
float outElastic(float t, ElasticShape e) {
    // The phase shift makes the wave term -1 at t = 0, which the added 1 brings to 0; after that
    // the oscillation fades around 1.
    return e.a * std::pow(2.0f, -10.0f * t) * std::sin((t - e.q) * 2.0f * kPi / e.p) + 1.0f;
}

} // namespace

float Easing::Evaluate(Ease ease, float t) {
    return Evaluate(ease, t, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN());
}

float Easing::Evaluate(Ease ease, float t, float param, float period) {
    if (!(t > 0.0f)) return 0.0f; // also NaN
    // The ends cannot be left to the formulas: InExpo at t = 0 would give 2^-10, about 0.001,
    // instead of 0.
    if (t >= 1.0f) return 1.0f;
    // Only the Back curves use s. The Elastic ones take param itself as their amplitude, with a
    // default of their own.
    const float s = std::isnan(param) ? defaultOvershoot : param;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return inPow(t, 2);
    case Ease::OutQuad: return outPow(t, 2);
    case Ease::InOutQuad: return inOutPow(t, 2);
    case Ease::InCubic: return inPow(t, 3);
    case Ease::OutCubic: return outPow(t, 3);
    case Ease::InOutCubic: return inOutPow(t, 3);
    case Ease::InQuart: return inPow(t, 4);
    case Ease::OutQuart: return outPow(t, 4);
    case Ease::InOutQuart: return inOutPow(t, 4);
    case Ease::InQuint: return inPow(t, 5);
    case Ease::OutQuint: return outPow(t, 5);
    case Ease::InOutQuint: return inOutPow(t, 5);
    case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
    // The curve is below 0 while t is less than s / (s + 1). With s = 1, t = 0.25 gives 0.03125 -
    // 0.0625 = -0.03125.
    case Ease::InBack: return (s + 1.0f) * t * t * t - s * t * t;
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
        float s2 = s * 1.525f;
        // u runs from 0 to 2. Both halves give 0.5 at the middle whatever s2 is, so the curve has
        // no jump there.
        float u = 2.0f * t;
        if (u < 1.0f) return u * u * ((s2 + 1.0f) * u - s2) / 2.0f;
        u -= 2.0f;
        return (u * u * ((s2 + 1.0f) * u + s2) + 2.0f) / 2.0f;
    }
    case Ease::InElastic: return inElastic(t, elastic(param, period, defaultPeriod));
    case Ease::OutElastic: return outElastic(t, elastic(param, period, defaultPeriod));
    case Ease::InOutElastic: {
        // Both halves share one shape, with a default period separate from that of the one-sided
        // curves. At the middle the first gives 1 / 2 and the second (0 + 1) / 2, so they join.
        ElasticShape e = elastic(param, period, defaultInOutPeriod);
        return t < 0.5f ? inElastic(2.0f * t, e) / 2.0f : (outElastic(2.0f * t - 1.0f, e) + 1.0f) / 2.0f;
    }
    // The bounce turned round in time and value; InOutBounce uses this for its first half and the
    // plain bounce for its second.
    case Ease::InBounce: return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value that matches no case, which then moves linearly.
    return t;
}

const char* Easing::Name(Ease ease) {
    // Indexed by the numeric value of the ease, so the order here must follow the enumerators: an
    // ease added in the middle needs its name at the same place.
    static const char* names[] = {"Linear",     "InSine",     "OutSine",      "InOutSine",  "InQuad",    "OutQuad",
                                  "InOutQuad",  "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",
                                  "InOutQuart", "InQuint",    "OutQuint",     "InOutQuint", "InExpo",    "OutExpo",
                                  "InOutExpo",  "InCirc",     "OutCirc",      "InOutCirc",  "InBack",    "OutBack",
                                  "InOutBack",  "InElastic",  "OutElastic",   "InOutElastic", "InBounce", "OutBounce",
                                  "InOutBounce"};
    auto i = static_cast<std::size_t>(ease);
    // A negative value becomes a huge size_t in the cast, so this one test catches both ends.
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

} // namespace Ostrel::Platform
