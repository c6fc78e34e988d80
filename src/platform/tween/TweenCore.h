#pragma once
// TweenCore: the timeline shared by every tween, sequence and delayed call;
// handles (Tween, Sequence) point at one. Game code never touches it.
//
// Timeline: [delay][loop 1][loop 2]... Each loop lasts `duration`; a yoyo
// loop of odd index plays backwards; an incremental loop k starts where loop
// k - 1 ended. The start values are read when the delay has passed (or at
// once by a from-tween).
// Callbacks, in the order they can come in one step: onStart (once, when the
// delay has passed), onUpdate (after each step's value is applied),
// onStepComplete (each loop's end), then at the end the delayed call's
// action, onComplete, and onKill (a finished or killed top-level tween).
// Killing is immediate: the tween is dead at once, onKill runs, and it is
// dropped from the update list after the current tween stage. A tween whose
// target object has been freed is killed silently at its next step: it
// touches nothing and runs no callback.

#include "platform/core/Object.h"
#include "platform/tween/Easing.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace Ostrel::Platform {

enum class LoopType {
    Restart,     // each loop starts again from the start value
    Yoyo,        // odd loops play backwards, from end to start
    Incremental, // each loop continues from where the last one ended
};

enum class UpdateType {
    Game, // scaled game time (Time::deltaTime)
    Real, // unscaled real time (Time::unscaledDeltaTime)
};

namespace detail {

class SequenceCore;

class TweenCore {
public:
    enum class Kind { Value, Shape, Sequence, Call };
    explicit TweenCore(Kind kind) : kind_(kind) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // ---- Settings (set before the tween starts) ----------------------------
    double delay = 0.0;
    double duration = 0.0;
    int loops = 1; // -1: without end
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float easeParam = std::numeric_limits<float>::quiet_NaN();
    float easePeriod = std::numeric_limits<float>::quiet_NaN();
    UpdateType updateType = UpdateType::Game;
    bool relative = false;
    bool snapping = false;
    const void* target = nullptr;
    // Set when the target is an Object: the tween stops touching it once freed.
    std::shared_ptr<Anchor> targetAnchor;

private:
    // The playing state sits with the settings above: every step reads both.
    Kind kind_;
    SequenceCore* parent_ = nullptr;
    double position_ = 0.0;
    int completedLoops_ = 0;
    int appliedLoop_ = 0;
    bool started_ = false;
    bool reachedEnd_ = false;
    bool paused_ = false;
    bool dead_ = false;
    bool killing_ = false;

public:
    EaseCurve easeCurve;
    std::string id;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    std::function<void()> action; // a delayed call's work

    void setTarget(const void* t, std::shared_ptr<Anchor> anchor);
    void setLoops(int count, LoopType type);

    // ---- State ----------------------------------------------------------------
    Kind kind() const { return kind_; }
    bool alive() const { return !dead_; }
    bool started() const { return started_; }
    bool paused() const { return paused_; }
    void setPaused(bool on) { paused_ = on; }
    bool reachedEnd() const { return reachedEnd_; }
    double position() const { return position_; }
    int completedLoops() const { return completedLoops_; }
    bool infinite() const { return loops < 0; }
    // delay + loops x duration; infinity without end.
    double fullDuration() const;
    bool targetGone() const { return targetAnchor && !targetAnchor->object; }
    SequenceCore* parent() const { return parent_; }
    void setParent(SequenceCore* p) { parent_ = p; }
    bool isDescendantOf(const TweenCore* ancestor) const;

    // ---- Playing --------------------------------------------------------------
    // A top-level step of `seconds`; finishes the tween at its end.
    void advance(double seconds);
    // Moves to a position of the whole timeline (delay included); a sequence
    // drives its children this way, forwards and backwards.
    void goTo(double position);
    // Back to the start values without callbacks (a sequence restarting).
    void rewind();
    // Stops now. With `complete`, first sets the end value (of the current
    // loop for a tween without end) and runs the completion callbacks.
    void kill(bool complete);
    // Dead without any callback: the target is gone.
    void killSilently();
    // Drops the callbacks (and what they hold) once the tween is out of every list.
    virtual void release();

protected:
    // Reads the start values; called once, when the delay has passed.
    virtual void startup() {}
    // Sets the value for a point of loop `loopIndex`; loopTime in [0, duration].
    virtual void apply(double loopTime, bool backwards, int loopIndex) = 0;
    // Puts the start values back; sequences rewind their children.
    virtual void rewound() { apply(0.0, false, 0); }
    // Called when the tween dies, after its own onKill (sequences end their children).
    virtual void died(bool silently) { (void)silently; }
    // Progress of a loop after the ease, backwards mirrored.
    float progress(double loopTime, bool backwards) const;
    bool backwardsLoop(int loopIndex) const { return loopType == LoopType::Yoyo && (loopIndex % 2) == 1; }
    void fire(std::function<void()>& callback, const char* what);
    void finish();

private:
    void ensureStarted();
    void complete();
};

// Slack on loop and end boundaries, so that exact multiples of the frame
// time land on the frame a designer expects.
inline constexpr double kTweenTimeSlack = 1e-6;

} // namespace detail
} // namespace Ostrel::Platform
