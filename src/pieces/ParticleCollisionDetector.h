#pragma once
// ParticleCollisionDetector: a diagnostic for the effect makers: it writes a
// line for every particle of its own system whose life has run out. Our
// particles collide with nothing, so its collision line never comes.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"

#include <string>
#include <vector>

class ParticleCollisionDetector : public Ostrel::Platform::Component {
public:
    Ostrel::Platform::Ref<Ostrel::Platform::ParticleSystem> particleS;
    std::vector<Ostrel::Platform::Particle> particles;

    // What a collision with `other` would write.
    void OnParticleCollision(const std::string& other);

protected:
    void Start() override;
    void Update() override;
};
