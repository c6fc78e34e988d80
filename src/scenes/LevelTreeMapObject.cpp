/*
 * Lays out the level map as a tree of world objects: a backdrop, a drum picture, a holder carrying
 * the steps in a spiral, and the mascot. Build puts a LevelTreeManager on the map and hands it the
 * view, holder, tints, camera and one X angle per step. The drum picture and the holder share one
 * centre, so turning the holder about X carries the steps round the drum while the picture stays
 * still. The map sleeps throughout and gets its earlier active state back at the end.
 */
#include "scenes/LevelTreeMapObject.h"

#include "scenes/SceneWidgets.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "progression/LevelCharacter.h"
#include "progression/LevelStep.h"
#include "progression/LevelTreeManager.h"
#include "progression/LoadManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace Ostrel::Scenes {
using namespace Platform;

namespace {
// Above whatever the menu draws in the world.
constexpr const char* kLayer = "UI";
// Drawn back to front: backdrop 60, drum 80, steps 100, then the mascot two above the steps at
// 102.
constexpr int kBackdropOrder = 60;
constexpr int kDrumOrder = 80;
constexpr int kStepOrder = 100;
constexpr float kTilePixels = 120.0f; // the step tile is 144 x 120: 1.2 x 1.0 units
constexpr float kDegreesToRadians = 0.0174532925f;
// 360 / 20 gives 18 steps a turn, so each step moves 2.0 / 18, about 0.11 units, along the drum.
// The cast drops any fraction, so the angle should divide 360.
constexpr int kStepsPerTurn = static_cast<int>(360.0f / LevelTreeMapObject::kStepDegrees);

SpriteRenderer* Picture(GameObject* object, const std::string& art, float pixelsPerUnit, int order,
                        Vector2 pivot = {0.5f, 0.5f}) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->setSprite(Sprite::Load("art/" + art, pixelsPerUnit, pivot));
    renderer->setSortingLayerName(kLayer);
    renderer->setSortingOrder(order);
    return renderer;
}

// A short burst of soap sparkles when a step becomes the next level.
ParticleSystem* Burst(GameObject* object) {
    auto* particles = SceneWidgets::Burst(object, "art/level_step_burst.svg", {.speed = {1.5f, 3.0f}, .size = {0.2f, 0.45f}});
    particles->setSortingLayerName(kLayer);
    particles->sizeOverLifetime.enabled = true;
    particles->sizeOverLifetime.size.keys = {{0.0f, 1.0f}, {1.0f, 0.2f}};
    return particles;
}

std::shared_ptr<Material> Tint(const std::string& name, Color color, float glow = 0.0f) {
    return std::make_shared<Material>(name, BlendMode::Alpha, color, glow);
}
} // namespace

LevelTreeManager* LevelTreeMapObject::Build(GameObject* map, int steps) {
    // Built asleep: the drum wakes to its finished steps.
    const bool active = map->activeSelf();
    map->SetActive(false);
    map->AddComponent<LoadManager>();
    auto* tree = map->AddComponent<LevelTreeManager>();
    GameObject* view = GameObject::Create("TreeView", map->transform());
    tree->treeView = view;

    // The backdrop covers the menu camera's whole view on any screen shape.
    GameObject* backdrop = GameObject::Create("Backdrop", view->transform());
    // At z 15.4 it lies one unit beyond the drum's far side, 10 + 4.4.
    backdrop->transform()->setPosition({0.0f, 0.0f, kCentreZ + kRadius + 1.0f});
    SpriteRenderer* wall = Picture(backdrop, "menu_background.svg", 100.0f, kBackdropOrder);
    wall->setColor(Color::FromBytes(196, 214, 240));
    // A hundred steps span 99 * 2 / 18 = 11 units, plus 2.4 for the ends. The max keeps the span
    // above zero with one step or none.
    const float length = std::max(1, steps - 1) * kPitch / kStepsPerTurn + 2.4f;

    // The drum's body, as long as the spiral it carries.
    GameObject* body = GameObject::Create("Drum", view->transform());
    body->transform()->setPosition({0.0f, kCentreY, kCentreZ});
    Picture(body, "level_tree_drum.svg", 100.0f, kDrumOrder);
    // The height works out at (8.8 + 0.6) / 9.4 = 1, so a change of radius rescales the picture
    // with it.
    body->transform()->setLocalScale({(length + 0.8f) / 6.4f, (2.0f * kRadius + 0.6f) / 9.4f, 1.0f});

    GameObject* holder = GameObject::Create("LevelHolder", view->transform());
    holder->transform()->setPosition({0.0f, kCentreY, kCentreZ});
    tree->levelHolder = holder->transform();

    // One step per level, each turned kStepDegrees further up the drum and a
    // little further along it: the spiral climbs as the levels go on.
    for (int i = 0; i < steps; ++i) {
        const float angle = kStepDegrees * static_cast<float>(i);
        const float radians = angle * kDegreesToRadians;
        // Centred on the holder: with 100 steps x runs from -5.5 to 5.5.
        const float x = (static_cast<float>(i) - static_cast<float>(steps - 1) * 0.5f) * kPitch / kStepsPerTurn;
        GameObject* stepObject = GameObject::Create("Level" + std::to_string(i + 1), holder->transform());
        Transform* t = stepObject->transform();
        // Step 0 sits at the front, z -4.4; step 1, at 20 degrees, is at y 1.50, z -4.13. The same
        // angle about X turns each tile to face outward from the axis.
        t->setLocalPosition({x, kRadius * std::sin(radians), -kRadius * std::cos(radians)});
        t->setLocalEulerAngles({angle, 0.0f, 0.0f});
        Picture(stepObject, "level_step.svg", kTilePixels, kStepOrder);
        stepObject->AddComponent<BoxCollider2D>()->setSize({1.2f, 1.0f});
        auto* step = stepObject->AddComponent<LevelStep>();
        // Levels count from 0 here, while the label and the object's name count from 1.
        step->levelNo = i;

        GameObject* label = GameObject::Create("LevelText", t);
        label->transform()->setLocalPosition({0.1f, 0.02f, -0.01f});
        auto* text = label->AddComponent<TextMesh>();
        text->setText(std::to_string(i + 1));
        text->setFontSize(0.46f);
        text->setBold(true);
        text->setColor(Color::FromBytes(40, 52, 120));
        text->setSortingLayerName(kLayer);
        step->levelText = text;

        GameObject* stand = GameObject::Create("CharPos", t);
        stand->transform()->setLocalPosition({-0.9f, -0.48f, -0.02f});
        step->charPos = stand->transform();

        GameObject* burst = GameObject::Create("VFX", t);
        burst->transform()->setLocalPosition({0.0f, 0.0f, -0.03f});
        step->vfx = Burst(burst);

        // The X turn that cancels the step's own angle and brings it to the front. Entries stay in
        // level order and are not wrapped: index 18 holds -360, not 0.
        tree->levelHolderXAxis.push_back(-angle);
    }

    // The mascot, feet on its step.
    GameObject* figure = GameObject::Create("Character", view->transform());
    Picture(figure, "mascot.svg", 600.0f, kStepOrder + 2, {0.5f, 0.04f});
    auto* character = figure->AddComponent<LevelCharacter>();
    // Looked up once, here and for the tree below, so the menu camera has to exist before Build
    // runs.
    character->cam = Camera::main();
    tree->character = figure;
    tree->cam = Camera::main();

    tree->redMat = Tint("levelStepRed", Color::FromBytes(255, 128, 128));
    tree->greenMat = Tint("levelStepGreen", Color::FromBytes(140, 232, 140));
    tree->whiteMat = Tint("levelStepWhite", Color::white(), 0.35f);
    tree->baseOrder = kStepOrder;
    map->SetActive(active);
    return tree;
}

} // namespace Ostrel::Scenes
