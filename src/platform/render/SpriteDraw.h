#pragma once
// SpriteDraw: puts a sprite's picture on the backend given where its four
// corners land in the world: the one drawing path of sprites, particles and
// labels.
//
// The corners are the world positions of the picture's bottom-left,
// bottom-right, top-right and top-left; rotation and mirroring are read from
// them, so flips and negative scales need no flags. The picture is asked
// for at its drawn size rounded to a step of at most 1/64 of that size (whole
// pixels below 64; so a scale tween makes a handful of textures, not one a
// frame); unrotated pictures are then drawn 1:1 at whole pixels (at most
// that step, under 2 %, off their exact size), which is the software
// renderer's fast path. Pictures entirely off the surface are skipped.

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Renderer.h"

namespace Ostrel::Platform {

class Sprite;
class Material;
class Texture;

class SpriteDraw {
public:
    // Screen bounds of four world corners on the context's surface.
    static RectF Bounds(const DrawContext& context, const Vector2 worldCorners[4]);
    // powerOfTwo: ask for the next power-of-two size instead and scale it
    // (particles, which change size every frame).
    static void Quad(DrawContext& context, const Sprite& sprite, const Vector2 worldCorners[4], Color color,
                     const Material& material, bool powerOfTwo = false);
    // The same for a texture already made (labels).
    static void TextureQuad(DrawContext& context, const Texture& texture, const Vector2 worldCorners[4],
                            Color color, const Material& material);
    // The texture size asked for a drawn size in pixels.
    static int QuantisedSize(float pixels);
};

} // namespace Ostrel::Platform
