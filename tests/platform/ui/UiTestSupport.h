#pragma once
// UiTest: an engine with the 1080 x 1920 reference screen, a way to build
// interface elements in one line, and the pointer driven through the
// scripted input source, frame by frame.

#include "platform/core/Screen.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineTest.h"

#include <memory>
#include <string>

namespace Ostrel::Testing {

class UiTest : public EngineTest {
protected:
    UiTest() {
        Platform::Screen::setSize(1080, 1920);
        Platform::SortingLayers::ResetToDefault();
    }
    ~UiTest() override { Platform::Screen::setSize(1080, 1920); }

    using Vector2 = Platform::Vector2;

    Platform::Canvas* canvas(const std::string& name = "Canvas", const std::string& layer = "UI", int order = 0) {
        auto* c = Platform::Canvas::Create(name);
        c->setSortingLayerName(layer);
        c->setSortingOrder(order);
        return c;
    }
    // A fixed-size element anchored (with its pivot) at `anchor` of its parent.
    Platform::RectTransform* element(const std::string& name, Platform::Component* parent, Vector2 position,
                                     Vector2 size, Vector2 anchor = {0.5f, 0.5f}) {
        auto* rt = Platform::RectTransform::Create(name, parent->transform());
        rt->place(anchor, position, size);
        return rt;
    }
    Platform::Image* image(const std::string& name, Platform::Component* parent, Vector2 position, Vector2 size,
                           Platform::Color color = Platform::Color::white(), Vector2 anchor = {0.5f, 0.5f}) {
        auto* img = element(name, parent, position, size, anchor)->gameObject()->AddComponent<Platform::Image>();
        img->setColor(color);
        return img;
    }

    // ---- The pointer (screen pixels, origin bottom-left) ---------------------------
    void press(Vector2 at) {
        Platform::ScriptedInput::Press(at);
        driver.advance(1);
    }
    void moveTo(Vector2 at) {
        Platform::ScriptedInput::Move(at);
        driver.advance(1);
    }
    void release(Vector2 at) {
        Platform::ScriptedInput::Release(at);
        driver.advance(1);
    }
    void tap(Vector2 at) {
        press(at);
        release(at);
    }
    // Presses at `from`, moves there in `steps` frames, releases at `to`.
    void drag(Vector2 from, Vector2 to, int steps = 10) {
        press(from);
        for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (float(i) / steps));
        release(to);
    }

    // ---- Drawing -----------------------------------------------------------------------
    Platform::SoftwareRenderBackend& backend() {
        if (!backend_) backend_ = std::make_unique<Platform::SoftwareRenderBackend>(1080, 1920);
        return *backend_;
    }
    // Draws one frame now and answers the backend to read pixels from (top-left origin).
    Platform::SoftwareRenderBackend& drawn() {
        auto& b = backend();
        engine.system<Platform::RenderSystem>().drawFrame(b);
        return b;
    }
    // Pixels of one row (surface y, top-left origin) from x0 to x1 whose colour is near `c`.
    int countRow(int y, int x0, int x1, Platform::Color c, float tolerance = 0.1f) {
        int n = 0;
        for (int x = x0; x < x1; ++x) n += near(backend().pixelColor(x, y), c, tolerance) ? 1 : 0;
        return n;
    }
    static bool near(Platform::Color a, Platform::Color b, float tolerance = 0.1f) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }

private:
    // Goes before the engine's objects; textures they still hold know their backend is gone.
    std::unique_ptr<Platform::SoftwareRenderBackend> backend_;
};

} // namespace Ostrel::Testing
