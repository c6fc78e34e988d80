#pragma once
// The parts of the board's own piece templates (defined in
// BoardTemplates.cpp) that the templates of the other piece families are
// built from: a piece laid out as every board piece is (sprite, ghost holder,
// empty mask, merge frame, lock sides, match effect, label) but carrying its
// own piece class, its ghost copy, child objects and particle bursts.

#include "pieces/Dot.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "shared/Enums.h"

#include <string>
#include <vector>

namespace Ostrel::Platform {
class GameObject;
class ParticleSystem;
struct Vector3;
} // namespace Ostrel::Platform

namespace BoardTemplateParts {

// Adds the piece's component to the template's root and returns it.
using AddPiece = Dot* (*)(Ostrel::Platform::GameObject* root);

// A piece template carrying the component `addPiece` makes. `art` none draws
// nothing; `slides` gives it the ghost template "<name>Ghost" (see BuildGhost).
Ostrel::Platform::GameObject* BuildPiece(const char* name, Ostrel::Enums::DotType dotType,
                                         Ostrel::Enums::TileKind tileKind, const char* art, bool slides,
                                         AddPiece addPiece);
// The wrap-around copy of a piece drawn with `art`.
Ostrel::Platform::GameObject* BuildGhost(const std::string& name, const char* art);
// A child object placed at local.
Ostrel::Platform::GameObject* Child(Ostrel::Platform::GameObject* parent, const char* name,
                                    Ostrel::Platform::Vector3 local);
// A one-shot burst of count particles drawn on the effect layer.
Ostrel::Platform::ParticleSystem* Burst(Ostrel::Platform::GameObject* object, const std::string& art, int count,
                                        float lifetime, float speed, float size, float gravity, bool playOnAwake);
void RegisterOnce(const std::string& name, Ostrel::Platform::ObjectTemplates::Builder builder);

// The egg and generator template names a level file may use.
const std::vector<std::string>& EggTemplateNames();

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

// Piece art is 128 pixels for 0.85 of a cell.
inline constexpr float kPiecePixels = 150.0f;

} // namespace BoardTemplateParts
