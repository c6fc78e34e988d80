/*
 * Keeps one shadow object per live particle while enabled, driven by the late update event. Each
 * run copies the particles, places a shadow for every index and then removes the surplus.
 */
#include "pieces/ParticleShadow.h"

#include "events/InputManagerEvents.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"

using namespace Ostrel::Platform;
using Ostrel::InputTouch::InputManagerEvents;

void ParticleShadow::OnEnable() { InputManagerEvents::OnLateUpdate.attach(this, &ParticleShadow::LateUpdateFunc); }

void ParticleShadow::OnDisable() { InputManagerEvents::OnLateUpdate.detach(this, &ParticleShadow::LateUpdateFunc); }

void ParticleShadow::Start() {
    _startScale = transform()->localScale();
    if (!isChildObject) {
        transform()->SetParent(nullptr, true);
        // Leaving the parent can change the local scale, so the recorded one is put back.
        transform()->setLocalScale(_startScale);
    }
    if (particleS) particles.reserve(static_cast<std::size_t>(particleS->main.maxParticles));
}

void ParticleShadow::LateUpdateFunc() {
    // A capacity of 0 means Start has not reserved the room yet.
    if (!particleS || !shadowPrefab || particles.capacity() == 0) return;
    const std::vector<Particle>& live = particleS->particles();
    particles.assign(live.begin(), live.end()); // within the reserved room: no allocation
    const int n = static_cast<int>(particles.size());
    Transform* self = transform();
    const Vector3 offset = particleS->transform()->rotation() * shadowOffset;
    for (int i = 0; i < n; ++i) {
        const Particle& particle = particles[static_cast<std::size_t>(i)];
        // The particle's world place, in this object's own space.
        const Vector3 position = self->InverseTransformPoint(particleS->worldPosition(particle) + offset);
        const Vector3 rotation{shadowRotOffset.x, shadowRotOffset.y, particle.rotation * rotDirection + shadowRotOffset.z};
        // With the default factors, a particle of size 2 gives s = 0.2 and a scale of (-0.2, 0.2,
        // 0.2).
        const float s = particle.size * scalingFactor;
        const Vector3 scale{s * scaleDirection, s, s};
        auto found = shadows.find(i);
        GameObject* shadow = found != shadows.end() ? found->second.get() : nullptr;
        // Also true when the map still holds an index whose shadow was destroyed elsewhere; the
        // new one takes over that entry.
        if (!shadow) {
            shadow = Object::Instantiate(shadowPrefab.get(), self);
            shadow->transform()->setLocalEulerAngles(Vector3::zero());
            shadows[i] = shadow;
        }
        Transform* t = shadow->transform();
        t->setLocalPosition(position);
        t->setLocalEulerAngles(rotation);
        t->setLocalScale(scale);
    }
    // Live indexes run from 0 to n - 1: a drop from 5 particles to 3 removes shadows 3 and 4, and
    // n = 0 clears the map. Taking the iterator erase returns keeps the loop valid.
    for (auto it = shadows.lower_bound(n); it != shadows.end();) {
        if (it->second) Object::Destroy(it->second.get());
        it = shadows.erase(it);
    }
}
