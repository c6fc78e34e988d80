#pragma once
// ParticleShadow: gives every live particle of a particle system a shadow
// object of its own, once a frame after all other work: each shadow stands
// at its particle's place (shifted by shadowOffset along the system's own
// axes), turns with it and grows with it, mirrored along x by default.
// Shadows are kept by particle index from frame to frame; only a change in
// the number of particles makes or removes any.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/render/ParticleSystem.h"

#include <map>
#include <vector>

class ParticleShadow : public Ostrel::Platform::Component {
public:
    // ---- Set in the scene ------------------------------------------------------------
    Ostrel::Platform::Ref<Ostrel::Platform::ParticleSystem> particleS;
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> shadowPrefab;
    Ostrel::Platform::Vector3 shadowOffset{};    // in the particle system's own axes
    Ostrel::Platform::Vector3 shadowRotOffset{}; // degrees added to the particle's turn
    float scalingFactor = 0.1f;                  // shadow size per unit of particle size
    float rotDirection = 1.0f;                   // multiplies the particle's z turn
    float scaleDirection = -1.0f;                // multiplies the x scale (-1 mirrors)
    bool isChildObject = false;                  // keep the component under its parent

    // ---- State -------------------------------------------------------------------------
    std::vector<Ostrel::Platform::Particle> particles; // sized to the system's maximum at start
    std::map<int, Ostrel::Platform::Ref<Ostrel::Platform::GameObject>> shadows;
    Ostrel::Platform::Vector3 _startScale{1.0f, 1.0f, 1.0f};

    void LateUpdateFunc();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
