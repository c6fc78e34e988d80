/*
 * Turns a rectangle in an element's own space into a surface rectangle with a turn and a flip,
 * then hands it to the backend as a picture or a plain fill. Both drawing calls go through
 * place(), so the same rectangle lands on the same pixels. The other helpers choose the size a
 * picture is rasterised at, from how far the element is scaled beyond its canvas.
 */
#include "platform/ui/CanvasDraw.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/CanvasSystem.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::Platform {
namespace {

struct Placement {
    RectF destination;
    float rotation = 0.0f; // clockwise on screen
    bool flipX = false;
};

// Within a hundredth of a whole pixel counts as whole: a picture at rest then
// lands exactly on the pixel grid at its own size, which the backend copies
// instead of resampling.
float snap(float v) {
    const float r = std::round(v);
    return std::fabs(v - r) < 0.01f ? r : v;
}

Placement place(RenderBackend& backend, const CanvasItem& item, const Rect& local) {
    const Affine2D& m = item.toScreen;
    const Vector2 centre = m.apply(local.center());
    const float w = snap(local.width * m.scaleX());
    const float h = snap(local.height * m.scaleY());
    const float surfaceHeight = static_cast<float>(backend.size().height);
    Placement p;
    // Screen y counts up and surface y counts down: on a 1920 high surface, a centre at 1900 with
    // height 40 puts the top edge at 0.
    p.destination = {snap(centre.x - w * 0.5f), snap(surfaceHeight - centre.y - h * 0.5f), w, h};
    if (m.determinant() < 0.0f) {
        // Mirrored: the y axis tells the turn.
        p.flipX = true;
        // The flip reverses the x axis, so its angle would read half a turn off. A pure x mirror
        // has c = 0 and d > 0, and the turn comes out as 0.
        p.rotation = -std::atan2(-m.c, m.d) * 180.0f / 3.14159265358979f;
    } else if (!m.axisAligned()) {
        p.rotation = -m.rotationDegrees();
    }
    return p;
}

} // namespace

void CanvasDraw::DrawTexture(RenderBackend& backend, const CanvasItem& item, const Texture& texture,
                             std::optional<RectF> sourcePixels, const Rect& local, Color tint) {
    if (tint.a <= 0.0f || local.width <= 0.0f || local.height <= 0.0f) return;
    const Placement p = place(backend, item, local);
    // An opaque picture at full alpha covers what is below: nothing to blend.
    const BlendMode blend = texture.opaque() && tint.a >= 1.0f ? BlendMode::None : BlendMode::Alpha;
    backend.drawTexture(texture, sourcePixels, p.destination, p.rotation, {0.5f, 0.5f}, tint, p.flipX, false, blend);
}

void CanvasDraw::Fill(RenderBackend& backend, const CanvasItem& item, const Rect& local, Color color) {
    if (color.a <= 0.0f || local.width <= 0.0f || local.height <= 0.0f) return;
    const Placement p = place(backend, item, local);
    // A mirrored plain colour looks the same, so only a turn needs the textured path.
    if (p.rotation == 0.0f) {
        backend.fillRect(p.destination, color, color.a >= 1.0f ? BlendMode::None : BlendMode::Alpha);
        return;
    }
    if (auto white = CanvasSystem::Instance().whiteTexture(backend)) {
        backend.drawTexture(*white, RectF{1, 1, 2, 2}, p.destination, p.rotation, {0.5f, 0.5f}, color, p.flipX, false);
    }
}

Vector2 CanvasDraw::PixelSize(const CanvasItem& item, const Rect& local) {
    return {local.width * item.toScreen.scaleX(), local.height * item.toScreen.scaleY()};
}

bool CanvasDraw::AtRest(const CanvasItem& item) {
    return std::fabs(item.toScreen.scaleX() - item.canvasScale) < 1e-4f &&
           std::fabs(item.toScreen.scaleY() - item.canvasScale) < 1e-4f;
}

int CanvasDraw::RasterSize(const CanvasItem& item, float pixels) {
    if (AtRest(item)) return std::max(1, static_cast<int>(std::lround(pixels)));
    return Bucket(pixels);
}

int CanvasDraw::Bucket(float pixels) {
    const int px = static_cast<int>(std::ceil(pixels - 1e-3f));
    if (px <= 16) return px < 1 ? 1 : px;
    const int octave = static_cast<int>(std::floor(std::log2(static_cast<double>(px))));
    // Eight steps from one power of two to the next: 100 lies in the octave from 64, so the step
    // is 8 and the result 104. The early return for small sizes keeps the shift from going
    // negative.
    const int step = 1 << (octave - 3);
    return (px + step - 1) / step * step;
}

} // namespace Ostrel::Platform
