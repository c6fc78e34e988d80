/*
 * Sends its object along one axis with a single tween begun in Start and destroys it when the
 * tween completes; type and sizes are read only there, so they must be set beforehand.
 */
#include "pieces/RocketVFXControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

using namespace Ostrel::Platform;
using Ostrel::Enums::RocketType;

void RocketVFXControl::Start() {
    Ref<GameObject> object(gameObject());
    const auto gone = [object] {
        if (object) Object::Destroy(object.get());
    };
    switch (rocketType) {
    case RocketType::Horizontal:
        // A height of 9 ends at x = 18.
        Tween::MoveX(transform(), 2.0f * static_cast<float>(height), kFlight).OnComplete(gone);
        break;
    case RocketType::Vertical:
        Tween::MoveY(transform(), 2.0f * static_cast<float>(width), kFlight).OnComplete(gone);
        break;
    }
}
