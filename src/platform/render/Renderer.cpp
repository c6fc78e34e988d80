/*
 * Keeps a renderer's sorting and look settings, and has it join RenderSystem's list when enabled
 * and leave it when disabled. The layer index is looked up by name on each call.
 */
#include "platform/render/Renderer.h"

#include "platform/core/DrawGeneration.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SortingLayers.h"

namespace Ostrel::Platform {

// A copy shares the material itself, and joins RenderSystem's list only through its own OnEnable.
Renderer::Renderer(const Renderer& other)
    : Component(other), sortingLayerName_(other.sortingLayerName_), sortingOrder_(other.sortingOrder_),
      material_(other.material_), maskInteraction_(other.maskInteraction_) {}

void Renderer::setSortingLayerName(std::string name) { DrawGeneration::set(sortingLayerName_, std::move(name)); }

int Renderer::sortingLayerIndex() const { return SortingLayers::IndexOf(sortingLayerName_); }

SortKey Renderer::sortKey() const { return {sortingLayerIndex(), sortingOrder_, GetInstanceID()}; }

void Renderer::setMaterial(std::shared_ptr<Material> material) {
    material_ = material ? std::move(material) : Material::Default();
}

void Renderer::OnEnable() { Engine::current().system<RenderSystem>().add(this); }

void Renderer::OnDisable() {
    if (auto* system = Engine::current().findSystem<RenderSystem>()) system->remove(this);
}

} // namespace Ostrel::Platform
