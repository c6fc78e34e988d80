#pragma once
// Easing: the curves that shape a tween's progress.
//
// Evaluate(ease, t) maps normalised time t in [0, 1] to progress; every curve
// gives exactly 0 at t <= 0 and exactly 1 at t >= 1, so a tween lands on its
// end value. Back and elastic curves leave [0, 1] in between.
// Formulas (t in [0, 1]; "out" curves are 1 - in(1 - t); "in-out" curves run
// the in curve over the first half and the out curve over the second):
//   Linear   t
//   Sine     in 1 - cos(t * pi / 2)
//   Quad, Cubic, Quart, Quint   in t^n, n = 2..5
//   Expo     in 2^(10 t - 10)
//   Circ     in 1 - sqrt(1 - t^2)
//   Back     in (s + 1) t^3 - s t^2, overshoot s = 1.70158 unless given;
//            in-out uses s * 1.525
//   Elastic  out a 2^(-10 t) sin((t - q) 2 pi / p) + 1, amplitude a >= 1
//            (default 1), period p (default 0.3, in-out 0.45),
//            q = p / 4 when a = 1, else p / (2 pi) asin(1 / a)
//   Bounce   out: the four parabolic arcs of 7.5625 t^2 split at
//            1/2.75, 2/2.75, 2.5/2.75
// The default ease of a tween is OutQuad; of a sequence, Linear; punches and
// shakes default to Linear, since the oscillation itself shapes the motion.

#include <functional>

namespace Ostrel::Platform {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// A custom curve: normalised time to progress; should give 0 at 0 and 1 at 1.
using EaseCurve = std::function<float(float)>;

class Easing {
public:
    static constexpr float defaultOvershoot = 1.70158f;
    static constexpr float defaultAmplitude = 1.0f;
    static constexpr float defaultPeriod = 0.3f;
    static constexpr float defaultInOutPeriod = 0.45f;

    // `param` is the back overshoot or the elastic amplitude and `period` the
    // elastic period; a NaN takes the curve's default.
    static float Evaluate(Ease ease, float t, float param, float period);
    static float Evaluate(Ease ease, float t);
    static const char* Name(Ease ease);
};

} // namespace Ostrel::Platform
