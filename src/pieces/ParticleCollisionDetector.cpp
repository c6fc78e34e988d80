/*
 * Copies the live particles of the system on its own object each frame and logs each one whose age
 * has reached its lifetime.
 */
#include "pieces/ParticleCollisionDetector.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using namespace Ostrel::Platform;

void ParticleCollisionDetector::Start() {
    particleS = GetComponent<ParticleSystem>();
    // Reserving the maximum once lets the copy in Update reuse the same room.
    if (particleS) particles.reserve(static_cast<std::size_t>(particleS->main.maxParticles));
}

void ParticleCollisionDetector::Update() {
    if (!particleS) return;
    const std::vector<Particle>& live = particleS->particles();
    particles.assign(live.begin(), live.end());
    for (const Particle& particle : particles) {
        if (particle.lifetime - particle.age <= 0.0f) Log::Info("Bir parçacığın ömrü bitti.");
    }
}

void ParticleCollisionDetector::OnParticleCollision(const std::string& other) {
    Log::Info("Enemy ile Particle teması algılandı: " + other);
}
