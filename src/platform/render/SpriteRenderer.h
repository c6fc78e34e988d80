#pragma once
// SpriteRenderer: shows a Sprite at its object's transform.
//
// The picture is sprite().size() world units times the transform's lossy
// scale, placed by the sprite's pivot and turned by the transform's z
// rotation. The colour multiplies the picture (and the material's colour);
// flipX / flipY mirror it about the pivot. Without a sprite nothing is drawn.
// See Renderer for sorting, materials and masks.

#include "platform/core/Color.h"
#include "platform/core/DrawGeneration.h"
#include "platform/core/Vector2.h"
#include "platform/render/Renderer.h"

#include <memory>

namespace Ostrel::Platform {

class Sprite;

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;

    // ---- Picture -----------------------------------------------------------
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite) { DrawGeneration::set(sprite_, std::move(sprite)); }
    Color color() const { return color_; }
    void setColor(Color color) { DrawGeneration::set(color_, color); }
    bool flipX() const { return flipX_; }
    void setFlipX(bool on) { DrawGeneration::set(flipX_, on); }
    bool flipY() const { return flipY_; }
    void setFlipY(bool on) { DrawGeneration::set(flipY_, on); }

    // ---- Geometry --------------------------------------------------------------
    // World-space positions of the picture's bottom-left, bottom-right,
    // top-right and top-left corners (after flips, so a flipped picture's
    // "bottom-left" lies on the right); all at the position without a sprite.
    void worldCorners(Vector2 out[4]) const;
    // Axis-aligned world bounds: min and max corner.
    void worldBounds(Vector2& min, Vector2& max) const;

    RectF screenBounds(const DrawContext& context) const override;
    void draw(DrawContext& context) override;

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
};

} // namespace Ostrel::Platform
