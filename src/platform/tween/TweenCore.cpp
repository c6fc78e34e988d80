/*
 * Turns elapsed time into a place on the timeline, applies the value there and fires the
 * callbacks. Top-level tweens step through advance, while a sequence places its children with
 * goTo, which starts the tween if needed, catches up on passed loops and applies the current one.
 * At the end a top-level tween finishes and dies. A callback may kill the tween midway, so dead_
 * is tested again before further work.
 */
#include "platform/tween/TweenCore.h"

#include "platform/core/Log.h"
#include "platform/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Ostrel::Platform::detail {

void TweenCore::setTarget(const void* t, std::shared_ptr<Anchor> anchor) {
    target = t;
    targetAnchor = std::move(anchor);
}

void TweenCore::setLoops(int count, LoopType type) {
    // Any negative count means endless, and 0 becomes 1.
    loops = count < 0 ? -1 : std::max(1, count);
    loopType = type;
}

double TweenCore::fullDuration() const {
    if (infinite()) return std::numeric_limits<double>::infinity();
    return delay + loops * std::max(0.0, duration);
}

bool TweenCore::isDescendantOf(const TweenCore* ancestor) const {
    for (const TweenCore* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

float TweenCore::progress(double loopTime, bool backwards) const {
    float u = duration > 0.0 ? static_cast<float>(loopTime / duration) : 1.0f;
    u = std::clamp(u, 0.0f, 1.0f);
    // Mirrored before easing, so a yoyo retraces the same curve: a quarter into a backwards loop
    // evaluates it at 0.75.
    if (backwards) u = 1.0f - u;
    if (easeCurve) {
        if (u <= 0.0f) return 0.0f;
        if (u >= 1.0f) return 1.0f;
        return easeCurve(u);
    }
    return Easing::Evaluate(ease, u, easeParam, easePeriod);
}

void TweenCore::fire(std::function<void()>& callback, const char* what) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Exception(std::string("tween ") + what + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string("tween ") + what + ": unknown exception");
    }
}

void TweenCore::ensureStarted() {
    if (started_) return;
    started_ = true;
    // goTo treats a zero duration as already at the end and copies loops into completedLoops_,
    // which would then be -1.
    if (infinite() && duration <= 0.0) {
        Log::Warning("a tween without end needs a duration above 0; it plays once");
        loops = 1;
    }
    startup();
    if (!dead_) fire(onStart, "onStart");
}

void TweenCore::advance(double seconds) {
    if (dead_ || paused_ || parent_) return;
    // A stopped clock gives a started tween no step, but a new one still goes through so that it
    // can start.
    if (started_ && !(seconds > 0.0)) return;
    goTo(position_ + std::max(0.0, seconds));
}

void TweenCore::goTo(double p) {
    if (dead_) return;
    if (targetGone()) {
        killSilently();
        return;
    }
    if (!(p > 0.0)) p = 0.0;
    const double previous = position_;
    position_ = p;
    if (p + kTweenTimeSlack < delay) {
        if (started_ && p < previous) {
            // Rewound before its start by a sequence: back to the start value.
            rewind();
            // rewind has set position_ to 0, so the requested place is put back.
            position_ = p;
        }
        return;
    }
    ensureStarted();
    if (dead_) return;

    const double t = std::max(0.0, p - delay);
    int loopIndex = 0;
    double loopTime = 0.0;
    bool atEnd = false;
    if (duration <= 0.0) {
        atEnd = true;
        loopIndex = std::max(0, loops - 1);
    } else if (!infinite() && t + kTweenTimeSlack >= loops * duration) {
        atEnd = true;
        loopIndex = loops - 1;
        loopTime = duration;
    } else {
        loopIndex = static_cast<int>(std::floor((t + kTweenTimeSlack) / duration));
        // With 0.5 second loops, t = 0.9999995 counts as loop 2 through the slack; t - 1.0 is then
        // just below 0, hence the clamp.
        loopTime = std::clamp(t - loopIndex * duration, 0.0, duration);
    }

    // Forwards across loop ends: each passed loop reaches its end first.
    for (int k = appliedLoop_; k < loopIndex && duration > 0.0; ++k) {
        apply(duration, backwardsLoop(k), k);
        if (dead_) return;
        completedLoops_ = k + 1;
        appliedLoop_ = k + 1;
        fire(onStepComplete, "onStepComplete");
        if (dead_) return;
    }
    appliedLoop_ = loopIndex;
    apply(duration <= 0.0 ? 0.0 : loopTime, backwardsLoop(loopIndex), loopIndex);
    if (dead_) return;
    fire(onUpdate, "onUpdate");
    if (dead_) return;

    if (!atEnd) {
        reachedEnd_ = false;
        completedLoops_ = loopIndex;
        return;
    }
    if (!reachedEnd_) {
        reachedEnd_ = true;
        completedLoops_ = loops;
        fire(onStepComplete, "onStepComplete");
        if (dead_) return;
        fire(action, "delayed call");
        if (dead_) return;
        fire(onComplete, "onComplete");
        if (dead_) return;
    }
    // A child stays alive at its end so that its sequence can still move it back.
    if (!parent_) finish();
}

void TweenCore::rewind() {
    if (dead_ || !started_) return;
    if (targetGone()) {
        killSilently();
        return;
    }
    // started_ stays set, so replaying neither reads the start values again nor repeats onStart.
    position_ = 0.0;
    appliedLoop_ = 0;
    completedLoops_ = 0;
    reachedEnd_ = false;
    rewound();
}

void TweenCore::complete() {
    ensureStarted();
    if (dead_ || targetGone()) return;
    const int last = infinite() ? appliedLoop_ : std::max(0, loops - 1);
    appliedLoop_ = last;
    // Without end, the current loop is completed: delay 1, duration 2 and loop index 3 give 1 + 4
    // * 2 = 9.
    position_ = infinite() ? delay + (last + 1) * duration : fullDuration();
    apply(duration, backwardsLoop(last), last);
    if (dead_) return;
    fire(onUpdate, "onUpdate");
    if (dead_ || reachedEnd_) return;
    reachedEnd_ = true;
    completedLoops_ = infinite() ? last + 1 : loops;
    fire(onStepComplete, "onStepComplete");
    if (dead_) return;
    fire(action, "delayed call");
    if (dead_) return;
    fire(onComplete, "onComplete");
}

void TweenCore::kill(bool completeFirst) {
    if (dead_ || killing_) return;
    if (completeFirst && !targetGone()) {
        // Makes a Kill from one of the completion callbacks return at once instead of completing
        // again.
        killing_ = true;
        complete();
        killing_ = false;
    }
    if (targetGone()) {
        killSilently();
        return;
    }
    finish();
}

void TweenCore::finish() {
    if (dead_) return;
    // Set before onKill runs, so a Kill inside that callback does nothing.
    dead_ = true;
    fire(onKill, "onKill");
    died(false);
}

void TweenCore::killSilently() {
    if (dead_) return;
    dead_ = true;
    died(true);
}

void TweenCore::release() {
    // A callback that captured its own tween's handle would otherwise keep the core alive in a
    // cycle.
    onStart = nullptr;
    onUpdate = nullptr;
    onStepComplete = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    action = nullptr;
    easeCurve = nullptr;
}

} // namespace Ostrel::Platform::detail
