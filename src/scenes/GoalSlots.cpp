#include "scenes/GoalSlots.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "progression/MissionManager.h"
#include "progression/PositionAnimator.h"
#include "scenes/SceneWidgets.h"

#include <algorithm>

namespace Ostrel::Scenes {
using namespace Platform;
using Enums::Missiontype;
using MissionSystem::MissionManager;
using MissionSystem::PositionAnimator;
using W = SceneWidgets;

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
// Piece art is drawn at 150 pixels a cell, as the board's pieces are.
constexpr float kPiecePixels = 150.0f;
constexpr const char* kCopyTemplate = "GoalCopy";
constexpr const char* kHitTemplate = "GoalHit";
constexpr const char* kLayer = "Effect";
// The scale of the flying copy's shadow space.
constexpr float kShadowSpace = 0.25f;

// One slot: the picture on the slot itself, the count as child 0, the done
// mark last.
void Slot(Transform* parent, int index, Vector2 at, float side, float countY, float fontSize) {
    RectTransform* slot = W::Anchored("Slot" + std::to_string(index), parent, kCentre, at, {side, side});
    auto* image = slot->gameObject()->AddComponent<Image>();
    image->setPreserveAspect(true);
    image->setRaycastTarget(false);
    Label* count = W::Caption("Count", slot->transform(), "0", {0, countY}, {side + 40, fontSize * 1.3f}, fontSize);
    count->setColor(Color::white());
    W::Picture("icon_check", slot->transform(), {side * 0.3f, -side * 0.3f}, {side * 0.55f, side * 0.55f})
        ->gameObject()
        ->SetActive(false);
}

// Row k of n = k + 1 slots, centred, as wide as `width` allows.
RectTransform* Row(const std::string& name, Transform* parent, int n, Vector2 size, float maxSide, float countY,
                   float fontSize) {
    RectTransform* row = W::Anchored(name, parent, kCentre, {0, 0}, size);
    const float pitch = std::min(maxSide * 1.25f, size.x / static_cast<float>(n));
    const float side = std::min(maxSide, pitch * 0.9f);
    for (int i = 0; i < n; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * pitch;
        Slot(row->transform(), i, {x, 0}, side, countY, fontSize);
    }
    row->gameObject()->SetActive(false);
    return row;
}

GameObject* BuildCopy() {
    GameObject* root = GameObject::Create(kCopyTemplate);
    auto* picture = root->AddComponent<SpriteRenderer>();
    picture->setSortingLayerName(kLayer);
    picture->setSortingOrder(2);
    // The shadow first: a hidden kind's copy switches off its picture and
    // its first child, and flies unseen. The shadow swings out to a fixed
    // point of its own space and shrinks to a fixed scale as the piece
    // lifts; its holder makes that a short drift and a quarter of the
    // piece's size, and its rest scale makes it as large as the piece.
    GameObject* holder = GameObject::Create("ShadowHolder", root->transform());
    holder->transform()->setLocalScale({kShadowSpace, kShadowSpace, 1.0f});
    GameObject* shadow = GameObject::Create("Shadow", holder->transform());
    auto* shade = shadow->AddComponent<SpriteRenderer>();
    shade->setSortingLayerName(kLayer);
    shade->setSortingOrder(1);
    shade->setColor(Color(0.05f, 0.08f, 0.25f, 0.35f));
    shadow->transform()->setLocalPosition({0.3f, -0.5f, 0});
    shadow->transform()->setLocalScale({1.0f / kShadowSpace, 1.0f / kShadowSpace, 1.0f});
    auto* animator = root->AddComponent<PositionAnimator>();
    animator->_sprite = picture;
    animator->_shadowSprite = shade;
    animator->overshoot = 1.2f;
    if (GameObject* hit = ObjectTemplates::Get(kHitTemplate)) animator->hitVFX = hit;
    return root;
}

// A short ring of stars where a copy lands.
GameObject* BuildHit() {
    GameObject* root = GameObject::Create(kHitTemplate);
    auto* particles = SceneWidgets::Burst(root, "art/particle_star.svg",
                                          {.speed = {1.5f, 3.0f}, .size = {0.15f, 0.3f}, .count = 10, .duration = 0.5f,
                                           .lifetime = {0.3f, 0.5f}, .radius = 0.15f});
    particles->setSortingLayerName(kLayer);
    particles->setSortingOrder(3);
    return root;
}
} // namespace

std::string GoalSlots::ArtOf(Missiontype kind) {
    switch (kind) {
    case Missiontype::Blue: return "dot_blue";
    case Missiontype::Red: return "dot_red";
    case Missiontype::Green: return "dot_green";
    case Missiontype::Orange: return "dot_orange";
    case Missiontype::Purple: return "dot_purple";
    case Missiontype::Yellow: return "dot_yellow";
    case Missiontype::Breakable: return "ice_layer1";
    case Missiontype::MobileBreakable: return "goal_mobile_breakable";
    case Missiontype::Egg: return "egg";
    case Missiontype::Box: return "box";
    case Missiontype::SpecialBox: return "special_box";
    case Missiontype::Toy: return "toy";
    case Missiontype::Letter: return "letter";
    case Missiontype::Grass: return "goal_grass";
    case Missiontype::WashBash: return "wash_bash";
    case Missiontype::Bubble: return "soap_bubble";
    case Missiontype::Generator: return "generator";
    case Missiontype::BlockMonster: return "block_top";
    case Missiontype::MonsterBlue: return "monster";
    }
    return "";
}

void GoalSlots::BuildPanel(RectTransform* missionPanel, MissionManager* missions) {
    RectTransform* goals = W::Anchored("Goals", missionPanel->transform(), kCentre, {0, -18}, {500, 170});
    for (int k = 0; k < kLayouts; ++k) {
        RectTransform* layout = Row("Layout" + std::to_string(k + 1), goals->transform(), k + 1, {500, 170}, 104,
                                    -50, 46);
        if (missions) missions->missionMenu.emplace_back(layout);
    }
}

void GoalSlots::BuildBeginningRows(RectTransform* goalRows) {
    for (int k = 0; k < kLayouts; ++k) {
        Row("Row" + std::to_string(k + 1), goalRows->transform(), k + 1, {960, 300}, 170, -110, 64);
    }
}

void GoalSlots::Assign(MissionManager& missions) {
    for (int k = 0; k < MissionManager::kMissionKinds; ++k) {
        missions.missionSprites[static_cast<std::size_t>(k)] =
            Sprite::Load("art/" + ArtOf(static_cast<Missiontype>(k)) + ".svg", kPiecePixels);
    }
    if (!ObjectTemplates::Has(kHitTemplate)) ObjectTemplates::Register(kHitTemplate, BuildHit);
    if (!ObjectTemplates::Has(kCopyTemplate)) ObjectTemplates::Register(kCopyTemplate, BuildCopy);
    missions.sceneConverOBJ = ObjectTemplates::Get(kCopyTemplate);
}

} // namespace Ostrel::Scenes
