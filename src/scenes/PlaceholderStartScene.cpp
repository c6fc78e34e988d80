/*
 * Fills a scene with a sample board: camera, tiles with random pieces, border, title and optional
 * sparkles. Register only stores the builder under the scene's name; BuildBoard creates the
 * objects when that callback runs. Cells are one unit apart with cell (0, 0) centred on the
 * origin, and everything else takes its place from that grid.
 */
#include "scenes/PlaceholderStartScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Rng.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

#include <algorithm>
#include <string>

namespace Ostrel::Scenes {
using namespace Platform;

namespace {
constexpr float kPixelsPerUnit = 128.0f;

// The art name serves as both object name and file name. At 128 pixels per unit, a 128-pixel
// picture fills exactly one cell.
SpriteRenderer* place(const std::string& art, Vector3 at, const char* layer, int order, Transform* parent,
                      Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* go = GameObject::Create(art, parent);
    go->transform()->setLocalPosition(at);
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->setSprite(Sprite::Load("art/" + art + ".svg", kPixelsPerUnit, pivot));
    sprite->setSortingLayerName(layer);
    sprite->setSortingOrder(order);
    return sprite;
}
} // namespace

void PlaceholderStartScene::Register() {
    SceneManager::RegisterScene(Name, [] { BuildBoard(8, 9, 60); });
}

void PlaceholderStartScene::BuildBoard(int width, int height, int particles, std::uint64_t seed) {
    Rng rng(seed);
    // The camera frames the board with its border, centred.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->setTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    float aspect = float(Screen::referenceWidth) / float(Screen::referenceHeight);
    float needHalfWidth = (float(width) + 1.0f) * 0.5f;
    float needHalfHeight = (float(height) + 3.0f) * 0.5f;
    // Orthographic size is half the view's height, so the half width is divided by the aspect. For
    // 8 by 9 cells at 9:16, 4.5 / 0.5625 = 8 wins over 6, and the sides stay in view.
    camera->setOrthographicSize(std::max(needHalfHeight, needHalfWidth / aspect));
    // Cell centres run from 0 to width - 1, so 8 columns have their middle at 3.5. The lift of 0.6
    // makes room for the title.
    cameraObject->transform()->setPosition({(float(width) - 1.0f) * 0.5f, (float(height) - 1.0f) * 0.5f + 0.6f, -10.0f});

    GameObject* board = GameObject::Create("Board");
    Transform* root = board->transform();
    static const char* colours[] = {"dot_blue", "dot_green", "dot_orange", "dot_purple", "dot_red", "dot_yellow"};
    static const char* specials[] = {"rocket_horizontal", "rocket_vertical", "bomb", "big_bomb"};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            place((x + y) % 2 == 0 ? "tile_light" : "tile_dark", Vector3(float(x), float(y), 0), "Tile", 0, root);
            // About one cell in 14 gets a special piece. Each cell draws twice from the generator,
            // so an extra draw would change the pieces that follow for the same seed.
            bool special = rng.Next(14) == 0;
            const char* piece = special ? specials[rng.Next(4)] : colours[rng.Next(6)];
            // Higher rows get higher orders (0, 10, 20), so a piece overlaps the one below it.
            auto* dot = place(piece, Vector3(float(x), float(y), 0), "Dot", y * 10, root);
            dot->transform()->setLocalScale({0.92f, 0.92f, 1.0f});
        }
    }
    // The frame: edges along each side, corners at the four outer corners.
    const float t = 40.0f / kPixelsPerUnit;
    // The board's edges lie half a unit beyond the outer cell centres. Shifting a strip by half
    // its thickness t = 0.3125 puts its inner edge on the board: for 8 columns, right is 7.5 and
    // the strip's centre 7.65625.
    float left = -0.5f, right = float(width) - 0.5f, bottom = -0.5f, top = float(height) - 0.5f;
    for (int x = 0; x < width; ++x) {
        place("border_top", {float(x), top + t * 0.5f, 0}, "Tile", 5, root);
        place("border_bottom", {float(x), bottom - t * 0.5f, 0}, "Tile", 5, root);
    }
    for (int y = 0; y < height; ++y) {
        place("border_left", {left - t * 0.5f, float(y), 0}, "Tile", 5, root);
        place("border_right", {right + t * 0.5f, float(y), 0}, "Tile", 5, root);
    }
    place("border_corner_top_left", {left - t * 0.5f, top + t * 0.5f, 0}, "Tile", 5, root);
    place("border_corner_top_right", {right + t * 0.5f, top + t * 0.5f, 0}, "Tile", 5, root);
    place("border_corner_bottom_left", {left - t * 0.5f, bottom - t * 0.5f, 0}, "Tile", 5, root);
    place("border_corner_bottom_right", {right + t * 0.5f, bottom - t * 0.5f, 0}, "Tile", 5, root);

    // A label above the board.
    GameObject* title = GameObject::Create("Title");
    title->transform()->setPosition({(float(width) - 1.0f) * 0.5f, top + 1.1f, 0});
    auto* label = title->AddComponent<TextMesh>();
    label->setText("Ostrel");
    label->setBold(true);
    label->setFontSize(0.9f);
    label->setColor(Color::FromBytes(255, 236, 170));
    label->setSortingLayerName("UI");

    // Sparkles over the board: a looping fountain that keeps `particles` alive.
    if (particles > 0) {
        GameObject* sparkles = GameObject::Create("Sparkles");
        sparkles->transform()->setPosition({(float(width) - 1.0f) * 0.5f, (float(height) - 1.0f) * 0.5f, 0});
        auto* ps = sparkles->AddComponent<ParticleSystem>();
        ps->main.startLifetime = {1.5f, 2.5f};
        ps->main.startSpeed = {0.5f, 2.0f};
        ps->main.startSize = {0.15f, 0.45f};
        ps->main.startColor = Color::FromBytes(255, 250, 200);
        ps->main.startColorMax = Color::FromBytes(160, 220, 255);
        ps->main.gravityModifier = 0.05f;
        ps->main.maxParticles = particles;
        ps->main.simulationSpace = ParticleSimulationSpace::World;
        ps->shape.shape = ParticleShape::Box;
        ps->shape.boxSize = {float(width), float(height), 0};
        // Lifetimes average 2 seconds, so emitting half of `particles` per second holds the count
        // near the full number: 60 gives 30 a second. The burst adds 30 at the start, so the board
        // does not begin bare.
        ps->emission.rateOverTime = float(particles) / 2.0f;
        ps->emission.bursts.push_back({0.0f, particles / 2, 1, 0.01f});
        ps->sizeOverLifetime.enabled = true;
        ps->sizeOverLifetime.size.keys = {{0.0f, 0.3f}, {0.2f, 1.0f}, {1.0f, 0.0f}};
        ps->colorOverLifetime.enabled = true;
        ps->colorOverLifetime.color.keys = {{0.0f, Color(1, 1, 1, 0)}, {0.15f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}};
        ps->setSprite(Sprite::Load("art/particle_star.svg", 64.0f));
        ps->setMaterial(Material::Get("merge"));
        ps->setSortingLayerName("Effect");
    }
}

} // namespace Ostrel::Scenes
