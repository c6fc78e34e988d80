// The drawn board: a level with holes, rendered off-screen, shows its border
// on the outer contour only (around the holes too) and none between tiles.

#include "board/BoardFixture.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderBackend.h"

#include <gtest/gtest.h>

namespace Ostrel::Testing {
namespace {

using Platform::Color;
using Platform::Vector3;

class BoardPictureTest : public BoardTest {
protected:
    BoardPictureTest() : screenWidth_(Platform::Screen::width()), screenHeight_(Platform::Screen::height()) {
        Platform::Screen::setSize(kSize, kSize);
    }
    ~BoardPictureTest() override { Platform::Screen::setSize(screenWidth_, screenHeight_); }

    // What the picture shows at a world point: the background, a tile or
    // the border (the edges' blue).
    enum class Shows { Background, Tile, Border };
    Shows At(Vector3 world) {
        const auto p = camera->WorldToSurface(world, kSize, kSize);
        const Color c = backend->pixelColor(static_cast<int>(p.x), static_cast<int>(p.y));
        if (c.r < 0.2f && c.g < 0.2f && c.b < 0.25f) return Shows::Background;
        if (c.r > 0.55f && c.g > 0.6f) return Shows::Tile;
        return c.b > c.r + 0.2f ? Shows::Border : Shows::Tile;
    }

    void Draw(const std::vector<std::string>& rows) {
        auto* object = Platform::GameObject::Create("Camera");
        camera = object->AddComponent<Platform::Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(2.5f);
        camera->setBackgroundColor(Color::FromBytes(20, 24, 40));
        object->transform()->setPosition(Vector3{1, 1, -10});
        BuildBoard(LevelFrom(rows));
        driver.advance(5); // the borders meet on the first fixed steps
        backend = std::make_unique<Platform::SoftwareRenderBackend>(kSize, kSize);
        ASSERT_TRUE(backend->ok());
        engine.system<Platform::RenderSystem>().drawFrame(*backend);
    }

    static constexpr int kSize = 500;
    Platform::Camera* camera = nullptr;
    std::unique_ptr<Platform::SoftwareRenderBackend> backend;

private:
    int screenWidth_;
    int screenHeight_;
};

TEST_F(BoardPictureTest, ALevelWithHolesIsOutlinedAroundItsContourAndHoles) {
    // 3 x 3 with a hole in the middle of the top row and one bottom-left.
    Draw({"B.B", "BBB", ".BB"});
    const float edge = BoardTemplates::kEdge / 2; // the middle of an edge piece, off the tile side
    struct Probe {
        const char* where;
        Vector3 point;
        Shows expected;
    };
    const Probe probes[] = {
        {"between two tiles of the middle row", {0.5f, 1.0f, 0}, Shows::Tile},
        {"between the two bottom-row tiles", {1.5f, 0.2f, 0}, Shows::Tile},
        {"between two rows", {1.0f, 0.5f, 0}, Shows::Tile},
        {"outside the left side", {-0.5f - edge, 1.0f, 0}, Shows::Border},
        {"outside the right side", {2.5f + edge, 1.0f, 0}, Shows::Border},
        {"above the top-left tile", {0.0f, 2.5f + edge, 0}, Shows::Border},
        {"below the bottom row", {2.0f, -0.5f - edge, 0}, Shows::Border},
        {"in the top hole, along its left side", {0.5f + edge, 2.2f, 0}, Shows::Border},
        {"in the top hole, along its floor", {1.0f, 1.5f + edge, 0}, Shows::Border},
        {"the middle of the top hole", {1.0f, 2.1f, 0}, Shows::Background},
        {"in the bottom-left hole, along its top", {-0.2f, 0.5f - edge, 0}, Shows::Border},
        {"in the bottom-left hole, along its right side", {0.5f - edge, -0.2f, 0}, Shows::Border},
        {"the middle of the bottom-left hole", {0.0f, -0.1f, 0}, Shows::Background},
        {"far outside", {-1.3f, 3.2f, 0}, Shows::Background},
    };
    for (const Probe& probe : probes) EXPECT_EQ(At(probe.point), probe.expected) << probe.where;
}

} // namespace
} // namespace Ostrel::Testing
