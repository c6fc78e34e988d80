#pragma once
// ObjectRotator: a coin that spins about its upright axis, half a turn every
// animationDuration seconds, once asked to. Nothing in the game asks yet.

#include "platform/core/Component.h"
#include "events/ObjectRotatorEvents.h"

namespace Ostrel::UserInterface {

class ObjectRotator : public Platform::Component, public ObjectRotatorEvents {
public:
    float animationDuration = 1.0f; // seconds a half turn (scene)

    void StartRotation();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Ostrel::UserInterface
