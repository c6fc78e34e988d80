/*
 * Answers which renderers a mask applies to and what world rectangle it covers, and keeps the mask
 * registered with RenderSystem while it is enabled. The range and shape are read afresh on each
 * query, so nothing here needs refreshing after a setter.
 */
#include "platform/render/SpriteMask.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Sprite.h"

#include <algorithm>

namespace Ostrel::Platform {

bool SpriteMask::affects(const Renderer& renderer) const {
    if (renderer.maskInteraction() == SpriteMaskInteraction::None) return false;
    if (!customRange_) return true;
    SortKey key = renderer.sortKey();
    auto value = [](int layer, int order) { return std::pair<int, int>(layer, order); };
    auto at = value(key.layer, key.order);
    auto back = value(SortingLayers::IndexOf(backLayer_), backOrder_);
    auto front = value(SortingLayers::IndexOf(frontLayer_), frontOrder_);
    // Pairs compare by layer first, then order. With back (1, 5) and front (1, 10), orders 6 to 10
    // of layer 1 are affected and 5 is not, so ranges that meet end to end never share a renderer.
    return back < at && at <= front;
}

bool SpriteMask::worldRect(Vector2& min, Vector2& max) const {
    // On false, min and max are left untouched.
    if (!sprite_) return false;
    Vector2 size = sprite_->size();
    Vector2 pivot = sprite_->pivot();
    float x0 = -pivot.x * size.x, x1 = (1.0f - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1.0f - pivot.y) * size.y;
    Vector3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    min = {1e30f, 1e30f};
    max = {-1e30f, -1e30f};
    for (auto& c : corners) {
        Vector3 w = transform()->TransformPoint(c);
        min = {std::min(min.x, w.x), std::min(min.y, w.y)};
        max = {std::max(max.x, w.x), std::max(max.y, w.y)};
    }
    return true;
}

void SpriteMask::OnEnable() { Engine::current().system<RenderSystem>().add(this); }

void SpriteMask::OnDisable() {
    if (auto* system = Engine::current().findSystem<RenderSystem>()) system->remove(this);
}

} // namespace Ostrel::Platform
