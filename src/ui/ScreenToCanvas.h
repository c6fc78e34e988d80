#pragma once
// ScreenToCanvas: answers where an element of the interface is seen in the
// game's world, so that board effects can fly to it (a collected goal piece
// to its goal slot). Sits in the game scene with the camera that shows the
// board; answers while enabled.

#include "events/ScreenToCanvasEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Ostrel::Platform {
class Camera;
}

namespace Ostrel::UserInterface {

class ScreenToCanvas : public Platform::Component, public ScreenToCanvasEvents {
public:
    Platform::Ref<Platform::Camera> cam; // the camera of the world the effects fly in (scene)

    // The world point (z = 0) under the element's pivot as cam sees it;
    // (0, 0, 0) when it cannot be converted.
    Platform::Vector3 GetWorldPositionOfCanvasElement(Platform::RectTransform* rect) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Ostrel::UserInterface
