// World-space canvases: a canvas that stands in the world (a health bar over
// a piece) follows its object and the camera, keeps its own size, and lies
// under every screen-space canvas.

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ostrel::Platform;

namespace {

class WorldCanvasTest : public Ostrel::Testing::UiTest {
protected:
    // An orthographic camera 10 units tall over the 1080 x 1920 screen:
    // 192 pixels a unit, world (0, 0) at the screen's centre.
    WorldCanvasTest() {
        GameObject* object = GameObject::Create("Main Camera");
        object->setTag("MainCamera");
        object->transform()->setPosition({0.0f, 0.0f, -10.0f});
        camera = object->AddComponent<Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(5.0f);
    }

    // A bar 200 x 20 interface units at a hundredth of a unit each (2 x 0.2
    // world units), standing at `at` below `owner`.
    Canvas* bar(GameObject* owner, Vector3 at) {
        GameObject* object = GameObject::Create("Bar", owner->transform());
        object->AddComponent<RectTransform>()->setSizeDelta({200.0f, 20.0f});
        auto* world = object->AddComponent<Canvas>();
        world->setRenderMode(Canvas::RenderMode::WorldSpace);
        object->transform()->setLocalPosition(at);
        object->transform()->setLocalScale({0.01f, 0.01f, 1.0f});
        return world;
    }

    std::vector<std::string> namesAt(Vector2 screen) {
        std::vector<std::string> names;
        for (const RaycastResult& hit : EventSystem::RaycastAll(screen)) names.push_back(hit.gameObject->name());
        return names;
    }

    Camera* camera = nullptr;
};

TEST_F(WorldCanvasTest, AWorldCanvasStandsWhereItsObjectIsAsTheCameraShowsIt) {
    GameObject* piece = GameObject::Create("Piece");
    piece->transform()->setPosition({2.0f, 1.0f, 0.0f});
    Canvas* world = bar(piece, {0.0f, 0.5f, 0.0f});
    image("Fill", world, {0, 0}, {200, 20});
    Canvas::ForceUpdateCanvases();

    // World (2, 1.5): 384 pixels right and 288 up from the centre; 384 x 38.4 pixels.
    EXPECT_EQ(namesAt({924, 1248}), std::vector<std::string>{"Fill"});
    EXPECT_EQ(namesAt({924 - 185, 1248}), std::vector<std::string>{"Fill"});
    EXPECT_TRUE(namesAt({924 - 200, 1248}).empty()) << "2 world units wide, no more";
    EXPECT_TRUE(namesAt({924, 1248 + 25}).empty()) << "0.2 world units tall";
    EXPECT_NEAR(world->scaleFactor(), 1.92f, 1e-3f) << "screen pixels per interface unit";
    EXPECT_EQ(world->transform()->position(), Vector3(2.0f, 1.5f, 0.0f)) << "the layout pass leaves it in place";
    EXPECT_EQ(world->size(), Vector2(200.0f, 20.0f));
    world->rectTransform()->setSizeDelta({300.0f, 20.0f});
    EXPECT_EQ(world->transform()->position(), Vector3(2.0f, 1.5f, 0.0f)) << "resizing does not move it";
    world->rectTransform()->setSizeDelta({200.0f, 20.0f});

    // It follows its object and the camera.
    piece->transform()->setPosition({-1.0f, 1.0f, 0.0f});
    EXPECT_EQ(namesAt({540 - 192, 1248}), std::vector<std::string>{"Fill"});
    camera->transform()->setPosition({-1.0f, 0.0f, -10.0f});
    EXPECT_EQ(namesAt({540, 1248}), std::vector<std::string>{"Fill"});
    EXPECT_TRUE(namesAt({540 + 250, 1248}).empty()) << "the camera moved, not the bar";
}

TEST_F(WorldCanvasTest, AWorldCanvasLiesUnderEveryScreenSpaceCanvas) {
    Canvas* world = bar(GameObject::Create("Piece"), {});
    world->setSortingLayerName("UI");
    world->setSortingOrder(1000);
    image("Bar", world, {0, 0}, {200, 20});
    Canvas* panel = canvas("Panel", "Default", -5);
    image("Cover", panel, {0, 0}, {100, 100});
    EXPECT_EQ(namesAt({540, 960}), (std::vector<std::string>{"Cover", "Bar"}));
}

TEST_F(WorldCanvasTest, AFilledImageOnAWorldCanvasDrawsItsPartOnly) {
    GameObject* piece = GameObject::Create("Piece");
    Canvas* world = bar(piece, {});
    Image* fill = image("Fill", world, {0, 0}, {200, 20}, Color(1, 0, 0, 1));
    fill->setType(Image::Type::Filled);
    fill->setFillMethod(Image::FillMethod::Horizontal);
    fill->setFillAmount(0.25f);
    drawn();
    // The bar spans x 348 to 732 on row 960; a quarter of it is 96 pixels.
    EXPECT_NEAR(countRow(960, 300, 800, Color(1, 0, 0, 1)), 96, 2);
    EXPECT_EQ(countRow(960, 460, 800, Color(1, 0, 0, 1)), 0);
}

TEST_F(WorldCanvasTest, WithoutACameraAWorldCanvasShowsNothing) {
    Object::Destroy(camera->gameObject());
    driver.advance(1);
    Canvas* world = bar(GameObject::Create("Piece"), {});
    image("Fill", world, {0, 0}, {200, 20});
    EXPECT_TRUE(namesAt({540, 960}).empty());
}

} // namespace
