#pragma once
// AreaAnimation: one decoration item of an area. Built, it pops into place
// with its particles and a short bounce.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace Ostrel::Platform {
class ParticleSystem;
}

class AreaAnimation : public Ostrel::Platform::Component {
public:
    // The item's scale as placed in the scene, taken when it is created.
    Ostrel::Platform::Vector3 initScale{1, 1, 1};
    // Set in the scene; its object may sleep until the first build wakes it.
    Ostrel::Platform::Ref<Ostrel::Platform::ParticleSystem> particles;

    void AnimateArea();

protected:
    void Awake() override;
};
