/*
 * Steps the registered animators, then the registered particle systems, each time the engine
 * reaches its Animation stage. The callback registered with the engine keeps `this`, so the system
 * has to outlive the stage calls. run() gives each active member scaled or unscaled time, as that
 * member asks. The lists hold plain pointers without owning them, so a member has to be removed
 * before it is destroyed; running_ tells remove() whether run() is walking the lists.
 */
#include "platform/render/AnimationSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <exception>

namespace Ostrel::Platform {
namespace {
template <class T>
void addOnce(std::vector<T*>& list, T* item) {
    // An item removed and added again during a run no longer matches its hole, so it joins at the
    // end.
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
} // namespace

AnimationSystem::AnimationSystem(Engine& engine) {
    engine.onStage(FrameStage::Animation, [this] { run(); });
}

void AnimationSystem::add(Animator* animator) { addOnce(animators_, animator); }
void AnimationSystem::add(ParticleSystem* particles) { addOnce(particles_, particles); }

// Removal during a run leaves a hole, closed when the run ends, so the
// run's indices stay valid.
void AnimationSystem::remove(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    // With A, B, C listed and A removing itself at index 0, an erase would move B to 0 and index 1
    // would skip to C.
    if (running_) *it = nullptr;
    else animators_.erase(it);
}

void AnimationSystem::remove(ParticleSystem* particles) {
    auto it = std::find(particles_.begin(), particles_.end(), particles);
    if (it == particles_.end()) return;
    if (running_) *it = nullptr;
    else particles_.erase(it);
}

void AnimationSystem::run() {
    running_ = true;
    float scaled = Time::deltaTime();
    float unscaled = Time::unscaledDeltaTime();
    // Members added during the run start next frame.
    std::size_t animatorCount = animators_.size();
    // Indexed because a tick may add members, and the push_back can reallocate the vector under an
    // iterator.
    for (std::size_t i = 0; i < animatorCount; ++i) {
        Animator* a = animators_[i];
        if (!a || !a->isActiveAndEnabled()) continue;
        // A std::exception, say from a clip event, ends this animator's tick only; the next ones
        // still run.
        try {
            a->tick(a->updateUnscaled() ? unscaled : scaled);
        } catch (const std::exception& e) {
            Log::Exception(std::string("animator: ") + e.what());
        }
    }
    // Counted after the animators have run, so a particle system added by an animator's tick is
    // still stepped this frame.
    std::size_t particleCount = particles_.size();
    for (std::size_t i = 0; i < particleCount; ++i) {
        ParticleSystem* p = particles_[i];
        if (!p || !p->isActiveAndEnabled()) continue;
        p->tick(p->main.useUnscaledTime ? unscaled : scaled);
    }
    running_ = false;
    std::erase(animators_, nullptr);
    std::erase(particles_, nullptr);
}

} // namespace Ostrel::Platform
