#pragma once
// ScreenToCanvasEvents: the events of ScreenToCanvas, which tells where an
// element of the interface stands in the game's world, so that world effects
// can start from an interface element. Until a converter attaches, a raise
// answers (0, 0, 0), as a failed conversion does.

#include "platform/core/Vector3.h"
#include "platform/event/Event.h"

namespace Ostrel::Platform {
class RectTransform;
}

namespace Ostrel::UserInterface {

struct ScreenToCanvasEvents {
    // ---- Events -------------------------------------------------------------
    // The world point at which the element is shown; (0, 0, 0) when it
    // cannot be converted.
    using GameConvertSceneToCanvas = Platform::Event<Platform::Vector3(Platform::RectTransform* icon)>;
    static inline GameConvertSceneToCanvas OnConvertSceneToCanvas;
};

} // namespace Ostrel::UserInterface
