#pragma once
// Animator: plays an AnimatorController's states on its object, at
// FrameStage::Animation, in game time (scaled; unscaled with
// setUpdateUnscaled).
//
// Each frame, for an enabled animator on an active object:
//   1. the state's time advances by deltaTime x speed x the state's speed
//      (not on the frame the state was entered);
//   2. the clip's events between the old and the new time are called;
//   3. the first transition whose conditions (and exit time) hold fires: its
//      triggers are used up and the new state starts at time 0 (at most one
//      transition per frame);
//   4. the current state's clip is sampled at its time (wrapped for a
//      looping clip, held at the end otherwise).
// So a trigger set in Update shows its new state's first pose in the same
// frame. Triggers stay set until a transition uses them (or ResetTrigger).
// The entry state starts when the animator is first enabled with a
// controller (or when a controller is set); disabling it freezes the pose,
// enabling it again continues. Unknown parameter names log a warning once.

#include "platform/core/Component.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace Ostrel::Platform {

class AnimatorController;
class AnimationClip;

class Animator : public Component {
public:
    Animator() = default;
    Animator(const Animator&) = default;

    // ---- Setup ---------------------------------------------------------------------
    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
    // Resets parameters to their defaults and enters the entry state.
    void setController(std::shared_ptr<AnimatorController> controller);
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    bool updateUnscaled() const { return unscaled_; }
    void setUpdateUnscaled(bool on) { unscaled_ = on; }

    // ---- Parameters ----------------------------------------------------------------
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // ---- State -----------------------------------------------------------------------
    // Jumps to a state now (sampled at the next Animation stage).
    void Play(std::string_view state, float normalizedTime = 0.0f);
    const std::string& currentStateName() const { return state_; }
    bool IsInState(std::string_view name) const { return state_ == name; }
    // Seconds played in the current state.
    float stateTime() const { return time_; }
    // stateTime / clip length (0 for a state without a clip).
    float normalizedTime() const;

    // Runs one Animation-stage step (AnimationSystem calls it).
    void tick(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void enter(const std::string& state, float time);
    bool conditionsHold(std::size_t transition) const;
    void warnUnknown(std::string_view name) const;

    std::shared_ptr<AnimatorController> controller_;
    float speed_ = 1.0f;
    bool unscaled_ = false;
    std::string state_;
    float time_ = 0.0f;
    bool justEntered_ = false;
    bool started_ = false;
    std::set<std::string, std::less<>> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    mutable std::set<std::string, std::less<>> warned_;
};

} // namespace Ostrel::Platform
