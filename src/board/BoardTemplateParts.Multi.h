#pragma once
// BoardTemplateParts: small steps the board's template builders share.

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

#include <string>

namespace BoardTemplateParts {

// A new child of `parent` at `local`.
inline Ostrel::Platform::GameObject* child(Ostrel::Platform::GameObject* parent, const std::string& name,
                                           Ostrel::Platform::Vector3 local) {
    auto* object = Ostrel::Platform::GameObject::Create(name, parent->transform());
    object->transform()->setLocalPosition(local);
    return object;
}

// A sprite renderer on `object` drawing `art` (none: nothing yet).
inline Ostrel::Platform::SpriteRenderer* picture(Ostrel::Platform::GameObject* object, const std::string& art,
                                                 float pixelsPerUnit, const char* layer, int order) {
    auto* renderer = object->AddComponent<Ostrel::Platform::SpriteRenderer>();
    if (!art.empty()) renderer->setSprite(Ostrel::Platform::Sprite::Load(art, pixelsPerUnit));
    renderer->setSortingLayerName(layer);
    renderer->setSortingOrder(order);
    return renderer;
}

} // namespace BoardTemplateParts
