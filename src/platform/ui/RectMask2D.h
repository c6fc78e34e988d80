#pragma once
// RectMask2D: clips everything below its element to the element's
// rectangle (as it lies on screen, axis-aligned): drawing and pointer hits
// alike, so a scroll list's rows outside its viewport are neither seen nor
// pressed. Masks nest by intersection. The element's own graphics are not
// clipped by its own mask.

#include "platform/core/Component.h"

namespace Ostrel::Platform {

class RectMask2D : public Component {
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D&) = default;
};

} // namespace Ostrel::Platform
