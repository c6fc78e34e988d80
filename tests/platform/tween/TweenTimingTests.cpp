// When tweens move, on which clock, and what they set at their end.

#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;

namespace {

// Runs tweens frame by frame and checks where the target stands after a known amount of time. A
// test starts a tween, which in general moves nothing until the driver reaches a tween stage, then
// advances and compares. Frames last 1/60 s unless a test sets its own length; 0.125 s is used
// often because it and its multiples are exact in binary, so progress falls on round fractions.
// Starter covers the case where a tween has to begin inside a frame's Update instead of between
// frames.
class TweenTiming : public EngineTest {
protected:
    Transform* make(const char* name = "piece", Vector3 at = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        return go->transform();
    }
};

// Starts tweens from Update, as game code does.
struct Starter : Component {
    // Runs once, in the next Update, and is then cleared.
    std::function<void()> work;
    void Update() override {
        if (work) {
            // Moved out and cleared before the call, so work that sets a new function keeps it for
            // the next Update. The explicit null is needed because a moved-from std::function is
            // left in an unspecified state.
            auto w = std::move(work);
            work = nullptr;
            w();
        }
    }
};

TEST_F(TweenTiming, AMoveTakesItsDurationAndSetsTheExactEndBeforeOnComplete) {
    Transform* t = make("piece", {0.0f, 0.0f, 0.0f});
    const Vector3 end{0.3f, 1.7f, 0.0f};
    // Starts at a value the move never passes through, so a callback that did not run can't look
    // like a success.
    Vector3 seenAtComplete{-1, -1, -1};
    int completions = 0;
    Tween tween = Tween::Move(t, end, 0.1f).SetEase(Ease::InCubic).OnComplete([&] {
        seenAtComplete = t->position();
        ++completions;
    });
    // Five frames are about 0.083 s, just short of the duration.
    driver.advance(5);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_NE(t->position(), end);
    driver.advance(1);
    EXPECT_EQ(completions, 1) << "6 frames of 1/60 s make 0.1 s";
    EXPECT_EQ(seenAtComplete, end) << "the exact end value, not an eased approximation";
    EXPECT_FALSE(tween.IsActive());
    // Further frames must not report the completion a second time.
    driver.advance(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, TheDefaultEaseIsOutQuad) {
    Transform* t = make();
    Tween::MoveX(t, 1.0f, 0.5f);
    driver.setFrameSeconds(0.125);
    driver.advance(1);
    // Progress is 0.125 / 0.5 = 0.25, where OutQuad gives 1 - 0.75 * 0.75 = 0.4375; at half time
    // it gives 0.75.
    EXPECT_NEAR(t->position().x, Easing::Evaluate(Ease::OutQuad, 0.25f), 1e-6f);
    driver.advance(1);
    EXPECT_NEAR(t->position().x, 0.75f, 1e-6f);
}

TEST_F(TweenTiming, StartValuesAreReadWhenTheDelayHasPassed) {
    Transform* t = make();
    Tween::MoveX(t, 10.0f, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    driver.setFrameSeconds(0.125);
    driver.advance(1);
    t->setPosition({2.0f, 0.0f, 0.0f}); // moved by something else during the delay
    driver.advance(1);
    EXPECT_FLOAT_EQ(t->position().x, 2.0f) << "the delay ends exactly now: progress 0 from the value at that time";
    driver.advance(2);
    // 0.25 s of the 0.5 s have run since the delay: halfway from 2 to 10 is 6. A start value read
    // at creation would give 5.
    EXPECT_FLOAT_EQ(t->position().x, 6.0f);
}

TEST_F(TweenTiming, GameTimeTweensStandStillAtTimeScaleZeroAndRealTimeOnesRun) {
    Transform* game = make("game");
    Transform* real = make("real");
    Tween g = Tween::MoveX(game, 1.0f, 0.5f);
    // Passing true puts this tween on real time, so the time scale does not touch it.
    Tween r = Tween::MoveX(real, 1.0f, 0.5f).SetUpdate(true);
    Time::setTimeScale(0.0f);
    // The driver counts real seconds: one second passes here although game time stands still.
    driver.advanceSeconds(1.0);
    EXPECT_EQ(game->position().x, 0.0f);
    EXPECT_TRUE(g.IsActive());
    EXPECT_EQ(real->position().x, 1.0f);
    EXPECT_FALSE(r.IsActive());
    Time::setTimeScale(2.0f);
    driver.advanceSeconds(0.25);
    EXPECT_EQ(game->position().x, 1.0f) << "0.25 s of real time is 0.5 s of game time";
}

TEST_F(TweenTiming, DelayedCallsRunOnRealTimeUnlessToldOtherwise) {
    int real = 0;
    int game = 0;
    Tween::DelayedCall(0.5f, [&] { ++real; });
    Tween::DelayedCall(0.5f, [&] { ++game; }).SetUpdate(UpdateType::Game);
    Time::setTimeScale(0.0f);
    // 29 frames are about 0.483 s, one frame short of the call.
    driver.advance(29);
    EXPECT_EQ(real, 0);
    driver.advance(1);
    EXPECT_EQ(real, 1) << "due on the frame at which 0.5 s of real time has passed";
    driver.advanceSeconds(2.0);
    EXPECT_EQ(game, 0);
    Time::setTimeScale(1.0f);
    driver.advanceSeconds(0.5);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 1);
}

TEST_F(TweenTiming, ATweenStartedInAnotherTweensCallbackGetsItsWholeDuration) {
    Transform* t = make();
    std::vector<std::int64_t> ends;
    auto* starter = GameObject::Create("starter")->AddComponent<Starter>();
    // The first tween has to start inside Update, ahead of the tween stage of the same frame, so
    // that it takes its first step in frame 1.
    starter->work = [&] {
        Tween::MoveX(t, 1.0f, 0.1f).OnComplete([&] {
            ends.push_back(Time::frameCount());
            // Started while the tween stage is running. If it were stepped in that same stage, it
            // would lose a frame and end in frame 11.
            Tween::MoveX(t, 2.0f, 0.1f).OnComplete([&] { ends.push_back(Time::frameCount()); });
        });
    };
    driver.advance(20);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], 6) << "started in frame 1's Update, it steps in frames 1..6";
    EXPECT_EQ(ends[1], 12) << "started during frame 6's tween stage, it steps in frames 7..12";
    EXPECT_EQ(t->position().x, 2.0f);
}

TEST_F(TweenTiming, CallbacksComeInTheirDocumentedOrder) {
    Transform* t = make();
    std::vector<std::string> calls;
    // The delay and two loops add up to 0.02 + 2 * 0.05 = 0.12 s, exactly three frames of 0.04 s.
    Tween::MoveX(t, 1.0f, 0.05f)
        .SetDelay(0.02f)
        .SetLoops(2)
        .OnStart([&] { calls.push_back("start"); })
        .OnUpdate([&] { calls.push_back("update"); })
        .OnStepComplete([&] { calls.push_back("step"); })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnKill([&] { calls.push_back("kill"); });
    driver.setFrameSeconds(0.04);
    driver.advance(4);
    // 0.04 s frames: start in the first frame, the first loop ends during the
    // second, the second loop (and the tween) ends in the third.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "step", "update", "update", "step", "complete",
                                               "kill"}));
}

// One loop setting with the x values expected for a linear move from 0 to 1.
struct LoopCase {
    LoopType type;
    int loops;
    std::vector<float> quarterIntoEachLoop; // x at 0.125 s into each 0.5 s loop
    // Where x rests after the last loop: two yoyo loops end back at 0, three incremental ones at
    // 3.
    float last;
};

TEST_F(TweenTiming, LoopsRestartYoyoAndIncrement) {
    const LoopCase cases[] = {
        {LoopType::Restart, 3, {0.25f, 0.25f, 0.25f}, 1.0f},
        {LoopType::Yoyo, 3, {0.25f, 0.75f, 0.25f}, 1.0f},
        {LoopType::Yoyo, 2, {0.25f, 0.75f}, 0.0f},
        {LoopType::Incremental, 3, {0.25f, 1.25f, 2.25f}, 3.0f},
    };
    for (const LoopCase& c : cases) {
        // Adds the loop type, as its enum number, to failure messages from this round.
        SCOPED_TRACE(static_cast<int>(c.type));
        Transform* t = make();
        int steps = 0;
        // The callback refers to this round's steps, so the tween has to be finished before the
        // round ends.
        Tween tween = Tween::MoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] {
            ++steps;
        });
        driver.setFrameSeconds(0.125);
        for (std::size_t i = 0; i < c.quarterIntoEachLoop.size(); ++i) {
            // One frame reaches 0.125 s into the first loop; four more are one whole loop of 0.5
            // s, so each check falls on the same spot of the next loop.
            driver.advance(i == 0 ? 1 : 4);
            EXPECT_FLOAT_EQ(t->position().x, c.quarterIntoEachLoop[i]) << "loop " << i;
        }
        // The remaining 0.375 s of the last loop.
        driver.advance(3);
        EXPECT_EQ(steps, c.loops);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(t->position().x, c.last) << "exactly the end of the last loop";
        driver.advance(1);
        EXPECT_EQ(t->position().x, c.last);
    }
}

TEST_F(TweenTiming, RestartLoopsGoBackToTheStartWithinOneStepAcrossTheBoundary) {
    Transform* t = make();
    Tween::MoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2);
    driver.setFrameSeconds(0.3);
    driver.advance(1);
    EXPECT_FLOAT_EQ(t->position().x, 0.6f);
    // The time past the boundary is carried over: 0.1 / 0.5 = 0.2. The position is not held at 1
    // for a frame.
    driver.advance(1); // 0.6: 0.1 into the second loop
    EXPECT_FLOAT_EQ(t->position().x, 0.2f);
}

TEST_F(TweenTiming, ATweenWithoutEndNeverCompletes) {
    Transform* t = make();
    bool completed = false;
    Tween tween = Tween::Rotate(t, {0.0f, 0.0f, -360.0f}, 0.5f, RotateMode::LocalAxisAdd)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Incremental)
                      .OnComplete([&] { completed = true; });
    // Four loops of 0.5 s, each adding -360 to where the one before ended.
    driver.advanceSeconds(2.0);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_NEAR(t->localEulerAngles().z, -1440.0f, 1e-3f) << "four full turns, never reduced";
}

TEST_F(TweenTiming, FromTweensSetTheirStartAtOnce) {
    Transform* a = make("a", {1.0f, 1.0f, 0.0f});
    // Without an argument, From() swaps the ends: the given value becomes the start and the
    // current position the end.
    Tween::Move(a, {5.0f, 5.0f, 0.0f}, 0.5f).From();
    EXPECT_EQ(a->position(), (Vector3{5.0f, 5.0f, 0.0f})) << "From(): starts at the stated value, before any frame";
    driver.advanceSeconds(0.5);
    EXPECT_EQ(a->position(), (Vector3{1.0f, 1.0f, 0.0f})) << "and ends where it stood";

    Transform* b = make("b", {0.0f, 0.0f, 0.0f});
    b->setLocalScale({1.0f, 1.0f, 1.0f});
    // With an argument, From sets only the start, and the value given to Scale stays the end.
    Tween::Scale(b, 1.0f, 0.15f).From(0.0f);
    EXPECT_EQ(b->localScale(), Vector3::zero()) << "From(0) on a scale: every axis";
    driver.advanceSeconds(0.15);
    EXPECT_EQ(b->localScale(), Vector3::one());

    Transform* c = make("c", {0.0f, 3.0f, 0.0f});
    Tween::MoveY(c, 0.5f, 0.9f).From(2.5f).SetDelay(0.1f);
    EXPECT_EQ(c->position().y, 2.5f) << "set at once, even with a delay";
    driver.advanceSeconds(0.05);
    EXPECT_EQ(c->position().y, 2.5f);
    // Together with the 0.05 s above this passes the full 0.1 s delay and 0.9 s move.
    driver.advanceSeconds(1.0);
    EXPECT_EQ(c->position().y, 0.5f);
}

TEST_F(TweenTiming, RelativeTweensEndAtStartPlusTheGivenValue) {
    Transform* t = make("t", {1.0f, 2.0f, 0.0f});
    Tween::Move(t, {0.0f, 0.75f, 0.0f}, 0.1f).SetRelative();
    driver.advanceSeconds(0.1);
    EXPECT_EQ(t->position(), (Vector3{1.0f, 2.75f, 0.0f}));

    Transform* f = make("f", {1.0f, 0.0f, 0.0f});
    // The target 1 + 2 = 3 becomes the start, and the tween runs back to 1.
    Tween::MoveX(f, 2.0f, 0.1f).SetRelative().From();
    EXPECT_EQ(f->position().x, 3.0f) << "relative from: starts at current + value";
    driver.advanceSeconds(0.1);
    EXPECT_EQ(f->position().x, 1.0f);
}

TEST_F(TweenTiming, MovesByAddUpWithEachOtherAndWithOtherChanges) {
    Transform* t = make();
    // MoveBy adds each step's change to the current position instead of writing an absolute one.
    // That is why both moves and the Translate in between survive: x ends at 1 + 10 = 11.
    Tween::MoveBy(t, {1.0f, 0.0f, 0.0f}, 0.3f);
    Tween::MoveBy(t, {0.0f, 2.0f, 0.0f}, 0.2f);
    driver.advance(3);
    t->Translate({10.0f, 0.0f, 0.0f});
    driver.advanceSeconds(0.5);
    EXPECT_NEAR(t->position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(t->position().y, 2.0f, 1e-5f);
}

TEST_F(TweenTiming, SeparateAxisTweensRunSideBySide) {
    Transform* t = make();
    // Each tween writes its own axis only. Writing the whole position would undo the progress of
    // the other one.
    Tween::MoveX(t, 2.0f, 0.3f);
    Tween::MoveY(t, -1.0f, 0.5f);
    driver.advanceSeconds(0.5);
    EXPECT_EQ(t->position(), (Vector3{2.0f, -1.0f, 0.0f}));
}

TEST_F(TweenTiming, SnappingKeepsWholeNumbers) {
    Transform* t = make();
    Tween::MoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetSnapping();
    driver.setFrameSeconds(0.33);
    driver.advance(1);
    // The unsnapped value would be 10 * 0.33 = 3.3.
    EXPECT_EQ(t->position().x, 3.0f);
}

TEST_F(TweenTiming, RotationsTurnTheShortWayOrTheWholeWayAsAsked) {
    Transform* fast = make("fast");
    fast->setLocalEulerAngles({0.0f, 0.0f, 350.0f});
    // From 350 to 10 the short way is +20, so the angle passes through 360 and would end at 370;
    // the last step writes the requested 10 instead.
    Tween::LocalRotate(fast, {0.0f, 0.0f, 10.0f}, 0.2f).SetEase(Ease::Linear);
    driver.setFrameSeconds(0.1);
    driver.advance(1);
    EXPECT_NEAR(fast->localEulerAngles().z, 360.0f, 1e-3f) << "20 degrees the short way, halfway";
    driver.advance(1);
    EXPECT_EQ(fast->localEulerAngles().z, 10.0f) << "ends on the angle as given";

    Transform* full = make("full");
    // FastBeyond360 takes the numbers literally, from 0 down to -360. The short way between those
    // two angles would be no turn at all.
    Tween::LocalRotate(full, {0.0f, 0.0f, -360.0f}, 0.2f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    driver.advance(1);
    EXPECT_NEAR(full->localEulerAngles().z, -180.0f, 1e-3f) << "a full turn is not reduced to no turn";
    driver.advance(1);
    EXPECT_EQ(full->localEulerAngles().z, -360.0f);
}

TEST_F(TweenTiming, AVirtualValueReportsEveryStepAndItsEnd) {
    std::vector<float> values;
    bool done = false;
    Tween::Virtual(1.0f, 0.0f, 0.5f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear).OnComplete([&] {
        done = true;
    });
    driver.setFrameSeconds(0.125);
    driver.advance(4);
    // The start value 1 is not reported: the first call comes with the first step. Quarters are
    // exact in binary, so the floats can be compared directly.
    EXPECT_EQ(values, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
    EXPECT_TRUE(done);
}

TEST_F(TweenTiming, ACapacityRequestDoesNotLimitTheTweens) {
    Tween::SetCapacity(4, 1);
    std::vector<Transform*> all;
    for (int i = 0; i < 20; ++i) {
        all.push_back(make());
        Tween::MoveX(all.back(), 1.0f, 0.1f);
    }
    // Tweens count as playing as soon as they are created, before any frame has run.
    EXPECT_EQ(Tween::PlayingCount(), 20);
    driver.advanceSeconds(0.1);
    for (Transform* t : all) EXPECT_EQ(t->position().x, 1.0f);
    EXPECT_EQ(Tween::PlayingCount(), 0);
}

TEST_F(TweenTiming, AZeroDurationTweenSetsItsEndAtTheNextTweenStage) {
    Transform* t = make();
    bool done = false;
    Tween::Scale(t, 0.0f, 0.0f).OnComplete([&] { done = true; });
    // Even with no duration, nothing is written at creation; the end value waits for the tween
    // stage.
    EXPECT_EQ(t->localScale(), Vector3::one());
    driver.advance(1);
    EXPECT_EQ(t->localScale(), Vector3::zero());
    EXPECT_TRUE(done);
}

TEST_F(TweenTiming, AZeroDurationTweenWithoutEndPlaysOnceInsteadOfHanging) {
    // Regression: infinite loops of an empty loop would spin forever.
    Transform* t = make();
    Tween tween = Tween::MoveX(t, 1.0f, 0.0f).SetLoops(-1);
    driver.advance(1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(t->position().x, 1.0f);
    // The tween plays a single loop, ends, and leaves exactly one warning in the log.
    EXPECT_EQ(log.count(LogType::Warning, "without end"), 1);
}

} // namespace
