#pragma once
// CanvasDraw: how graphics put parts of their rect on the backend: a part of
// the element's own space becomes a surface rectangle (top-left origin, y
// down) turned by the element's rotation, mirrored by a negative scale.

#include "platform/core/Color.h"
#include "platform/ui/CanvasItem.h"

#include <optional>

namespace Ostrel::Platform {

class RenderBackend;
class Texture;
struct RectF;

class CanvasDraw {
public:
    // A part of the own space (`local`) with `texture` (a part of it, in its pixels).
    static void DrawTexture(RenderBackend& backend, const CanvasItem& item, const Texture& texture,
                            std::optional<RectF> sourcePixels, const Rect& local, Color tint);
    // A plain coloured part.
    static void Fill(RenderBackend& backend, const CanvasItem& item, const Rect& local, Color color);
    // Screen pixels a part of the own space covers (width, height).
    static Vector2 PixelSize(const CanvasItem& item, const Rect& local);
    // A pixel size rounded up to one of eight steps per octave: rasterised
    // pictures are reused while an element scales a little.
    static int Bucket(float pixels);
    // Not scaled beyond its canvas (no scale tween running on it or above it).
    static bool AtRest(const CanvasItem& item);
    // The size to rasterise a picture at: exact at rest, so it is drawn
    // pixel for pixel; bucketed while it scales.
    static int RasterSize(const CanvasItem& item, float pixels);
};

} // namespace Ostrel::Platform
