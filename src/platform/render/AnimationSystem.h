#pragma once
// AnimationSystem: runs the enabled animators, then the particle systems, at
// FrameStage::Animation, each list in the order its members were enabled.
// Animators and particle systems register themselves when enabled.

#include <vector>

namespace Ostrel::Platform {

class Engine;
class Animator;
class ParticleSystem;

class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine);
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void add(Animator* animator);
    void remove(Animator* animator);
    void add(ParticleSystem* particles);
    void remove(ParticleSystem* particles);

private:
    void run();

    std::vector<Animator*> animators_;
    std::vector<ParticleSystem*> particles_;
    bool running_ = false;
};

} // namespace Ostrel::Platform
