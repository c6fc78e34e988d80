/*
 * Plays a controller's states on a game object: tick() advances the state's time, calls the clip's
 * events, tries the transitions and samples the pose. setController(), Play() and a firing
 * transition all change state through enter(). Events run inside tick() and may switch the state
 * or the controller, so tick() compares state_ with the state it was playing after calling them.
 * Parameters and time belong to each animator, while the controller is only read.
 */
#include "platform/render/Animator.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/AnimationSystem.h"
#include "platform/render/AnimatorController.h"

#include <cmath>

namespace Ostrel::Platform {

// Parameters set before this call are lost, so set them afterwards. A null controller leaves
// state_ empty, and tick() then does nothing.
void Animator::setController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    triggers_.clear();
    bools_.clear();
    state_.clear();
    time_ = 0.0f;
    started_ = false;
    if (!controller_) return;
    for (const auto& [name, value] : controller_->bools()) bools_[name] = value;
    if (!controller_->states().empty()) enter(controller_->states().front().name, 0.0f);
    started_ = true;
}

void Animator::enter(const std::string& state, float time) {
    state_ = state;
    time_ = time;
    // Makes the next tick keep `time` as given and call events from the clip's start. Play at 0.5
    // of a 2 s clip enters at 1 s, and that tick calls the events from 0 to 1 s.
    justEntered_ = true;
}

void Animator::warnUnknown(std::string_view name) const {
    if (!controller_ || warned_.count(name)) return;
    warned_.emplace(name);
    Log::Warning("animator on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                 "': no parameter named '" + std::string(name) + "'");
}

void Animator::SetTrigger(std::string_view name) {
    if (controller_ && !controller_->hasTrigger(std::string(name))) warnUnknown(name);
    // An unknown name is stored even after the warning. Setting a trigger twice before it is used
    // counts once, as this is a set.
    triggers_.emplace(name);
}

void Animator::ResetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it != triggers_.end()) triggers_.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const { return triggers_.count(name) > 0; }

void Animator::SetBool(std::string_view name, bool value) {
    if (controller_ && !controller_->hasBool(std::string(name))) warnUnknown(name);
    bools_[std::string(name)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    // A bool that was never set reads as false, so a BoolFalse condition on it holds.
    return it != bools_.end() && it->second;
}

// An unknown state leaves the current one playing. Triggers and bools are kept either way.
void Animator::Play(std::string_view state, float normalizedTime) {
    if (!controller_) return;
    const auto* s = controller_->state(std::string(state));
    if (!s) {
        Log::Warning("animator: no state named '" + std::string(state) + "'");
        return;
    }
    float length = s->clip ? s->clip->length() : 0.0f;
    enter(s->name, normalizedTime * length);
}

float Animator::normalizedTime() const {
    if (!controller_) return 0.0f;
    const auto* s = controller_->state(state_);
    if (!s || !s->clip) return 0.0f;
    // Not wrapped: 3 s into a looping 2 s clip gives 1.5.
    return time_ / s->clip->length();
}

bool Animator::conditionsHold(std::size_t index) const {
    const auto& t = controller_->transitions()[index];
    for (const auto& c : t.conditions) {
        switch (c.kind) {
        case AnimatorController::ConditionKind::Trigger:
            if (!IsTriggerSet(c.parameter)) return false;
            break;
        case AnimatorController::ConditionKind::BoolTrue:
            if (!GetBool(c.parameter)) return false;
            break;
        case AnimatorController::ConditionKind::BoolFalse:
            if (GetBool(c.parameter)) return false;
            break;
        }
    }
    if (t.exitTime) {
        const auto* s = controller_->state(state_);
        // A state with nothing to play has reached its end at once.
        float normalized = (s && s->clip) ? time_ / s->clip->length() : 1.0f;
        // The small tolerance lets time summed from float steps count as arrived when it lands
        // just short, such as 0.999995 for an exit time of 1. As time is not wrapped, an exit time
        // of 1 on a looping clip holds from the end of the first loop on.
        if (normalized + 1e-5f < *t.exitTime) return false;
    }
    return true;
}

void Animator::tick(float deltaTime) {
    if (!controller_ || state_.empty() || !gameObject()) return;
    const auto* state = controller_->state(state_);
    if (!state) return;

    // 1-2. Time, and the clip's events passed on the way.
    float before = justEntered_ ? -1.0f : time_;
    // fireEvents() leaves out its lower bound, so a fresh state starts from -1 to include events
    // at time 0.
    if (!justEntered_) time_ += deltaTime * speed_ * state->speed;
    justEntered_ = false;
    if (state->clip) {
        const AnimationClip& clip = *state->clip;
        if (!clip.loop()) {
            // With a 1 s clip, a step from 0.9 to 1.1 calls events in (0.9, 1]; the next step
            // starts past the end and calls none.
            if (before < clip.length()) clip.fireEvents(*this, before, std::min(time_, clip.length()));
        } else {
            float len = clip.length();
            float from = before;
            float to = time_;
            long first = from < 0.0f ? 0 : long(std::floor(from / len));
            long last = long(std::floor(to / len));
            // Splits the step into loops. With a 1 s clip, going from 0.8 to 2.3 gives (0.8, 1],
            // then a whole loop from time 0, then 0 up to 0.3. At most 100 loops are handled,
            // which bounds the work of a huge step.
            for (long k = first; k <= last && k - first < 100; ++k) {
                float localFrom = (k == first) ? from - float(k) * len : -1.0f;
                if (from < 0.0f && k == first) localFrom = -1.0f;
                clip.fireEvents(*this, localFrom, std::min(to - float(k) * len, len));
            }
        }
        // An event may have changed the controller or the state.
        if (!controller_ || state_ != state->name) return;
    }

    // 3. The first transition that holds.
    const auto& transitions = controller_->transitions();
    auto tryFrom = [&](bool anyState) -> bool {
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const auto& t = transitions[i];
            bool fromHere = anyState ? t.from == AnimatorController::AnyState : t.from == state_;
            if (!fromHere) continue;
            // Without this skip, an any-state transition on a bool would restart its own state on
            // each tick while the bool holds.
            if (anyState && t.to == state_ && !t.canTransitionToSelf) continue;
            if (!conditionsHold(i)) continue;
            // Only the triggers of the transition that fires are used up; others stay set for
            // later ticks.
            for (const auto& c : t.conditions) {
                if (c.kind == AnimatorController::ConditionKind::Trigger) ResetTrigger(c.parameter);
            }
            enter(t.to, 0.0f);
            return true;
        }
        return false;
    };
    bool moved = tryFrom(true) || tryFrom(false);
    if (moved) {
        state = controller_->state(state_);
        // The new state's events at time 0 are called on the next line, so the next tick may
        // advance normally. Clearing the flag first lets an event that calls Play() set it again.
        justEntered_ = false;
        if (state && state->clip) state->clip->fireEvents(*this, -1.0f, 0.0f);
        if (!controller_ || !state || state_ != state->name) return;
    }

    // 4. The pose.
    if (state->clip) {
        const AnimationClip& clip = *state->clip;
        float t = clip.loop() ? std::fmod(time_, clip.length()) : std::min(time_, clip.length());
        // std::fmod keeps the sign: a looping 1 s clip played backwards to -0.25 s is sampled at
        // 0.75 s.
        if (t < 0.0f) t += clip.length();
        clip.sample(*gameObject(), t);
    }
}

void Animator::OnEnable() {
    if (!started_ && controller_) setController(controller_);
    Engine::current().system<AnimationSystem>().add(this);
}

void Animator::OnDisable() {
    // findSystem() may return null, and then there is no list to leave.
    if (auto* system = Engine::current().findSystem<AnimationSystem>()) system->remove(this);
}

} // namespace Ostrel::Platform
