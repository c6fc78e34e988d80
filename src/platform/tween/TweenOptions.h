#pragma once
// TweenOptions: the named options and controls that every tween handle
// (Tween, Sequence) offers, each returning the handle so calls chain:
//     Tween::Move(t, target, 0.25f).SetEase(Ease::OutBack).OnComplete(...);
// Options are meant to be set right after creation, before the tween's first
// step; a handle with no tween behind it (a failed creation) ignores them.
//
// Defaults: no delay; one loop; ease OutQuad (sequences Linear, punches and
// shakes Linear); game time; not relative; no id; the target of the shortcut
// that made it (none for To/Virtual/DelayedCall).

#include "platform/core/Object.h"
#include "platform/tween/TweenCore.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace Ostrel::Platform {

template <class Self>
class TweenOptions {
public:
    // ---- Options ----------------------------------------------------------------
    // Seconds (on the tween's own clock) before the first loop; a delay inside
    // a sequence is part of the tween's place there.
    Self& SetDelay(float seconds) {
        if (core_) core_->delay = seconds > 0.0f ? seconds : 0.0;
        return self();
    }
    // Back: overshoot (1.70158); elastic: amplitude (1) and period (0.3, in-out 0.45).
    Self& SetEase(Ease ease) { return SetEase(ease, std::numeric_limits<float>::quiet_NaN()); }
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = std::numeric_limits<float>::quiet_NaN()) {
        if (core_) {
            core_->ease = ease;
            core_->easeParam = overshootOrAmplitude;
            core_->easePeriod = period;
            core_->easeCurve = nullptr;
        }
        return self();
    }
    Self& SetEase(EaseCurve curve) {
        if (core_) core_->easeCurve = std::move(curve);
        return self();
    }
    // loops: how many times it plays; -1 without end (never completes).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (core_) core_->setLoops(loops, type);
        return self();
    }
    // Game time (default) or real time, unaffected by Time::timeScale.
    Self& SetUpdate(UpdateType type) {
        if (core_) core_->updateType = type;
        return self();
    }
    // true: real time. For the familiar spelling SetUpdate(true).
    Self& SetUpdate(bool realTime) { return SetUpdate(realTime ? UpdateType::Real : UpdateType::Game); }
    Self& SetId(std::string id) {
        if (core_) core_->id = std::move(id);
        return self();
    }
    // The target kills by target find it by. An Object target is also watched:
    // once it is freed the tween stops without touching anything.
    Self& SetTarget(Object* target) {
        if (core_) core_->setTarget(target, target ? target->anchor() : nullptr);
        return self();
    }
    Self& SetTarget(const void* target) {
        if (core_) core_->setTarget(target, nullptr);
        return self();
    }
    Self& SetTarget(std::nullptr_t) { return SetTarget(static_cast<const void*>(nullptr)); }

    // ---- Callbacks ----------------------------------------------------------------
    // When the delay has passed and the tween starts, once.
    Self& OnStart(std::function<void()> f) { return setCallback(&detail::TweenCore::onStart, std::move(f)); }
    // After every step's value is applied.
    Self& OnUpdate(std::function<void()> f) { return setCallback(&detail::TweenCore::onUpdate, std::move(f)); }
    // At the end of every loop.
    Self& OnStepComplete(std::function<void()> f) {
        return setCallback(&detail::TweenCore::onStepComplete, std::move(f));
    }
    // At the end, after the exact end value is set; not when killed.
    Self& OnComplete(std::function<void()> f) { return setCallback(&detail::TweenCore::onComplete, std::move(f)); }
    // When it dies: killed, or finished (right after OnComplete).
    Self& OnKill(std::function<void()> f) { return setCallback(&detail::TweenCore::onKill, std::move(f)); }

    // ---- Control --------------------------------------------------------------------
    // Stops where it is, without OnComplete; Kill(true) first sets the end
    // value and runs OnComplete. OnKill runs either way.
    void Kill(bool complete = false) const {
        if (core_) core_->kill(complete);
    }
    void Complete() const { Kill(true); }
    void Pause() const {
        if (core_) core_->setPaused(true);
    }
    void Play() const {
        if (core_) core_->setPaused(false);
    }
    // Alive: neither finished nor killed (nor stopped with its target).
    bool IsActive() const { return core_ && core_->alive() && !core_->targetGone(); }
    bool IsPlaying() const { return IsActive() && !core_->paused(); }
    bool IsComplete() const { return core_ && core_->reachedEnd(); }
    int CompletedLoops() const { return core_ ? core_->completedLoops() : 0; }
    // Seconds of one loop, or of every loop and the delay.
    float Duration(bool includeLoops = true) const {
        if (!core_) return 0.0f;
        return static_cast<float>(includeLoops ? core_->fullDuration() : core_->duration);
    }
    float Elapsed() const { return core_ ? static_cast<float>(core_->position()) : 0.0f; }
    const std::string& id() const {
        static const std::string none;
        return core_ ? core_->id : none;
    }
    const void* target() const { return core_ ? core_->target : nullptr; }

    // A handle tests true while it refers to a tween (even a finished one).
    explicit operator bool() const { return core_ != nullptr; }
    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

protected:
    TweenOptions() = default;
    explicit TweenOptions(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    Self& self() { return static_cast<Self&>(*this); }
    Self& setCallback(std::function<void()> detail::TweenCore::*slot, std::function<void()> f) {
        if (core_) (*core_).*slot = std::move(f);
        return self();
    }

    std::shared_ptr<detail::TweenCore> core_;
};

} // namespace Ostrel::Platform
