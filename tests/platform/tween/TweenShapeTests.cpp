// Punches, shakes, jumps and paths: their documented curves and their ends.

#include "platform/core/Random.h"
#include "platform/tween/Tween.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;

namespace {

// Checks the offset curves in two ways: by calling the TweenShapes functions directly with a
// progress from 0 to 1, and by running real tweens on a transform while the driver steps frames.
// The fixture tests follow one path: place an object, start a tween, advance time, then compare
// the transform. Callbacks write into locals of the test, so those locals have to outlive the
// frames that are stepped. End positions are compared exactly, because a shape has to leave no
// rounding residue behind, while points along the way get a tolerance.
class TweenShape : public EngineTest {
protected:
    Transform* make(Vector3 at = {}) {
        Transform* t = GameObject::Create("piece")->transform();
        t->setPosition(at);
        return t;
    }
};

TEST(TweenShapes, APunchPeaksAtItsStrengthSwingsBackByElasticityAndEndsOnZero) {
    const Vector3 p{0.3f, 0.3f, 0.3f};
    // vibrato 10 over 0.15 s: 2 oscillations, first peak at u = 1/8
    EXPECT_NEAR(TweenShapes::PunchOffset(p, 0.125f, 0.15f, 10, 1.0f).x, 0.3f, 1e-6f);
    // second half-swing (amplitude 3/4) peaks backwards at u = 3/8
    EXPECT_NEAR(TweenShapes::PunchOffset(p, 0.375f, 0.15f, 10, 1.0f).x, -0.3f * 0.75f, 1e-6f);
    // Elasticity scales the backward swing only: the first peak stays at 0.3, while this one drops
    // from 0.225 to 0.1125.
    EXPECT_NEAR(TweenShapes::PunchOffset(p, 0.375f, 0.15f, 10, 0.5f).x, -0.3f * 0.75f * 0.5f, 1e-6f);
    EXPECT_EQ(TweenShapes::PunchOffset(p, 1.0f, 0.15f, 10, 1.0f), Vector3::zero());
    EXPECT_EQ(TweenShapes::PunchOffset(p, 0.0f, 0.15f, 10, 1.0f), Vector3::zero());
    // Walks the inside of the curve from u = 0.005 to 0.995; both ends are pinned to exact zero
    // above. With elasticity 0 the backward swings have no amplitude, so x has to stay between 0
    // and the strength.
    for (int i = 1; i < 200; ++i) {
        float x = TweenShapes::PunchOffset(p, i / 200.0f, 0.15f, 10, 0.0f).x;
        EXPECT_GE(x, 0.0f) << "elasticity 0 never crosses back over the start";
        EXPECT_LE(x, 0.3f + 1e-6f);
    }
}

TEST_F(TweenShape, PunchesOfPositionScaleAndRotationReturnToTheirStart) {
    Transform* t = make({1.0f, 2.0f, 0.0f});
    t->setLocalScale({1.0f, 1.0f, 1.0f});
    t->setLocalEulerAngles({0.0f, 0.0f, 30.0f});
    float highest = 0.0f;
    int done = 0;
    // Position, scale and rotation are separate properties, so the three punches can run on one
    // transform without overwriting each other.
    Tween::PunchPosition(t, {0.0f, 0.1f, 0.0f}, 0.07f, {.vibrato = 5, .elasticity = 1.0f}).OnUpdate([&] {
        highest = std::max(highest, t->position().y - 2.0f);
    }).OnComplete([&] {
        EXPECT_EQ(t->position(), (Vector3{1.0f, 2.0f, 0.0f})) << "exactly the start before OnComplete";
        ++done;
    });
    Tween::PunchScale(t, {0.3f, 0.3f, 0.3f}, 0.15f, {.vibrato = 10, .elasticity = 1.0f}).OnComplete([&] { ++done; });
    // Five loops of 0.5 s need 2.5 s, which the 0.1 s and 2.5 s advances below cover together.
    // This tween has no OnComplete, so done stops at 2.
    Tween::PunchRotation(t, {15.0f, 15.0f, 15.0f}, 0.5f, {.vibrato = 30}).SetLoops(5, LoopType::Incremental);
    // At 1/60 s per frame this is six frames, enough for the 0.07 s position punch to rise and
    // finish, so highest already holds its peak.
    driver.advanceSeconds(0.1);
    EXPECT_GT(highest, 0.05f) << "it did move";
    driver.advanceSeconds(2.5);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(t->position(), (Vector3{1.0f, 2.0f, 0.0f}));
    EXPECT_EQ(t->localScale(), Vector3::one());
    EXPECT_EQ(t->localEulerAngles(), (Vector3{0.0f, 0.0f, 30.0f})) << "incremental loops of a punch restart";
}

TEST_F(TweenShape, AShakeStaysWithinItsStrengthAndReturnsToItsStart) {
    Transform* t = make({3.0f, 3.0f, 0.0f});
    float furthest = 0.0f;
    Tween::ShakePosition(t, 0.4f, 0.15f, {.vibrato = 10, .randomness = 75.0f}).OnUpdate([&] {
        // OnUpdate runs after the position has been written, so this measures the offset of the
        // current step. Keeping the maximum shows both that it moved and that it never went too
        // far.
        furthest = std::max(furthest, Vector3::Distance(t->position(), {3.0f, 3.0f, 0.0f}));
        EXPECT_EQ(t->position().z, 0.0f) << "a float strength shakes x and y only";
    });
    driver.advanceSeconds(0.5);
    EXPECT_GT(furthest, 0.01f);
    // x and y may each reach 0.15, so the diagonal 0.15 * sqrt(2), about 0.212, bounds the
    // distance.
    EXPECT_LE(furthest, 0.15f * std::sqrt(2.0f) + 1e-5f);
    EXPECT_EQ(t->position(), (Vector3{3.0f, 3.0f, 0.0f}));
}

TEST(TweenShapes, ShakePointsFollowTheirFormula) {
    // Turning points are drawn at random; a fixed seed makes every run check the same ones.
    Random::SetProcessSeed(7);
    auto faded = TweenShapes::ShakePoints({1.0f, 1.0f, 0.0f}, 0.5f, 10, 0.0f, true);
    ASSERT_EQ(faded.size(), 4u) << "vibrato 10 over 0.5 s: 5 segments, 4 turning points";
    for (std::size_t i = 0; i < faded.size(); ++i) {
        // For i = 0 to 3 this gives 1, 3/4, 1/2 and 1/4. Strength 1 on both x and y still gives a
        // first point of length 1, not sqrt(2), so strength scales a unit direction axis by axis.
        float expected = static_cast<float>(5 - (i + 1)) / 4.0f;
        EXPECT_NEAR(faded[i].magnitude(), expected, 1e-5f) << "fades from full strength";
    }
    // A dot product of -1 between unit vectors means exactly opposite directions.
    EXPECT_NEAR(Vector3::Dot(faded[0].normalized(), faded[1].normalized()), -1.0f, 1e-5f)
        << "randomness 0 shakes to and fro along one line";
    // Vibrato 10 over 0.3 s gives 3 segments and so 2 turning points, which is why flat[0] is
    // expected at progress 1/3 below.
    auto flat = TweenShapes::ShakePoints({0.0f, 0.0f, 2.0f}, 0.3f, 10, 90.0f, false);
    for (Vector3 v : flat) {
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_LE(std::fabs(v.z), 2.0f);
    }
    EXPECT_EQ(TweenShapes::ShakeOffset(flat, 0.0f), Vector3::zero());
    EXPECT_EQ(TweenShapes::ShakeOffset(flat, 1.0f), Vector3::zero());
    EXPECT_EQ(TweenShapes::ShakeOffset(flat, 1.0f / 3.0f), flat[0]) << "passes through its turning points";
}

TEST(TweenShapes, ASeedReplaysTheSameShake) {
    // Each call builds its own engine, so two runs with the same seed start from the same random
    // state. The trace is returned by value and outlives the engine.
    auto shakeOf = [](std::uint64_t seed) {
        Engine engine({.seed = seed});
        FrameDriver driver(engine);
        Transform* t = GameObject::Create("camera")->transform();
        std::vector<Vector3> trace;
        Tween::ShakeRotation(t, 0.3f, {0.0f, 0.0f, 2.0f}, {.vibrato = 10, .randomness = 90.0f, .fadeOut = false})
            .SetEase(Ease::OutElastic)
            .OnUpdate([&] { trace.push_back(t->localEulerAngles()); });
        driver.advanceSeconds(0.3);
        return trace;
    };
    Log::SetEcho(false);
    auto a = shakeOf(99);
    auto b = shakeOf(99);
    auto c = shakeOf(100);
    Log::SetEcho(true);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // The last recorded step is the end of the tween, so even an elastic ease without fade-out has
    // to finish on exact zero.
    EXPECT_EQ(a.back(), Vector3::zero());
}

TEST_F(TweenShape, AnEndlessShakeKeepsShakingUntilKilledThenStaysPut) {
    Transform* sprite = make();
    Tween shake = Tween::ShakeRotation(sprite, 0.5f, {10.0f, 10.0f, 10.0f},
                                       {.vibrato = 50, .randomness = 20.0f, .fadeOut = false})
                      .SetLoops(-1);
    // 1.7 s is 0.2 s into the fourth loop. A whole number of loops would land on a boundary, where
    // the offset is zero and the check below would fail.
    driver.advanceSeconds(1.7);
    EXPECT_TRUE(shake.IsActive());
    EXPECT_NE(sprite->localEulerAngles(), Vector3::zero());
    Tween::KillTarget(sprite);
    sprite->setLocalEulerAngles(Vector3::zero()); // as the game straightens it
    // A shake that was still running would overwrite the straightened angles within these frames.
    driver.advance(5);
    EXPECT_EQ(sprite->localEulerAngles(), Vector3::zero());
}

TEST_F(TweenShape, AJumpHopsToItsHeightAndLandsOnItsEnd) {
    Transform* t = make({0.0f, 0.0f, 0.0f});
    float top = -1.0f;
    // The arguments after the end point are jump power 0.5, one hop and a duration of 0.5 s. The
    // linear ease puts the second 0.125 s frame at progress 0.5; the default ease would already be
    // at 0.75.
    Tween::Jump(t, {2.0f, 1.3f, 0.0f}, 0.5f, 1, 0.5f).SetEase(Ease::Linear).OnUpdate([&] {
        // Subtracts the straight line from start to end, 1.3 up over 2 across, so top holds the
        // height of the hop alone.
        top = std::max(top, t->position().y - 1.3f * (t->position().x / 2.0f));
    });
    driver.setFrameSeconds(0.125);
    driver.advance(2);
    EXPECT_NEAR(t->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(t->position().y, 0.65f + 0.5f, 1e-5f) << "the hop's top is halfway, jumpPower above the track";
    driver.advance(2);
    EXPECT_EQ(t->position(), (Vector3{2.0f, 1.3f, 0.0f}));
    EXPECT_NEAR(top, 0.5f, 1e-5f);
}

TEST_F(TweenShape, ALinearPathRunsItsSegmentsAtConstantSpeedAndLoops) {
    Transform* t = make({0.0f, 0.0f, 0.0f});
    // The start position counts as the first point: the segments are 1 and 3 units long, so one
    // loop covers 4 units in 1 s.
    Tween path = Tween::Path(t, {{1.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 0.0f}}, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
    driver.setFrameSeconds(0.125);
    driver.advance(1);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-5f) << "1/8 of the 4 units of length";
    // After 0.5 s the piece has covered 2 units: 1 along x, then 1 up the second segment.
    driver.advance(3);
    EXPECT_NEAR(t->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(t->position().y, 1.0f, 1e-5f);
    // Nine frames make 1.125 s, which is 0.125 s into the second loop.
    driver.advance(5);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-5f) << "a restart loop starts at the first point again";
    EXPECT_TRUE(path.IsActive());
    // The second list holds the length travelled at each point. Progress 0.25 of 4 units is 1
    // unit, which is exactly the second point.
    EXPECT_EQ(TweenShapes::PathPoint({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, {0.0f, 1.0f, 4.0f}, PathType::CatmullRom, 0.25f),
              (Vector3{1.0f, 0.0f, 0.0f}))
        << "a spline passes through its points";
}

} // namespace
