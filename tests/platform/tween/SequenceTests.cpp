// Sequences: placement, timing, callbacks, loops and nesting.

#include "platform/core/Time.h"
#include "platform/tween/Sequence.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;

namespace {

// 0.1 s frames, and a journal of "what@seconds".
class SequenceTest : public EngineTest {
protected:
    SequenceTest() { driver.setFrameSeconds(0.1); }
    Transform* make(const char* name = "piece") { return GameObject::Create(name)->transform(); }
    // The label is captured by value because the callback runs long after this call has returned.
    // The callback also keeps a pointer to the fixture, whose journal it fills.
    std::function<void()> note(std::string what) {
        return [this, what] {
            char at[32];
            // The stamp is the time of the frame that ran the callback, not the moment it was due:
            // something due at 0.35 is noted as 0.4. Unscaled time goes on even when the time
            // scale is zero.
            std::snprintf(at, sizeof at, "@%.1f", Time::unscaledTime());
            journal.push_back(what + at);
        };
    }
    // Linear, so that a position is directly the share of the time gone by and the expected values
    // can be worked out by hand.
    Tween linearX(Transform* t, float x, float seconds) { return Tween::MoveX(t, x, seconds).SetEase(Ease::Linear); }
    std::vector<std::string> journal;
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensInTime) {
    Transform* a = make("a");
    Transform* b = make("b");
    Transform* c = make("c");
    Transform* d = make("d");
    Sequence seq = Sequence::Create()
                       .Append(linearX(a, 1.0f, 0.2f).OnComplete(note("a")))  // 0.0 - 0.2
                       .AppendInterval(0.1f)                                  // 0.2 - 0.3
                       .Append(linearX(b, 1.0f, 0.2f).OnComplete(note("b")))  // 0.3 - 0.5
                       .Join(linearX(c, 1.0f, 0.4f).OnComplete(note("c")))    // 0.3 - 0.7
                       .Insert(0.1f, linearX(d, 1.0f, 0.1f).OnComplete(note("d"))) // 0.1 - 0.2
                       .AppendCallback(note("callback"))                      // 0.7
                       .OnComplete(note("sequence"));
    // The end is that of the longest child, c, not of the last one appended. The callback
    // therefore goes to 0.7 and not to 0.5, where b ends.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.7f);
    driver.advance(3);
    EXPECT_FLOAT_EQ(a->position().x, 1.0f);
    EXPECT_NEAR(b->position().x, 0.0f, 1e-5f) << "b waits for the interval";
    driver.advance(1);
    // At 0.4 both have run for 0.1 s: half of b's 0.2 s and a quarter of c's 0.4 s.
    EXPECT_NEAR(b->position().x, 0.5f, 1e-5f);
    EXPECT_NEAR(c->position().x, 0.25f, 1e-5f) << "joined: starts with b";
    driver.advance(4);
    // Where times are equal the order still counts: a is noted before d, and the sequence
    // completes after its last child and its last callback.
    EXPECT_EQ(journal, (std::vector<std::string>{"a@0.2", "d@0.2", "b@0.5", "c@0.7", "callback@0.7", "sequence@0.7"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, ChildrenStartFromWhereThePreviousOnesLeftThem) {
    Transform* t = make();
    Sequence::Create()
        .Append(linearX(t, 2.0f, 0.2f))
        .Append(Tween::MoveX(t, 1.0f, 0.2f).SetRelative().SetEase(Ease::Linear))
        .Append(linearX(t, 0.0f, 0.2f));
    driver.advance(3);
    EXPECT_NEAR(t->position().x, 2.5f, 1e-5f) << "the relative move reads 2 when it starts";
    // From 0.3 to 0.55, so no frame falls on the second child's end at 0.4. That child must still
    // be brought to 3 before the third reads its start; a third child starting from the 2.5 last
    // shown would stand at 0.625, not 0.75.
    engine.step(0.25); // jumps over the second's end into the third
    EXPECT_NEAR(t->position().x, 3.0f - 3.0f * 0.75f, 1e-5f) << "the third starts from 3, where the second ended";
    driver.advance(2);
    EXPECT_EQ(t->position().x, 0.0f);
}

TEST_F(SequenceTest, PrependAndPrependIntervalPushEverythingLater) {
    Transform* t = make();
    // The move is first at 0 - 0.2, the prepended call pushes it to 0.1 - 0.3, and the interval
    // pushes both by another 0.25. The callback is inserted after that, so its 0 is the final
    // start of the sequence.
    Sequence seq = Sequence::Create()
                       .Append(linearX(t, 1.0f, 0.2f).OnStart(note("second")))
                       .Prepend(Tween::DelayedCall(0.1f, note("first")).SetUpdate(UpdateType::Game))
                       .PrependInterval(0.25f)
                       .InsertCallback(0.0f, note("zero"));
    // zero at 0, the call over 0.25 - 0.35, the move over 0.35 - 0.55
    EXPECT_FLOAT_EQ(seq.Duration(), 0.55f);
    driver.advance(6);
    // The call ends and the move starts at the same 0.35. Both show up in the frame at 0.4 and
    // must keep that order.
    EXPECT_EQ(journal, (std::vector<std::string>{"zero@0.1", "first@0.4", "second@0.4"}));
}

TEST_F(SequenceTest, NestedSequencesPlayInTheirPlace) {
    Transform* t = make();
    Sequence inner = Sequence::Create()
                         .Append(linearX(t, 1.0f, 0.2f))
                         .AppendCallback(note("inner callback"))
                         .Append(linearX(t, 2.0f, 0.2f));
    Sequence outer = Sequence::Create()
                         .AppendInterval(0.1f)
                         .Append(inner)
                         .AppendCallback(note("outer callback"))
                         .OnComplete(note("outer done"));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);
    driver.advance(2);
    // At 0.2 the inner sequence is 0.1 s old, since it begins after the interval. Its callback, at
    // 0.2 in its own time, falls at 0.3 in the outer one.
    EXPECT_NEAR(t->position().x, 0.5f, 1e-5f);
    driver.advance(3);
    EXPECT_EQ(t->position().x, 2.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"inner callback@0.3", "outer callback@0.5", "outer done@0.5"}));
}

TEST_F(SequenceTest, RestartLoopsRewindEveryChildAndRunTheCallbacksEachLoop) {
    Transform* t = make();
    int steps = 0;
    Sequence::Create()
        .Append(linearX(t, 1.0f, 0.2f))
        .Append(linearX(t, 3.0f, 0.2f))
        .AppendCallback([&] { ++steps; })
        .SetLoops(2);
    driver.advance(3);
    // One loop lasts 0.4 s, so 0.3 is halfway through the second child, between 1 and 3.
    EXPECT_NEAR(t->position().x, 2.0f, 1e-5f);
    driver.advance(2);
    // At 0.5 the second loop is 0.1 s old. The first child must use the start it read in the first
    // loop, 0, and not the 3 at which that loop ended.
    EXPECT_NEAR(t->position().x, 0.5f, 1e-5f) << "back to the first child's start, then on";
    EXPECT_EQ(steps, 1);
    driver.advance(3);
    EXPECT_EQ(t->position().x, 3.0f);
    EXPECT_EQ(steps, 2);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheSequenceBackwards) {
    Transform* t = make();
    Sequence seq = Sequence::Create()
                       .Append(linearX(t, 1.0f, 0.2f))
                       .Append(linearX(t, 3.0f, 0.2f))
                       .SetLoops(2, LoopType::Yoyo);
    driver.advance(5);
    // At 0.5 the way back is 0.1 s old, which is the same place as 0.3 on the way out. At 0.7 it
    // matches 0.1, halfway through the first child.
    EXPECT_NEAR(t->position().x, 2.0f, 1e-5f);
    driver.advance(2);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-5f);
    driver.advance(1);
    EXPECT_EQ(t->position().x, 0.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, KillingASequenceStopsItsChildrenWhereTheyAre) {
    Transform* t = make();
    bool childCompleted = false;
    Tween child = linearX(t, 1.0f, 0.4f).OnComplete([&] { childCompleted = true; });
    // One flag serves both completions, as neither the child's nor the sequence's may run after a
    // plain kill.
    Sequence seq = Sequence::Create().Append(child).OnComplete([&] { childCompleted = true; });
    driver.advance(2);
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
    driver.advance(5);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-5f);
    EXPECT_FALSE(childCompleted);

    Transform* u = make("u");
    Sequence done = Sequence::Create().Append(linearX(u, 1.0f, 0.4f)).Append(linearX(u, 5.0f, 0.4f));
    driver.advance(1);
    // Only 0.1 s has passed, so the second child has not started yet; completing has to carry it
    // to its end too.
    done.Kill(true);
    EXPECT_EQ(u->position().x, 5.0f) << "completing a sequence sets every child's end";
}

TEST_F(SequenceTest, SequenceRefusesWhatItCannotPlay) {
    Transform* t = make();
    Tween running = linearX(t, 1.0f, 1.0f);
    driver.advance(1);
    // The tween has already had a frame, so it is turned away and the sequence stays empty. The
    // duration of 0.2 further down confirms that its 1 s was not added.
    Sequence seq = Sequence::Create().Append(running);
    EXPECT_EQ(log.count(LogType::Warning, "started playing"), 1);
    seq.Append(seq);
    EXPECT_EQ(log.count(LogType::Warning, "itself"), 1);
    Tween endless = linearX(t, 2.0f, 0.2f).SetLoops(-1);
    seq.Append(endless);
    EXPECT_FLOAT_EQ(seq.Duration(), 0.2f) << "a tween without end plays once inside";
    // One frame of 0.1 s starts the sequence without finishing it, and from then on nothing more
    // can be added.
    driver.advance(1);
    seq.AppendInterval(1.0f);
    EXPECT_EQ(log.count(LogType::Warning, "AppendInterval ignored"), 1);
}

TEST_F(SequenceTest, TheSequenceEaseWarpsItsTime) {
    Transform* t = make();
    Sequence::Create().Append(linearX(t, 1.0f, 0.4f)).SetEase(Ease::InQuad);
    driver.advance(2);
    // Half the time gives 0.5 * 0.5 = 0.25 of the sequence, so the child is at 0.1 of its 0.4 s.
    // The child is linear and adds no curve of its own.
    EXPECT_NEAR(t->position().x, 0.25f, 1e-5f);
}

TEST_F(SequenceTest, ASequenceOnRealTimeRunsAtTimeScaleZero) {
    Transform* t = make();
    // The flag on the sequence is enough: the child inside follows its clock and needs no setting
    // of its own.
    Sequence::Create().AppendInterval(0.2f).Append(linearX(t, 1.0f, 0.2f)).SetUpdate(true);
    Time::setTimeScale(0.0f);
    driver.advance(4);
    EXPECT_EQ(t->position().x, 1.0f);
}

} // namespace
