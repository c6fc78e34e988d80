#pragma once
// Renderer: what every drawn thing in the world shares: the sorting layer
// and order it is drawn in, its material, and how sprite masks affect it.
//
// Draw order (back to front): sorting layer index, then sorting order, then
// creation (instance id, older first). A renderer draws while it is enabled
// and its object is active in hierarchy. SpriteRenderer, TextMesh and
// ParticleSystem derive from it; RenderSystem keeps the list of enabled ones.

#include "platform/core/Component.h"
#include "platform/core/DrawGeneration.h"
#include "platform/render/Material.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ostrel::Platform {

class RenderBackend;
class Camera;
struct RectF;

// How sprite masks limit a renderer: not at all, only inside the masks that
// affect it, or only outside them.
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Where a renderer lands in the draw order; compare with operator<.
struct SortKey {
    int layer = 0;
    int order = 0;
    std::uint64_t id = 0;
    constexpr auto operator<=>(const SortKey&) const = default;
};

// What a renderer needs to draw itself this frame.
struct DrawContext {
    RenderBackend& backend;
    const Camera& camera;
    float pixelsPerUnit; // surface pixels per world unit at depth 0
};

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other);

    // ---- Sorting -----------------------------------------------------------
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void setSortingLayerName(std::string name);
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { DrawGeneration::set(sortingOrder_, order); }
    int sortingLayerIndex() const;
    SortKey sortKey() const;

    // ---- Look ----------------------------------------------------------------
    // Never null: "default" until set. The material is shared (as a shared
    // material is); give a renderer its own copy to change it alone.
    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material);

    SpriteMaskInteraction maskInteraction() const { return maskInteraction_; }
    void setMaskInteraction(SpriteMaskInteraction interaction) { DrawGeneration::set(maskInteraction_, interaction); }

    bool isVisible() const { return isActiveAndEnabled(); }

    // ---- Drawing (RenderSystem) -------------------------------------------------
    // Screen-space bounds in surface pixels (top-left origin) for masks and
    // culling; empty when there is nothing to draw.
    virtual RectF screenBounds(const DrawContext& context) const = 0;
    virtual void draw(DrawContext& context) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    std::shared_ptr<Material> material_ = Material::Default();
    SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
};

} // namespace Ostrel::Platform
