// The ease curves: exact end points, shapes at a few points, parameters.

#include "platform/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Ostrel::Platform;

namespace {

// Checks the ease curves as pure functions of a time from 0 to 1, with no engine running. The
// tests go from general rules to particular ones: exact ends, the middle of the in-out curves, the
// symmetry between in and out, known values, and last the optional parameters of the back and
// elastic curves. This table feeds only the test of the end points and is kept by hand, so a new
// curve has to be entered here to be covered by it.
constexpr Ease kAll[] = {
    Ease::Linear,     Ease::InSine,     Ease::OutSine,      Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,     Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,     Ease::OutCirc,      Ease::InOutCirc,  Ease::InBack,    Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic,  Ease::OutElastic,   Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce};

TEST(Easing, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (Ease e : kAll) {
        SCOPED_TRACE(Easing::Name(e));
        // Compared exactly, because a raw formula may miss its end: 2^(10(t - 1)) gives about
        // 0.001 at t = 0, not 0.
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f) << "before the start clamps";
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f) << "after the end clamps";
        // NaN fails every ordinary comparison, so a range check alone can let it through; it has
        // to count as the start.
        EXPECT_EQ(Easing::Evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

TEST(Easing, InOutCurvesPassTheMiddleAtOneHalf) {
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                   Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce}) {
        SCOPED_TRACE(Easing::Name(e));
        EXPECT_NEAR(Easing::Evaluate(e, 0.5f), 0.5f, 1e-5f);
    }
}

// An out curve is its in curve turned by half a turn: out(t) = 1 - in(1 - t). For the quadratic at
// t = 0.3, in(0.7) = 0.49 and out(0.3) = 0.51. The tolerance absorbs the rounding of the two
// subtractions.
TEST(Easing, OutCurvesMirrorTheirInCurves) {
    const std::pair<Ease, Ease> pairs[] = {{Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},
                                           {Ease::InCubic, Ease::OutCubic},     {Ease::InQuart, Ease::OutQuart},
                                           {Ease::InQuint, Ease::OutQuint},     {Ease::InExpo, Ease::OutExpo},
                                           {Ease::InCirc, Ease::OutCirc},       {Ease::InBack, Ease::OutBack},
                                           {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce}};
    for (auto [in, out] : pairs) {
        SCOPED_TRACE(Easing::Name(in));
        for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
            EXPECT_NEAR(Easing::Evaluate(out, t), 1.0f - Easing::Evaluate(in, 1.0f - t), 2e-5f) << "t " << t;
        }
    }
}

struct Point {
    Ease ease;
    float t;
    float expected;
};

TEST(Easing, CurvesHaveTheirDocumentedShapes) {
    // Some values worked out: InOutQuad at 0.25 is 2 * 0.0625 = 0.125, and InCirc at 0.6 is 1 -
    // sqrt(1 - 0.36) = 0.2. OutBounce at 0.5 lies past 1 / 2.75, so its second arc applies and
    // gives about 0.7656. OutElastic at 0.1 has a sine of 30 degrees: 0.5 * 0.5 + 1 = 1.25.
    const Point points[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        {Ease::OutExpo, 0.5f, 1.0f - std::pow(2.0f, -5.0f)},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        // Back: (s + 1) t^3 - s t^2 with s = 1.70158
        {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
        {Ease::OutBounce, 0.25f, 7.5625f * 0.0625f},
        {Ease::OutBounce, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
        // Elastic (a = 1, p = 0.3): 2^(-10t) sin((t - p/4) 2 pi / p) + 1
        {Ease::OutElastic, 0.1f, std::pow(2.0f, -1.0f) * std::sin((0.1f - 0.075f) * 2.0f * 3.14159265f / 0.3f) + 1.0f},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(std::string(Easing::Name(p.ease)) + " at " + std::to_string(p.t));
        EXPECT_NEAR(Easing::Evaluate(p.ease, p.t), p.expected, 1e-5f);
    }
}

TEST(Easing, BackDipsBelowZeroAndOvershootsByItsParameter) {
    // With the default overshoot the cubic is the smaller term here: about 0.073 - 0.153 = -0.080.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f);
    // Fills the second parameter, which the back curves are not given a value for.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float mild = Easing::Evaluate(Ease::OutBack, 0.7f, 0.5f, nan);
    float strong = Easing::Evaluate(Ease::OutBack, 0.7f, 4.0f, nan);
    EXPECT_LT(mild, Easing::Evaluate(Ease::OutBack, 0.7f));
    EXPECT_GT(strong, Easing::Evaluate(Ease::OutBack, 0.7f));
    // With s = 0 only t^3 is left, and 0.125 is exact in binary, so an exact comparison holds.
    EXPECT_EQ(Easing::Evaluate(Ease::InBack, 0.5f, 0.0f, nan), 0.125f) << "no overshoot is a cubic";
}

TEST(Easing, ElasticOvershootsAndItsAmplitudeAndPeriodChangeTheSwing) {
    // NaN means "use the default" for either parameter, which lets a test vary one and leave the
    // other. The last check depends on it: a NaN period must give exactly the value of the call
    // without parameters.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float peak = 0.0f;
    // The curve is sampled in hundredths because its highest point falls at no round time; it
    // reaches about 1.37.
    for (int i = 1; i < 100; ++i) peak = std::max(peak, Easing::Evaluate(Ease::OutElastic, i / 100.0f));
    EXPECT_GT(peak, 1.3f);
    EXPECT_NE(Easing::Evaluate(Ease::OutElastic, 0.2f, 2.0f, nan), Easing::Evaluate(Ease::OutElastic, 0.2f));
    // At 0.3 the default period puts the sine at -1, giving 1 - 0.125 = 0.875. A period of 0.6
    // puts it at +1, giving 1.125.
    EXPECT_NE(Easing::Evaluate(Ease::OutElastic, 0.3f, nan, 0.6f), Easing::Evaluate(Ease::OutElastic, 0.3f));
    EXPECT_EQ(Easing::Evaluate(Ease::OutElastic, 0.2f, 0.5f, nan), Easing::Evaluate(Ease::OutElastic, 0.2f))
        << "an amplitude below 1 counts as 1";
}

} // namespace
