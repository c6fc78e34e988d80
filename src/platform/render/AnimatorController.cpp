/*
 * Builds the table of states, parameters and transitions that animators read. The authoring calls
 * return the controller so they can be chained, and a rejected state or transition is logged and
 * left out. The shortcuts all go through addTransition(), which checks the transition and
 * registers the parameters it names. Lookups are linear searches by name.
 */
#include "platform/render/AnimatorController.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace Ostrel::Platform {

AnimatorController& AnimatorController::addState(std::string name, std::shared_ptr<AnimationClip> clip, float speed) {
    // Names must be unique because state() finds a state by name alone; the first one added stays.
    if (state(name)) {
        Log::Error("animator controller: state '" + name + "' is already there");
        return *this;
    }
    states_.push_back({std::move(name), std::move(clip), speed});
    return *this;
}

AnimatorController& AnimatorController::addTrigger(std::string name) {
    if (!hasTrigger(name)) triggers_.push_back(std::move(name));
    return *this;
}

AnimatorController& AnimatorController::addBool(std::string name, bool defaultValue) {
    // A repeated name keeps its first default. addTransition() registers missing bools as false,
    // so a bool that starts true must be added before a transition names it.
    if (!hasBool(name)) bools_.emplace_back(std::move(name), defaultValue);
    return *this;
}

AnimatorController& AnimatorController::addTransition(Transition transition) {
    if (transition.conditions.empty() && !transition.exitTime) {
        Log::Error("animator controller: a transition from '" + transition.from + "' to '" + transition.to +
                   "' has neither a condition nor an exit time; dropped");
        return *this;
    }
    // Only the target is checked, as `from` may be AnyState, which is not a state in the list.
    if (!state(transition.to)) {
        Log::Error("animator controller: a transition goes to the unknown state '" + transition.to + "'; dropped");
        return *this;
    }
    for (const Condition& c : transition.conditions) {
        if (c.kind == ConditionKind::Trigger) addTrigger(c.parameter);
        else addBool(c.parameter);
    }
    transitions_.push_back(std::move(transition));
    return *this;
}

AnimatorController& AnimatorController::onTrigger(std::string from, std::string to, std::string trigger) {
    return addTransition({std::move(from), std::move(to), {{ConditionKind::Trigger, std::move(trigger)}}, std::nullopt});
}

AnimatorController& AnimatorController::onBool(std::string from, std::string to, std::string parameter, bool value) {
    return addTransition({std::move(from), std::move(to),
                          {{value ? ConditionKind::BoolTrue : ConditionKind::BoolFalse, std::move(parameter)}},
                          std::nullopt});
}

AnimatorController& AnimatorController::onClipEnd(std::string from, std::string to) {
    // An exit time of 1 with no conditions. The animator treats a state without a clip as already
    // at its end, so such a state is left at once.
    return addTransition({std::move(from), std::move(to), {}, 1.0f});
}

const AnimatorController::State* AnimatorController::state(const std::string& name) const {
    auto it = std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.name == name; });
    // Points into states_, so a later addState() may invalidate it; finish building before
    // animators use the controller.
    return it == states_.end() ? nullptr : &*it;
}

bool AnimatorController::hasTrigger(const std::string& name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

bool AnimatorController::hasBool(const std::string& name) const {
    return std::any_of(bools_.begin(), bools_.end(), [&](const auto& b) { return b.first == name; });
}

} // namespace Ostrel::Platform
