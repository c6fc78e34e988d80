#pragma once
// AnimatorController: the states an Animator moves between and when.
//
// A state plays one clip (or none: a state that only waits) at a speed. The
// first state added is the entry state. Parameters are triggers (set, then
// used up by the first transition that fires on them) and bools.
//
// A transition goes from a state (or from any state, AnyState) to another
// when all its conditions hold; with an exit time it also waits until the
// state's normalised time (played time / clip length) reaches that value
// (1: the clip's end). A transition with neither conditions nor exit time
// is not allowed (it would fire every frame) and is dropped with an error.
// Transitions are checked in the order added, any-state ones first; a
// transition to the state already playing from AnyState is skipped unless
// canTransitionToSelf. Transitions are immediate (no blending).
//
// States come before the transitions that name them (a transition to an
// unknown state is dropped with an error). Shared between animators; built
// once, then only read.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ostrel::Platform {

class AnimationClip;

class AnimatorController {
public:
    static constexpr const char* AnyState = "Any State";

    enum class ConditionKind { Trigger, BoolTrue, BoolFalse };
    struct Condition {
        ConditionKind kind;
        std::string parameter;
    };
    struct Transition {
        std::string from; // a state name or AnyState
        std::string to;
        std::vector<Condition> conditions;
        std::optional<float> exitTime; // normalised
        bool canTransitionToSelf = false;
    };
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1.0f;
    };

    // ---- Authoring -----------------------------------------------------------------
    AnimatorController& addState(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1.0f);
    AnimatorController& addTrigger(std::string name);
    AnimatorController& addBool(std::string name, bool defaultValue = false);
    AnimatorController& addTransition(Transition transition);
    // Shortcuts for the common cases.
    AnimatorController& onTrigger(std::string from, std::string to, std::string trigger);
    AnimatorController& onBool(std::string from, std::string to, std::string parameter, bool value);
    AnimatorController& onClipEnd(std::string from, std::string to);

    // ---- Reading --------------------------------------------------------------------------
    const std::vector<State>& states() const { return states_; }
    const State* state(const std::string& name) const;
    const std::vector<Transition>& transitions() const { return transitions_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    const std::vector<std::pair<std::string, bool>>& bools() const { return bools_; }
    bool hasTrigger(const std::string& name) const;
    bool hasBool(const std::string& name) const;

private:
    std::vector<State> states_;
    std::vector<std::string> triggers_;
    std::vector<std::pair<std::string, bool>> bools_;
    std::vector<Transition> transitions_;
};

} // namespace Ostrel::Platform
