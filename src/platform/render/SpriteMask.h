#pragma once
// SpriteMask: a shape that limits where masked renderers show: a renderer
// whose maskInteraction is VisibleInsideMask shows only inside the masks
// that affect it, VisibleOutsideMask only outside them.
//
// The shape is the mask sprite's rectangle in the world (its transform's
// position, scale and rotation; a rotated mask counts as its axis-aligned
// bounds). The sprite's alpha is not used: an irregular mask picture acts as
// its bounding rectangle, which is what the board's masks are.
//
// Which renderers a mask affects: every masked renderer, or, with a custom
// range, only those whose sort key lies after the back bound and at or
// before the front bound (layer and order compared as sorting compares
// them), so a piece's mask covers only that piece. A mask is active while it
// is enabled and its object is active in hierarchy. It draws nothing.

#include "platform/core/Component.h"
#include "platform/core/DrawGeneration.h"
#include "platform/core/Vector2.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <string>

namespace Ostrel::Platform {

class Sprite;

class SpriteMask : public Component {
public:
    SpriteMask() = default;
    SpriteMask(const SpriteMask&) = default;

    // ---- Shape ---------------------------------------------------------------
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite) { DrawGeneration::set(sprite_, std::move(sprite)); }
    // Kept for the data the game sets; the shape is the sprite's rectangle.
    float alphaCutoff() const { return alphaCutoff_; }
    void setAlphaCutoff(float cutoff) { DrawGeneration::set(alphaCutoff_, cutoff); }

    // ---- Range -----------------------------------------------------------------
    bool isCustomRangeActive() const { return customRange_; }
    void setCustomRangeActive(bool on) { DrawGeneration::set(customRange_, on); }
    const std::string& frontSortingLayerName() const { return frontLayer_; }
    void setFrontSortingLayerName(std::string name) { DrawGeneration::set(frontLayer_, std::move(name)); }
    int frontSortingOrder() const { return frontOrder_; }
    void setFrontSortingOrder(int order) { DrawGeneration::set(frontOrder_, order); }
    const std::string& backSortingLayerName() const { return backLayer_; }
    void setBackSortingLayerName(std::string name) { DrawGeneration::set(backLayer_, std::move(name)); }
    int backSortingOrder() const { return backOrder_; }
    void setBackSortingOrder(int order) { DrawGeneration::set(backOrder_, order); }

    // ---- Queries ---------------------------------------------------------------
    bool affects(const Renderer& renderer) const;
    // World-space axis-aligned rectangle; false without a sprite.
    bool worldRect(Vector2& min, Vector2& max) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Sprite> sprite_;
    float alphaCutoff_ = 0.2f;
    bool customRange_ = false;
    std::string frontLayer_ = "Default";
    int frontOrder_ = 0;
    std::string backLayer_ = "Default";
    int backOrder_ = 0;
};

} // namespace Ostrel::Platform
