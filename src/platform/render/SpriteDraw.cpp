/*
 * Turns four world corners into backend draw calls. Quad and TextureQuad project the corners to
 * surface pixels, drop quads outside the surface and reduce the rest to an upright box, an angle
 * and a mirror flag. Quad also asks the backend for a texture that suits the box, while
 * TextureQuad is handed one. Both end in put, which snaps unturned pictures to pixels and picks
 * the blend. The corner order, starting at bottom-left and going round by bottom-right, must hold
 * throughout, since size, angle and mirroring are all derived from it.
 */
#include "platform/render/SpriteDraw.h"

#include "platform/core/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::Platform {
namespace {
struct Placement {
    RectF destination;
    float angle;
    bool mirrored;
};

void project(const DrawContext& context, const Vector2 world[4], Vector2 out[4]) {
    SizeI size = context.backend.size();
    for (int i = 0; i < 4; ++i) out[i] = context.camera.WorldToSurface(world[i], size.width, size.height);
}

// Surface y grows downward, so an unmirrored 10 by 20 picture has e1 = (10, 0) and e2 = (0, -20),
// giving det = -200. Flipped left to right, e1 is (-10, 0) and det is +200; negating e1 then gives
// angle 0 plus a mirror instead of a half turn. The centre is the midpoint of a diagonal, which
// rotation does not move.
Placement place(const Vector2 c[4]) {
    Vector2 e1 = c[1] - c[0];
    Vector2 e2 = c[3] - c[0];
    float det = e1.x * e2.y - e1.y * e2.x;
    bool mirrored = det > 0.0f;
    Vector2 axis = mirrored ? -e1 : e1;
    float w = e1.magnitude();
    float h = e2.magnitude();
    Vector2 centre = (c[0] + c[2]) * 0.5f;
    float angle = std::atan2(axis.y, axis.x) * Mathf::Rad2Deg;
    return {{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h}, angle, mirrored};
}

// Tests the bounding box of the corners, so a turned quad near a surface corner may pass with
// nothing visible. Touching an edge counts as outside.
bool offSurface(const DrawContext& context, const Vector2 c[4]) {
    SizeI size = context.backend.size();
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x), maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y), maxY = std::max(maxY, c[i].y);
    }
    return maxX <= 0.0f || maxY <= 0.0f || minX >= float(size.width) || minY >= float(size.height);
}

// Huge pictures (a sprite scaled far up) are rasterised at most this big and stretched.
constexpr int kLargest = 2048;

bool unrotated(float angle) {
    // remainder folds the angle into -180..180, so 359.995 becomes -0.005 and counts as unrotated.
    float a = std::fabs(std::remainder(angle, 360.0f));
    return a < 0.01f;
}

void put(DrawContext& context, const Texture& texture, Placement p, Color color, const Material& material) {
    RectF dst = p.destination;
    // Half a turn is both flips (a picture flipped upside down comes as a
    // mirror and half a turn): drawn unturned, whatever the backend.
    bool flipY = false;
    if (unrotated(p.angle + 180.0f)) {
        p.angle = 0.0f;
        p.mirrored = !p.mirrored;
        flipY = true;
    }
    if (unrotated(p.angle)) {
        // Whole pixels, 1:1 when the texture is within its size step of the drawn size.
        const float tolerance = std::max(1.0f, float(texture.width()) / 64.0f);
        const float toleranceY = std::max(1.0f, float(texture.height()) / 64.0f);
        // Resizing about the centre keeps the picture in place. A width of 198.6 gets a 200 pixel
        // texture, whose tolerance is 3.125, so it is drawn 200 wide; a 256 pixel texture is too
        // far off and stays scaled to 198.6.
        if (std::fabs(dst.w - float(texture.width())) <= tolerance) {
            float cx = dst.x + dst.w * 0.5f;
            dst.w = float(texture.width());
            dst.x = cx - dst.w * 0.5f;
        }
        if (std::fabs(dst.h - float(texture.height())) <= toleranceY) {
            float cy = dst.y + dst.h * 0.5f;
            dst.h = float(texture.height());
            dst.y = cy - dst.h * 0.5f;
        }
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
        p.angle = 0.0f;
    }
    Color tint = color * material.color();
    if (tint.a <= 0.0f) return;
    BlendMode blend = material.blend();
    // An opaque texture with a full-alpha tint covers what is beneath it, so blending would change
    // nothing.
    if (blend == BlendMode::Alpha && texture.opaque() && tint.a >= 1.0f) blend = BlendMode::None;
    context.backend.drawTexture(texture, std::nullopt, dst, p.angle, {0.5f, 0.5f}, tint, p.mirrored, flipY, blend);
    // Glow is a second, additive pass over the same rectangle, its strength scaled by the tint's
    // alpha so that it fades with the picture.
    if (material.glow() > 0.0f) {
        context.backend.drawTexture(texture, std::nullopt, dst, p.angle, {0.5f, 0.5f},
                                    tint.withAlpha(tint.a * material.glow()), p.mirrored, flipY,
                                    BlendMode::Additive);
    }
}
} // namespace

int SpriteDraw::QuantisedSize(float pixels) {
    int n = static_cast<int>(std::lround(pixels));
    if (n < 1) n = 1;
    // The step doubles until 64 steps exceed n, so rounding moves n by at most half a step, or
    // 1/64 of n. For 1000 the step is 16 and the result 1008; below 64 the step stays 1.
    int step = 1;
    while (step * 64 <= n) step *= 2;
    return (n + step / 2) / step * step;
}

RectF SpriteDraw::Bounds(const DrawContext& context, const Vector2 worldCorners[4]) {
    Vector2 c[4];
    project(context, worldCorners, c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x), maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y), maxY = std::max(maxY, c[i].y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void SpriteDraw::Quad(DrawContext& context, const Sprite& sprite, const Vector2 worldCorners[4], Color color,
                      const Material& material, bool powerOfTwo) {
    Vector2 c[4];
    project(context, worldCorners, c);
    if (offSurface(context, c)) return;
    Placement p = place(c);
    // Without this, a sliver 0.3 pixels wide would get a one pixel texture and be snapped to a
    // full pixel.
    if (p.destination.w < 0.5f || p.destination.h < 0.5f) return;
    auto bucket = [powerOfTwo](float pixels) {
        if (!powerOfTwo) return std::min(kLargest, QuantisedSize(pixels));
        // Powers of two from 4 up to kLargest: 90 pixels asks for 128, and 3000 asks for 2048 and
        // is stretched.
        int n = 4;
        while (float(n) < pixels && n < kLargest) n *= 2;
        return n;
    };
    auto texture = context.backend.spriteTexture(sprite, bucket(p.destination.w), bucket(p.destination.h));
    if (!texture) return;
    put(context, *texture, p, color, material);
}

void SpriteDraw::TextureQuad(DrawContext& context, const Texture& texture, const Vector2 worldCorners[4], Color color,
                             const Material& material) {
    Vector2 c[4];
    project(context, worldCorners, c);
    if (offSurface(context, c)) return;
    put(context, texture, place(c), color, material);
}

} // namespace Ostrel::Platform
