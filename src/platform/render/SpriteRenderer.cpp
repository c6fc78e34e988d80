/*
 * Computes where a sprite's corners land in the world and hands them to SpriteDraw. worldCorners
 * is the single source of geometry: bounds and drawing both start from it, so they agree on pivot,
 * flips, scale and rotation.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SpriteDraw.h"
#include "platform/render/Sprite.h"

#include <algorithm>

namespace Ostrel::Platform {

void SpriteRenderer::worldCorners(Vector2 out[4]) const {
    Vector3 position = transform()->position();
    if (!sprite_) {
        for (int i = 0; i < 4; ++i) out[i] = position;
        return;
    }
    Quaternion rotation = transform()->rotation();
    Vector3 scale = transform()->lossyScale();
    Vector2 size = sprite_->size();
    Vector2 pivot = sprite_->pivot();
    // Offsets are measured from the pivot, which sits at the local origin. With size 2 and pivot
    // 0.25, x runs from -0.5 to 1.5; flipX makes that 0.5 to -1.5, which puts the first corner on
    // the right.
    float x0 = -pivot.x * size.x, x1 = (1.0f - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1.0f - pivot.y) * size.y;
    // A flip mirrors the picture about the pivot; the drawing sees the
    // mirrored corners and flips the texture.
    if (flipX_) x0 = -x0, x1 = -x1;
    if (flipY_) y0 = -y0, y1 = -y1;
    const Vector3 local[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    // Scale comes before rotation, so it acts along the picture's own axes, and position is added
    // last so that the turn is about the pivot.
    for (int i = 0; i < 4; ++i) out[i] = position + rotation * Vector3::Scale(scale, local[i]);
}

void SpriteRenderer::worldBounds(Vector2& min, Vector2& max) const {
    Vector2 corners[4];
    worldCorners(corners);
    min = max = corners[0];
    for (auto& c : corners) {
        min = {std::min(min.x, c.x), std::min(min.y, c.y)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
}

RectF SpriteRenderer::screenBounds(const DrawContext& context) const {
    if (!sprite_) return {};
    Vector2 corners[4];
    worldCorners(corners);
    return SpriteDraw::Bounds(context, corners);
}

void SpriteRenderer::draw(DrawContext& context) {
    if (!sprite_) return;
    Vector2 corners[4];
    worldCorners(corners);
    SpriteDraw::Quad(context, *sprite_, corners, color_, *material());
}

} // namespace Ostrel::Platform
