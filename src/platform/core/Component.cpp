/*
 * Gives a component access to its object's transform and tag, and hands routines and delayed calls
 * to the current Engine, which stores and runs them. The engine keeps routineCount_ and
 * invokeCount_ in step with its own lists. The stop, cancel and query methods here read those
 * counts first, so a component with nothing pending costs no list scan.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Ostrel::Platform {

Component::Component() = default;

// Only the type and the enabled switch carry over. The object pointer, lifecycle flags and counts
// keep their defaults, so a copy starts unattached and not yet awoken until Engine::instantiate
// places it.
Component::Component(const Component& other) : Object(other), type_(other.type_), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (gameObject_ && Engine::exists()) Engine::current().componentEnabledChanged(this);
}

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const { return this->tag() == tag; }

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::current().startRoutine(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) { Engine::current().stopRoutine(handle); }

void Component::StopAllCoroutines() {
    if (routineCount_ > 0) Engine::current().stopRoutines(this);
}

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
    Engine::current().invoke(this, std::move(name), delay, -1.0f, std::move(call));
}

void Component::InvokeRepeating(std::string name, float delay, float rate, std::function<void()> call) {
    // A negative rate marks a single call, as Invoke's -1 does, so a rate of -2 is raised to 0,
    // which repeats once a frame.
    Engine::current().invoke(this, std::move(name), delay, rate < 0.0f ? 0.0f : rate, std::move(call));
}

void Component::CancelInvoke() {
    if (invokeCount_ > 0) Engine::current().cancelInvoke(this, nullptr);
}

void Component::CancelInvoke(std::string_view name) {
    if (invokeCount_ == 0) return;
    std::string key(name);
    Engine::current().cancelInvoke(this, &key);
}

bool Component::IsInvoking() const { return invokeCount_ > 0; }

bool Component::IsInvoking(std::string_view name) const {
    if (invokeCount_ == 0) return false;
    std::string key(name);
    return Engine::current().isInvoking(this, &key);
}

} // namespace Ostrel::Platform
