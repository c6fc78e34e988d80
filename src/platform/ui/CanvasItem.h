#pragma once
// CanvasItem: one graphic in a canvas's draw list, as the layout pass left
// it: where it is on screen, how it is clipped and faded. The draw list is
// back to front; the raycast walks it front to back.

#include "platform/ui/Affine2D.h"
#include "platform/ui/Rect.h"

#include <optional>

namespace Ostrel::Platform {

class Graphic;
class RectTransform;

struct CanvasItem {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    // Own space (origin at the pivot, interface units) to screen pixels, y up.
    Affine2D toScreen;
    Rect localRect;
    // Screen pixels (y up) the item is clipped to by the masks above it.
    std::optional<Rect> clip;
    // Depth in its canvas's draw order (0 drawn first).
    int depth = 0;
    // Screen pixels per interface unit of the canvas.
    float canvasScale = 1.0f;
};

} // namespace Ostrel::Platform
