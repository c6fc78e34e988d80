/*
 * Draws a text label as a textured quad. draw works out the pixel size from the font size and the
 * vertical scale, fetches the texture through a one-entry cache, and builds corners around the
 * anchor for SpriteDraw. screenBounds measures the cached texture, so its box has a size only
 * after a draw has made one.
 */
#include "platform/render/TextMesh.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SpriteDraw.h"

#include <cmath>

namespace Ostrel::Platform {
namespace {
// Where the anchor point sits in the text's box, 0..1 from the bottom-left.
Vector2 anchorPoint(TextAnchor anchor) {
    // Relies on TextAnchor being declared row by row from the top, three to a row. LowerCenter is
    // 7: column 1 gives x = 0.5 and row 2 gives y = 0.
    int i = static_cast<int>(anchor);
    float x = (i % 3) * 0.5f;
    float y = 1.0f - (i / 3) * 0.5f;
    return {x, y};
}
} // namespace

// The cache fields are left at their defaults, so a copy rasterises its own texture on its first
// draw.
TextMesh::TextMesh(const TextMesh& other)
    : Renderer(other), text_(other.text_), color_(other.color_), fontSize_(other.fontSize_), bold_(other.bold_),
      anchor_(other.anchor_), alignment_(other.alignment_) {}

std::shared_ptr<Texture> TextMesh::texture(DrawContext& context, int pixelSize) {
    // Whatever goes into the TextStyle must be compared here, or a change to it would keep showing
    // the old picture. Colour and anchor are absent because they are applied when drawing. A null
    // texture is never a hit, so a failed rasterisation is tried again on the next draw.
    if (cached_ && cachedBackend_ == &context.backend && cachedText_ == text_ && cachedPixelSize_ == pixelSize &&
        cachedBold_ == bold_ && cachedAlignment_ == alignment_) {
        return cached_;
    }
    TextStyle style;
    style.pixelSize = pixelSize;
    style.bold = bold_;
    style.alignment = alignment_;
    cached_ = context.backend.textTexture(text_, style);
    cachedBackend_ = &context.backend;
    cachedText_ = text_;
    cachedPixelSize_ = pixelSize;
    cachedBold_ = bold_;
    cachedAlignment_ = alignment_;
    return cached_;
}

RectF TextMesh::screenBounds(const DrawContext& context) const {
    if (text_.empty() || !cached_) {
        // Not drawn yet: the anchor point only.
        SizeI size = context.backend.size();
        Vector2 p = context.camera.WorldToSurface(transform()->position(), size.width, size.height);
        return {p.x, p.y, 0.0f, 0.0f};
    }
    Vector3 scale = transform()->lossyScale();
    // The cached height already includes the y scale, so the width needs only the ratio of x to y.
    // The floor keeps a zero y scale from dividing by zero.
    float ys = std::fabs(scale.y) > 1e-6f ? std::fabs(scale.y) : 1e-6f;
    float w = float(cached_->width()) / context.pixelsPerUnit * std::fabs(scale.x) / ys;
    float h = float(cached_->height()) / context.pixelsPerUnit;
    Vector2 a = anchorPoint(anchor_);
    Vector3 pos = transform()->position();
    Vector2 corners[4] = {{pos.x - a.x * w, pos.y - a.y * h}, {pos.x + (1 - a.x) * w, pos.y - a.y * h},
                          {pos.x + (1 - a.x) * w, pos.y + (1 - a.y) * h}, {pos.x - a.x * w, pos.y + (1 - a.y) * h}};
    return SpriteDraw::Bounds(context, corners);
}

void TextMesh::draw(DrawContext& context) {
    if (text_.empty() || fontSize_ <= 0.0f) return;
    Vector3 scale = transform()->lossyScale();
    float pixels = fontSize_ * context.pixelsPerUnit * std::fabs(scale.y);
    int pixelSize = static_cast<int>(std::lround(pixels));
    // Also catches a y scale of zero, which would otherwise be divided by below.
    if (pixelSize < 1) return;
    auto tex = texture(context, pixelSize);
    if (!tex) return;
    // The texture was rasterised at the drawn height; x is stretched only
    // by how much the x scale differs from the y scale.
    float xRatio = scale.x / std::fabs(scale.y);
    // The sign of the x scale survives in w, so a negative scale swaps the left and right corners
    // and SpriteDraw sees a mirrored quad; h does the same for y.
    float w = float(tex->width()) / context.pixelsPerUnit * xRatio;
    float h = float(tex->height()) / context.pixelsPerUnit * (scale.y < 0 ? -1.0f : 1.0f);
    Vector2 a = anchorPoint(anchor_);
    float x0 = -a.x * w, x1 = (1 - a.x) * w, y0 = -a.y * h, y1 = (1 - a.y) * h;
    Vector3 pos = transform()->position();
    Quaternion rot = transform()->rotation();
    const Vector3 local[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    Vector2 corners[4];
    // Only rotation and position are applied, as w and h already carry the scale.
    for (int i = 0; i < 4; ++i) corners[i] = pos + rot * local[i];
    SpriteDraw::TextureQuad(context, *tex, corners, color_, *material());
}

} // namespace Ostrel::Platform
