#include "pieces/Block.h"

#include "events/BoardEvents.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

using Ostrel::Board::BoardEvents;
using Ostrel::Platform::Object;

void Block::OnEnable() {
    Dot::OnEnable();
    BoardEvents::OnBlockMonsterSpriteLayer.attach(this, &Block::SpriteLayers);
}

void Block::OnDisable() {
    Dot::OnDisable();
    BoardEvents::OnBlockMonsterSpriteLayer.detach(this, &Block::SpriteLayers);
}

void Block::SpriteLayers(GameObject* obj, int y) {
    if (obj != gameObject()) return;
    const std::size_t count = std::min(sprites.size(), sLayers.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (auto* renderer = sprites[i].get()) renderer->setSortingOrder(10 * y + sLayers[i]);
    }
}

void Block::DestroySelf() {
    // The object goes only at the end of the frame; a second hit before then
    // finds the block still in the grid.
    if (_isDestroyed) return;
    _isDestroyed = true;
    BoardEvents::OnCheckBlockMonster.raise(transform()->position());
    SetParticles();
    Object::Destroy(gameObject());
}
