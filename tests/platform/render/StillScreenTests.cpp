// The window does not draw a still screen again: a frame that would draw
// what is shown is kept; any change that shows draws the next frame; a
// screenshot always draws.

#include "RenderFixture.h"

#include "platform/render/SdlRenderBackend.h"

#include <SDL.h>

#include <functional>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Testing::Near;

namespace {

// Turns its object a little every frame, as an animation does.
struct Spinner : Component {
    // Three degrees per frame is enough to change the picture each time; disabling the component
    // ends the turning.
    void Update() override { transform()->Rotate({0.0f, 0.0f, 3.0f}); }
};

// The base fixture attaches its software backend first; this one then puts a real window in its
// place and adds a red square at the origin. Tests compare the window's counts of shown and kept
// frames around driver.advance.
class StillScreenTest : public Ostrel::Testing::RenderFixture {
protected:
    StillScreenTest() {
        window = std::make_unique<SdlRenderBackend>(SdlRenderBackend::Options{"still", 270, 480, false});
        render().setBackend(window.get());
        sprite = Put(Square("#ff0000"), {0, 0, 0});
    }
    // Detaches the window while it still exists: the members are destroyed after this body but
    // before the base destructor runs, so leaving the detaching to the base would let the render
    // system hold a dead backend meanwhile.
    ~StillScreenTest() override { render().setBackend(nullptr); }

    // The window's pixel at a world point, as last presented.
    Color Shown(Vector3 world) {
        SDL_Surface* surface = SDL_GetWindowSurface(window->window());
        Vector2 p = camera->WorldToSurface(world, window->size().width, window->size().height);
        std::uint32_t pixel = 0;
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        // The pitch is the length of a row in bytes and may include padding, so the row is found
        // in bytes before the pointer is read as pixels.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + int(p.y) * surface->pitch;
        // Reads four bytes per pixel, so it relies on a 32-bit window surface.
        pixel = reinterpret_cast<const std::uint32_t*>(row)[int(p.x)];
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        std::uint8_t r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        return Color::FromBytes(r, g, b);
    }

    std::unique_ptr<SdlRenderBackend> window;
    SpriteRenderer* sprite = nullptr;
};

TEST_F(StillScreenTest, AStillScreenIsDrawnOnceAndThenKept) {
    // Stops the test here, since the later checks need a working window.
    ASSERT_TRUE(window->ok()) << window->error();
    driver.advance(1);
    EXPECT_EQ(window->framesShown(), 1);
    driver.advance(30);
    EXPECT_EQ(window->framesShown(), 1) << "nothing changed: nothing drawn or presented";
    EXPECT_EQ(window->framesKept(), 30);
    EXPECT_TRUE(Near(Shown({0, 0, 0}), Color::FromBytes(255, 0, 0))) << "the window still shows the last frame";
}

TEST_F(StillScreenTest, AnyChangeThatShowsDrawsTheNextFrameAndThenItIsStillAgain) {
    ASSERT_TRUE(window->ok()) << window->error();
    // Lives outside the list because one change creates the holder and the next one scales it.
    GameObject* other = nullptr;
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The order matters: the changes add up on one scene, so the scale needs the holder from the
    // turn before it, and switching on shows only after switching off.
    const std::vector<Change> changes = {
        {"a colour", [&] { sprite->setColor(Color::FromBytes(0, 0, 255)); }},
        {"a move", [&] { sprite->transform()->setPosition({0.5f, 0, 0}); }},
        {"a parent's turn", [&] {
             other = GameObject::Create("holder");
             sprite->transform()->SetParent(other->transform());
             other->transform()->setLocalEulerAngles({0, 0, 30});
         }},
        {"a parent's scale", [&] { other->transform()->setLocalScale({2, 2, 1}); }},
        {"a new picture", [&] { sprite->setSprite(Square("#00ff00")); }},
        {"a sprite switched off", [&] { sprite->setEnabled(false); }},
        {"a sprite switched on", [&] { sprite->setEnabled(true); }},
        {"a new object", [&] { Put(Square("#ffff00"), {-1, 1, 0}); }},
        {"the background", [&] { camera->setBackgroundColor(Color::FromBytes(10, 20, 30)); }},
        {"an overlay", [&] { render().addOverlay(0, [](RenderBackend& b) { b.fillRect({0, 0, 8, 8}, Color::white()); }); }},
        {"the window uncovered", [&] { window->redrawNextFrame(); }},
    };
    // Draws the starting scene, so that the first change is measured against a picture already
    // shown.
    driver.advance(1);
    for (const Change& change : changes) {
        // Counting from the current value keeps each row independent of how many frames the
        // earlier ones drew.
        const auto shown = window->framesShown();
        change.apply();
        driver.advance(1);
        EXPECT_EQ(window->framesShown(), shown + 1) << change.name << " draws the next frame";
        // Two idle frames must add nothing, which also covers the overlay that stays registered
        // after its row.
        driver.advance(2);
        EXPECT_EQ(window->framesShown(), shown + 1) << "still again after " << change.name;
    }
}

TEST_F(StillScreenTest, AnAnimationDrawsEveryFrameAndAScreenshotAlwaysDraws) {
    ASSERT_TRUE(window->ok()) << window->error();
    auto* spinner = sprite->gameObject()->AddComponent<Spinner>();
    driver.advance(1);
    const auto shown = window->framesShown();
    driver.advance(10);
    EXPECT_EQ(window->framesShown(), shown + 10) << "a turning sprite changes every frame";
    spinner->setEnabled(false);
    // One frame lets the last turn reach the window before the still count is taken.
    driver.advance(1);
    const auto still = window->framesShown();
    driver.advance(5);
    EXPECT_EQ(window->framesShown(), still);

    // The screenshot's backend draws the frame whatever the window keeps.
    SoftwareRenderBackend shot(270, 480);
    // This count belongs to the render system, not the window, so it rises for frames drawn to
    // another backend.
    const auto drawn = render().framesDrawn();
    render().drawFrame(shot);
    // The second draw has an unchanged scene and must count as well.
    render().drawFrame(shot);
    EXPECT_EQ(render().framesDrawn(), drawn + 2);
    // The square turns about its centre, so the origin is red at whatever angle the spinner left
    // it.
    Vector2 p = camera->WorldToSurface({0, 0, 0}, 270, 480);
    EXPECT_TRUE(Near(shot.pixelColor(int(p.x), int(p.y)), Color::FromBytes(255, 0, 0)));
}

} // namespace
