#pragma once
// AnimationController: ends the life of an effect object a set time after
// it is made, so blasts, jets and flying copies spawned from templates clean
// up after themselves. It sits on the effect's template; each copy counts
// from its own creation.

#include "platform/core/Component.h"

class AnimationController : public Ostrel::Platform::Component {
public:
    float timerT = 1.0f; // seconds of game time from creation to destruction (scene)

protected:
    void Awake() override;
};
