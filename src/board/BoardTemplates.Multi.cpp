// The templates of the multi-cell pieces: one per cell kind, family, size
// and layer count. A level names the anchor (the top-left cell) and the
// covered cells of each square:
//   "WashBash<L>" / "WashBash<L>Cell"          2 x 2 tub, one layer per match pass
//   "WashBashNull<L>" / "WashBashNull<L>Cell"  2 x 2 tub, a layer for every hit
//   "Monster<S>x<S>L<L>" / "...Cell"           S x S monster (S 3 to 5), health L + 1
// The loader checks that each square is whole and of one piece.

#include "board/BoardTemplates.h"
#include "board/BoardTemplateParts.h"

#include "foundation/SoundController.h"

#include "pieces/Monster.h"
#include "pieces/MultiDot.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <filesystem>
#include <string>

using Ostrel::Enums::DotType;
using Ostrel::Enums::MonsterType;
using Ostrel::Enums::MultiDotType;
using Ostrel::Enums::TileKind;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::ObjectTemplates;
using Ostrel::Platform::Sprite;
using Ostrel::Platform::SpriteRenderer;
using Ostrel::Platform::Vector2;
using Ostrel::Platform::Vector3;

namespace {

constexpr int kMonsterMaxLayers = 5;
// The square's pictures draw above the row order of the cells they cover.
constexpr int kSquareOrder = 600;

using BoardTemplateParts::child;
using BoardTemplateParts::picture;

// Soap bubbles bursting out of the tub; more of them when the tub goes.
GameObject* buildSudsEffect(const std::string& name, int count, float speed) {
    using Ostrel::Platform::ParticleSystem;
    GameObject* root = GameObject::Create(name);
    auto* particles = root->AddComponent<ParticleSystem>();
    particles->setSprite(Sprite::Load("art/soap_bubble.svg", 64.0f));
    particles->main.loop = false;
    particles->main.playOnAwake = true;
    particles->main.duration = 0.9f;
    particles->main.startLifetime = {0.4f, 0.7f};
    particles->main.startSpeed = {speed * 0.5f, speed};
    particles->main.startSize = {0.15f, 0.35f};
    particles->main.gravityModifier = -0.2f;
    particles->main.simulationSpace = Ostrel::Platform::ParticleSimulationSpace::World;
    particles->main.stopAction = Ostrel::Platform::ParticleStopAction::Destroy;
    particles->emission.rateOverTime = 0.0f;
    particles->emission.bursts.push_back({0.0f, count, 1, 0.01f});
    particles->shape.shape = Ostrel::Platform::ParticleShape::Circle;
    particles->shape.radius = 0.7f;
    particles->setSortingLayerName("Effect");
    return root;
}

std::shared_ptr<Ostrel::Platform::AudioClip> shippedClip(const char* name) {
    if (!std::filesystem::exists(Ostrel::Platform::AudioSystem::SoundFolder() / (std::string(name) + ".wav")))
        return nullptr;
    return Ostrel::Platform::AudioClip::Load(name);
}

// What every cell carries, in the children order the base piece expects:
// 0 the sprite, 1 the ghost holder, 2 the empty cell's mask, 3 the merge
// frame, 4 the (empty) lock holder, 5 the debug label.
template <class Piece>
Piece* buildCell(GameObject* root, TileKind kind, int layers, bool anchor) {
    root->setLayer(BoardTemplates::kPieceLayer);
    auto* cell = root->AddComponent<Piece>();
    cell->dotType = kind == TileKind::Monster ? DotType::Monster : DotType::MultiDot;
    cell->tileKind = kind;
    cell->_defaultDotType = cell->dotType;
    cell->_defaultTileType = kind;
    cell->breakableCount = layers;
    cell->isFirstPiece = anchor;
    cell->dotValue = 0;
    GameObject* body = child(root, "Sprite", {});
    cell->sprite = picture(body, "", 150.0f, "Dot", 0);
    auto* collider = root->AddComponent<Ostrel::Platform::BoxCollider2D>();
    collider->setSize(Vector2{0.9f, 0.9f});
    cell->dotCollider = collider;
    root->AddComponent<Ostrel::Platform::Rigidbody2D>()->setIsKinematic(true);
    cell->ghostObJHolder = child(root, "Ghosts", {})->transform();
    child(root, "EmptyMask", {})->SetActive(false);
    GameObject* frame = child(root, "BombBorder", {});
    frame->SetActive(false);
    cell->bombBorderHolder = frame;
    // No lock sides: a level puts no lock on a multi-cell piece.
    cell->lockHolder = child(root, "Lock", {});
    GameObject* label = child(root, "Label", {});
    auto* text = label->AddComponent<Ostrel::Platform::TextMesh>();
    text->setFontSize(0.3f);
    label->SetActive(false);
    cell->textMesh = text;
    cell->defaultMat = Ostrel::Platform::Material::Default();
    cell->glowMat = Ostrel::Platform::Material::Get("glow");
    cell->shineGlowMat = Ostrel::Platform::Material::Get("shine");
    return cell;
}

std::string washBashName(MultiDotType type, int layers, bool anchor) {
    return std::string(type == MultiDotType::WashBash ? "WashBash" : "WashBashNull") + std::to_string(layers) +
           (anchor ? "" : "Cell");
}

std::string monsterName(int side, int layers, bool anchor) {
    const std::string s = std::to_string(side);
    return "Monster" + s + "x" + s + "L" + std::to_string(layers) + (anchor ? "" : "Cell");
}

// The tub: a base picture that stays to the end and a heap of foam per
// layer over it (pieces[k] is the heap shown while more than k layers are left).
GameObject* buildWashBash(MultiDotType type, int layers, bool anchor) {
    GameObject* root = GameObject::Create(washBashName(type, layers, anchor));
    auto* cell = buildCell<MultiDot>(root, TileKind::MultiDot, layers, anchor);
    cell->types = type;
    if (!anchor) return root;
    GameObject* body = cell->sprite->gameObject();
    body->transform()->setLocalPosition({0.5f, -0.5f, 0.0f});
    // 256-pixel art over 1.9 cells.
    constexpr float kPixelsPerUnit = 256.0f / 1.9f;
    picture(child(body, "Tub", {}), type == MultiDotType::WashBash ? "art/wash_bash.svg" : "art/wash_bash_null.svg",
            kPixelsPerUnit, "Dot", kSquareOrder);
    for (int k = 0; k < layers; ++k) {
        GameObject* foam = child(body, "Foam" + std::to_string(k + 1), {});
        const int art = k % BoardTemplates::kMaxLayers + 1;
        picture(foam, "art/wash_bash_foam" + std::to_string(art) + ".svg", kPixelsPerUnit, "Dot", kSquareOrder + 1 + k);
        cell->pieces.push_back(foam);
    }
    cell->piecesVFX.push_back(ObjectTemplates::Get("WashBashBreakEffect"));
    for (int k = 0; k < layers; ++k) cell->piecesVFX.push_back(ObjectTemplates::Get("WashBashLayerEffect"));
    GameObject* waterObject = child(root, "Water", {});
    auto* water = waterObject->AddComponent<Ostrel::Platform::AudioSource>();
    water->setClip(shippedClip("WashBashWater"));
    cell->waterSFX = water;
    // The loop plays for the whole level, so it follows the player's sound
    // switch as it changes, not only when it starts.
    auto* switched = waterObject->AddComponent<Ostrel::Sound::SoundController>();
    switched->source = water;
    switched->isMusic = false;
    return root;
}

// The monster's picture covers its square; its health bar stands over the
// square's top edge, a world-space canvas with a filled image.
GameObject* buildMonster(int side, int layers, bool anchor) {
    GameObject* root = GameObject::Create(monsterName(side, layers, anchor));
    auto* cell = buildCell<Monster>(root, TileKind::Monster, layers, anchor);
    cell->monsterType = side == 4 ? MonsterType::Monster4x4 : side == 5 ? MonsterType::Monster5x5 : MonsterType::Monster4x3;
    if (!anchor) return root;
    const float middle = static_cast<float>(side - 1) * 0.5f;
    GameObject* body = cell->sprite->gameObject();
    body->transform()->setLocalPosition({middle, -middle, 0.0f});
    cell->sprite->setSprite(Sprite::Load("art/monster.svg", 384.0f / (static_cast<float>(side) * 0.95f)));
    cell->sprite->setSortingOrder(kSquareOrder);
    cell->hitMat = Ostrel::Platform::Material::Get("shine");

    // Interface units of a hundredth of a cell.
    constexpr float kUnit = 0.01f;
    GameObject* holder = child(root, "HealthBar", {});
    auto* frame = holder->AddComponent<Ostrel::Platform::RectTransform>();
    auto* canvas = holder->AddComponent<Ostrel::Platform::Canvas>();
    canvas->setRenderMode(Ostrel::Platform::Canvas::RenderMode::WorldSpace);
    // Placed once it is an interface element, which keeps its own position.
    holder->transform()->setLocalPosition({middle, 0.55f, 0.0f});
    holder->transform()->setLocalScale({kUnit, kUnit, 1.0f});
    frame->setSizeDelta({static_cast<float>(side) * 100.0f - 60.0f, 22.0f});
    const auto stretchedImage = [](GameObject* parent, const char* name, Ostrel::Platform::Color color, float inset) {
        GameObject* object = GameObject::Create(name, parent->transform());
        auto* rect = object->AddComponent<Ostrel::Platform::RectTransform>();
        rect->setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->setOffsetMin({inset, inset});
        rect->setOffsetMax({-inset, -inset});
        auto* image = object->AddComponent<Ostrel::Platform::Image>();
        image->setColor(color);
        image->setRaycastTarget(false);
        return image;
    };
    stretchedImage(holder, "Back", Ostrel::Platform::Color(0.08f, 0.12f, 0.3f, 0.9f), 0.0f);
    auto* fill = stretchedImage(holder, "Fill", Ostrel::Platform::Color(0.45f, 0.9f, 0.35f, 1.0f), 4.0f);
    fill->setType(Ostrel::Platform::Image::Type::Filled);
    fill->setFillMethod(Ostrel::Platform::Image::FillMethod::Horizontal);
    fill->setFillAmount(1.0f);
    cell->healthBar = fill;
    return root;
}

void registerOnce(const std::string& name, ObjectTemplates::Builder builder) {
    if (!ObjectTemplates::Has(name)) ObjectTemplates::Register(name, std::move(builder));
}

// Every cell template: visit(name, builder).
template <class Visit>
void eachCellTemplate(Visit visit) {
    for (MultiDotType type : {MultiDotType::WashBash, MultiDotType::Null}) {
        for (int layers = 1; layers <= BoardTemplates::kMaxLayers; ++layers) {
            for (bool anchor : {true, false}) {
                visit(washBashName(type, layers, anchor),
                      [type, layers, anchor] { return buildWashBash(type, layers, anchor); });
            }
        }
    }
    for (int side = 3; side <= 5; ++side) {
        for (int layers = 1; layers <= kMonsterMaxLayers; ++layers) {
            for (bool anchor : {true, false}) {
                visit(monsterName(side, layers, anchor), [side, layers, anchor] { return buildMonster(side, layers, anchor); });
            }
        }
    }
}

} // namespace

const std::vector<std::string>& BoardTemplates::MultiCellTemplateNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        eachCellTemplate([&list](const std::string& name, const ObjectTemplates::Builder&) { list.push_back(name); });
        return list;
    }();
    return names;
}

void BoardTemplates::RegisterMultiCell() {
    registerOnce("WashBashLayerEffect", [] { return buildSudsEffect("WashBashLayerEffect", 8, 2.0f); });
    registerOnce("WashBashBreakEffect", [] { return buildSudsEffect("WashBashBreakEffect", 20, 3.5f); });
    eachCellTemplate(registerOnce);
}
