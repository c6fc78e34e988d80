// The frame order, the clock, routines and delayed calls.

#include "platform/core/Task.h"
#include "platform/core/Time.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;

namespace {

// Pins down the timing of the frame loop: the order of its steps, the scaled and capped clock,
// coroutines, tasks and delayed calls. A test starts work on a component, moves the clock on with
// driver.advance or engine.step, and compares exact frame numbers or recorded strings. Those
// strings go to the file-wide journal, emptied by the FrameTest constructor, or to the steps list
// of the Runner that RoutineTest creates before the test body. The expected frame counts assume 60
// frames a second unless a test sets its own step or time scale.
std::vector<std::string> journal;

class FrameTest : public EngineTest {
protected:
    FrameTest() { journal.clear(); }
};

struct StageProbe : Component {
    int fixed = 0;
    void Start() override {
        journal.push_back("Start");
        // A delay of zero still waits for the call step, which comes after Update in the same
        // frame.
        Invoke("call", 0.0f, [] { journal.push_back("Invoke"); });
        StartCoroutine(Run());
    }
    Routine Run() {
        co_await NextFrame{};
        journal.push_back("Routine");
    }
    void Update() override { journal.push_back("Update"); }
    void LateUpdate() override { journal.push_back("LateUpdate"); }
    void FixedUpdate() override {
        ++fixed;
        journal.push_back("FixedUpdate");
    }
};

TEST_F(FrameTest, OneFrameRunsItsStepsInTheDocumentedOrder) {
    for (auto stage : {FrameStage::FixedStep, FrameStage::Input, FrameStage::Tweens, FrameStage::Animation,
                       FrameStage::Draw, FrameStage::EndOfFrame}) {
        // Indexed by the numeric value of FrameStage, so the order here must follow the enum's; a
        // stage inserted there would shift the labels.
        static const char* names[] = {"Triggers", "Input", "Tweens", "Animation", "Draw", "EndOfFrame"};
        // The stage is captured by value because the loop variable is gone when the callback runs.
        engine.onStage(stage, [stage] { journal.push_back(names[static_cast<int>(stage)]); });
    }
    MainThread::Post([] { journal.push_back("Posted"); });
    GameObject::Create("probe")->AddComponent<StageProbe>();
    driver.setFrameSeconds(0.02);
    driver.advance(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Posted", "Triggers", "Input", "Start", "Update", "Invoke", "Tweens",
                                                 "Animation", "LateUpdate", "Draw", "EndOfFrame"}))
        << "FixedUpdate has not run: the component had not started at the fixed step";
    journal.clear();
    driver.advance(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"FixedUpdate", "Triggers", "Input", "Update", "Routine", "Tweens",
                                                 "Animation", "LateUpdate", "Draw", "EndOfFrame"}));
}

TEST_F(FrameTest, TheClockScalesCapsAndCountsFixedSteps) {
    auto* probe = GameObject::Create("probe")->AddComponent<StageProbe>();
    // This frame gets the probe started, since FixedUpdate is skipped before Start; the counter is
    // then reset for an exact count.
    driver.advance(1);
    probe->fixed = 0;
    // One second adds 60 frames to the first one, hence 61, and holds 1.0 / 0.02 = 50 fixed steps.
    driver.advanceSeconds(1.0);
    EXPECT_EQ(probe->fixed, 50) << "0.02 s fixed steps";
    EXPECT_EQ(Time::frameCount(), 61);
    EXPECT_NEAR(Time::time(), 61.0 / 60.0, 1e-5);

    Time::setTimeScale(0.5f);
    engine.step(0.1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    Time::setTimeScale(1.0f);
    // The cap applies to game time: of 2 s it lets 1/3 s through, while the unscaled delta keeps
    // all of it.
    engine.step(2.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f) << "a long hitch is capped";
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
    Time::setTimeScale(0.0f);
    float before = Time::time();
    driver.advance(10);
    EXPECT_EQ(Time::time(), before);
    // The unscaled steps add up to 61/60 + 0.1 + 2.0 + 10/60, about 3.28 s, because real time also
    // runs while the scale is 0.
    EXPECT_GT(Time::realtimeSinceStartup(), 3.0f);
}

TEST_F(FrameTest, RunUntilStopsWhenThePredicateHoldsOrAtItsLimit) {
    // Stops in the frame that satisfies the predicate, at 5, well before the limit; the second
    // call uses up its 10 frames and ends at 15.
    EXPECT_TRUE(driver.runUntil([] { return Time::frameCount() >= 5; }, 100));
    EXPECT_EQ(Time::frameCount(), 5);
    EXPECT_FALSE(driver.runUntil([] { return false; }, 10));
    EXPECT_EQ(Time::frameCount(), 15);
}

// ---- Routines ----------------------------------------------------------------------

struct Runner : Component {
    std::vector<std::string> steps;
    std::int64_t resumedAt = -1;

    Routine Timed(float seconds) {
        steps.push_back("begin");
        co_await WaitForSeconds{seconds};
        resumedAt = Time::frameCount();
        steps.push_back("end");
    }
    Routine Realtime(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        resumedAt = Time::frameCount();
    }
    Routine Until(bool* flag) {
        // The caller's flag is read through the pointer in later frames, so it must outlive both
        // waits.
        co_await WaitUntil{[flag] { return *flag; }};
        steps.push_back("until");
        co_await WaitWhile{[flag] { return *flag; }};
        steps.push_back("while");
    }
    // A predicate holding owned values, named before the wait as the
    // compiler needs (see WaitUntil).
    Routine UntilOwned(std::shared_ptr<bool> flag, std::string label) {
        auto ready = [flag, label] { return *flag && !label.empty(); };
        co_await WaitUntil{ready};
        steps.push_back(label);
    }
    Routine Child() {
        co_await NextFrame{};
        co_await NextFrame{};
        steps.push_back("child");
    }
    Routine Parent() {
        co_await Child();
        steps.push_back("parent");
    }
    Routine Forever() {
        while (true) {
            steps.push_back("tick");
            // Written here as well because steps disappears with the component, and one test
            // checks for ticks after destroying it.
            journal.push_back("tick");
            co_await NextFrame{};
        }
    }
    Routine Throws() {
        // Puts the throw into a later frame, so it surfaces in the frame loop and not inside
        // StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
    // The task is taken by value so that the suspended coroutine holds its own copy instead of a
    // reference that could dangle.
    Routine AwaitTask(Task<int> task) {
        co_await task;
        steps.push_back("task=" + std::to_string(task.Result()));
    }
};

class RoutineTest : public FrameTest {
protected:
    Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, StartingRunsSynchronouslyToTheFirstWait) {
    runner->StartCoroutine(runner->Timed(1.0f));
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, ATimedWaitResumesOnTheFirstFrameWithEnoughElapsed) {
    struct Case {
        float seconds;
        std::int64_t frame; // at 60 frames a second, started in frame 0
    };
    // At 60 frames a second 0.5 s is 30 frames, while 0.51 s is 30.6 and so resumes on the 31st; a
    // wait of 0 still takes one frame.
    for (Case c : {Case{0.0f, 1}, Case{0.5f, 30}, Case{0.51f, 31}, Case{1.0f / 60.0f, 1}, Case{0.1f, 6}}) {
        runner->resumedAt = -1;
        // The cases share one clock, so a wait is measured from its own start; the 40 frames below
        // exceed the longest, 31.
        std::int64_t start = Time::frameCount();
        runner->StartCoroutine(runner->Timed(c.seconds));
        driver.advance(40);
        EXPECT_EQ(runner->resumedAt - start, c.frame) << c.seconds << " s";
    }
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    Time::setTimeScale(0.5f);
    std::int64_t start = Time::frameCount();
    runner->StartCoroutine(runner->Timed(0.5f));
    // Half speed adds 1/120 s a frame, so 0.5 s of game time takes 60 frames, against 30 for the
    // real-time wait.
    driver.advance(70);
    EXPECT_EQ(runner->resumedAt - start, 60);
    start = Time::frameCount();
    runner->StartCoroutine(runner->Realtime(0.5f));
    driver.advance(70);
    EXPECT_EQ(runner->resumedAt - start, 30);
}

TEST_F(RoutineTest, PredicateWaitsAreCheckedOnceAFrame) {
    // Starts true, so the WaitUntil condition already holds and the empty list below shows that a
    // frame has to pass anyway.
    bool flag = true;
    runner->StartCoroutine(runner->Until(&flag));
    EXPECT_TRUE(runner->steps.empty()) << "never resumes in the frame the wait began";
    driver.advance(1);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"until"}));
    driver.advance(3);
    EXPECT_EQ(runner->steps.size(), 1u);
    flag = false;
    driver.advance(1);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"until", "while"}));
}

TEST_F(RoutineTest, APredicateWithOwnedCapturesIsReleasedExactlyOnce) {
    auto flag = std::make_shared<bool>(false);
    // 64 characters are too many for the inline buffer of common std::string implementations, so
    // copies of the predicate own heap memory too.
    runner->StartCoroutine(runner->UntilOwned(flag, std::string(64, 'w')));
    driver.advance(2);
    EXPECT_GT(flag.use_count(), 1) << "the wait holds its predicate";
    *flag = true;
    driver.advance(2);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{std::string(64, 'w')}));
    EXPECT_EQ(flag.use_count(), 1) << "every copy of the predicate released once";
}

TEST_F(RoutineTest, ARoutineWaitsForAnotherAndGoesOnRightAfterIt) {
    runner->StartCoroutine(runner->Parent());
    driver.advance(1);
    EXPECT_TRUE(runner->steps.empty());
    driver.advance(1);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"child", "parent"}));

    RoutineHandle child = runner->StartCoroutine(runner->Child());
    struct Watcher : Component {
        bool done = false;
        Routine Watch(RoutineHandle h) {
            co_await h;
            done = true;
        }
    };
    auto* watcher = GameObject::Create("watcher")->AddComponent<Watcher>();
    watcher->StartCoroutine(watcher->Watch(child));
    // No frame is advanced after this call: the watcher is resumed within StopCoroutine itself.
    runner->StopCoroutine(child);
    EXPECT_TRUE(child.isDone());
    EXPECT_TRUE(watcher->done) << "stopping a routine releases whoever waits on it";
}

TEST_F(RoutineTest, StopRules) {
    // Forever ticks once when started and once a frame, so two frames give 3 entries.
    RoutineHandle h = runner->StartCoroutine(runner->Forever());
    driver.advance(2);
    runner->StopCoroutine(h);
    driver.advance(2);
    EXPECT_EQ(runner->steps.size(), 3u) << "stopped by handle";

    runner->steps.clear();
    runner->StartCoroutine(runner->Forever());
    runner->setEnabled(false);
    driver.advance(2);
    EXPECT_EQ(runner->steps.size(), 3u) << "disabling only the component does not stop it";

    runner->steps.clear();
    runner->gameObject()->SetActive(false);
    driver.advance(2);
    EXPECT_TRUE(runner->steps.empty()) << "deactivating the object stops it";
    runner->gameObject()->SetActive(true);
    driver.advance(2);
    EXPECT_TRUE(runner->steps.empty()) << "and it does not come back";

    runner->StartCoroutine(runner->Forever());
    runner->StartCoroutine(runner->Forever());
    // Drops the ticks made synchronously by the two starts, so whatever remains would come from
    // after the stop.
    runner->steps.clear();
    runner->StopAllCoroutines();
    driver.advance(2);
    EXPECT_TRUE(runner->steps.empty());

    runner->StartCoroutine(runner->Forever());
    Ref<Runner> gone = runner;
    Object::Destroy(runner->gameObject());
    driver.advance(1); // it still runs in the frame of the Destroy call
    journal.clear();
    driver.advance(2);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(journal.empty()) << "destroying stops it";
}

TEST_F(RoutineTest, AnInactiveObjectStartsNothingAndAnEmptyRoutineIsDone) {
    runner->gameObject()->SetActive(false);
    // Forever records a tick before its first wait, so the empty list shows that its body was not
    // entered at all.
    RoutineHandle h = runner->StartCoroutine(runner->Forever());
    EXPECT_TRUE(h.isDone());
    EXPECT_TRUE(runner->steps.empty());
    EXPECT_EQ(log.count(LogType::Warning, "inactive"), 1);
    runner->gameObject()->SetActive(true);
    EXPECT_TRUE(runner->StartCoroutine(Routine{}).isDone());
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    RoutineHandle bad = runner->StartCoroutine(runner->Throws());
    runner->StartCoroutine(runner->Forever());
    driver.advance(2);
    EXPECT_TRUE(bad.isDone());
    EXPECT_EQ(log.count(LogType::Exception, "routine failed"), 1);
    EXPECT_EQ(runner->steps.size(), 3u);
}

TEST_F(RoutineTest, ATaskCompletesOnALaterFrameAndWakesItsRoutine) {
    TaskSource<int> source;
    runner->StartCoroutine(runner->AwaitTask(source.GetTask()));
    // Completion is put off to the next frame, where the waiting routine is resumed as well.
    source.SetResult(5);
    EXPECT_FALSE(source.GetTask().IsCompleted()) << "never inside the call";
    driver.advance(1);
    EXPECT_TRUE(source.GetTask().IsCompleted());
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"task=5"}));

    Task<int> failed = Task<int>::FromError("no network");
    bool continued = false;
    // Even a task that has failed already runs its continuation in a later frame.
    failed.ContinueWithOnMainThread([&](const Task<int>& t) { continued = t.IsFaulted() && t.Error() == "no network"; });
    EXPECT_FALSE(continued);
    driver.advance(1);
    EXPECT_TRUE(continued);
}

// ---- Delayed calls -------------------------------------------------------------------

struct Caller : Component {};

TEST_F(FrameTest, DelayedCallsRunByDueTimeThenSchedulingOrder) {
    auto* c = GameObject::Create("c")->AddComponent<Caller>();
    // "a" is due at frame 3; "b" and "c" share frame 6 and keep the order of these calls.
    c->Invoke("b", 0.1f, [] { journal.push_back("b"); });
    c->Invoke("a", 0.05f, [] { journal.push_back("a"); });
    c->Invoke("c", 0.1f, [] { journal.push_back("c"); });
    driver.advance(10);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(c->IsInvoking());
}

TEST_F(FrameTest, RepeatingCallsCancelAndStopWithTheirOwner) {
    auto* c = GameObject::Create("c")->AddComponent<Caller>();
    int ticks = 0;
    c->InvokeRepeating("CheckInternetConnection", 0.0f, 0.5f, [&] { ++ticks; });
    EXPECT_TRUE(c->IsInvoking("CheckInternetConnection"));
    // Calls fall on frames 1, 31 and 61, which is where the three advances end.
    driver.advance(1);
    EXPECT_EQ(ticks, 1) << "a delay of 0 runs at the next call step";
    driver.advance(30);
    EXPECT_EQ(ticks, 2);
    c->gameObject()->SetActive(false);
    driver.advance(30);
    EXPECT_EQ(ticks, 3) << "deactivation does not cancel delayed calls";
    c->CancelInvoke("CheckInternetConnection");
    EXPECT_FALSE(c->IsInvoking("CheckInternetConnection"));
    driver.advance(60);
    EXPECT_EQ(ticks, 3);

    c->Invoke("StartGameMaanger", 5.0f, [&] { ++ticks; });
    Object::Destroy(c->gameObject());
    driver.advanceSeconds(6.0);
    EXPECT_EQ(ticks, 3) << "cancelled when the owner is destroyed";
}

TEST_F(FrameTest, ACallScheduledByACallWaitsForTheNextFrame) {
    auto* c = GameObject::Create("c")->AddComponent<Caller>();
    c->Invoke("outer", 0.0f, [&] {
        journal.push_back("outer@" + std::to_string(Time::frameCount()));
        // Scheduled while calls are being run, so it goes to frame 2 despite the zero delay;
        // otherwise a call that reschedules itself this way could keep one frame busy forever.
        c->Invoke("inner", 0.0f, [] { journal.push_back("inner@" + std::to_string(Time::frameCount())); });
    });
    driver.advance(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"outer@1", "inner@2"}));
}

} // namespace
