#pragma once
// ShadowFade: a shadow sprite that shows a moment after its effect appears.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Ostrel::Platform {
class SpriteRenderer;
}

class ShadowFade : public Ostrel::Platform::Component {
public:
    Ostrel::Platform::Ref<Ostrel::Platform::SpriteRenderer> sR; // (scene)
    float delay = 0.1f;                                          // seconds

    void SpriteActiveted();

protected:
    void Start() override;
};
