#pragma once
// RenderFixture: an engine, a software backend at the reference size, and a
// camera of size 5 at the origin (192 surface pixels per world unit), for
// tests that draw and read pixels back.

#include "support/EngineTest.h"

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

#include <memory>
#include <string>

namespace Ostrel::Testing {

class RenderFixture : public EngineTest {
protected:
    RenderFixture() {
        Platform::Screen::setSize(Platform::Screen::referenceWidth, Platform::Screen::referenceHeight);
        Platform::SortingLayers::ResetToDefault();
        backend = std::make_unique<Platform::SoftwareRenderBackend>();
        render().setBackend(backend.get());
        auto* go = Platform::GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        go->transform()->setPosition({0, 0, -10});
        camera = go->AddComponent<Platform::Camera>();
        camera->setBackgroundColor(Platform::Color::black());
    }
    ~RenderFixture() override { render().setBackend(nullptr); }

    Platform::RenderSystem& render() { return engine.system<Platform::RenderSystem>(); }

    // A flat-coloured square of `size` world units.
    static std::shared_ptr<Platform::Sprite> Square(const std::string& fill, float size = 1.0f) {
        return Platform::Sprite::FromSvg("square-" + fill,
                                         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                                         "<rect width=\"100\" height=\"100\" fill=\"" + fill + "\"/></svg>",
                                         100.0f / size);
    }

    Platform::SpriteRenderer* Put(std::shared_ptr<Platform::Sprite> sprite, Platform::Vector3 at,
                                  const std::string& layer = "Default", int order = 0) {
        auto* go = Platform::GameObject::Create("sprite");
        go->transform()->setPosition(at);
        auto* r = go->AddComponent<Platform::SpriteRenderer>();
        r->setSprite(std::move(sprite));
        r->setSortingLayerName(layer);
        r->setSortingOrder(order);
        return r;
    }

    // Runs a frame (so new objects wake and draw) and answers the colour at a world point.
    Platform::Color At(Platform::Vector3 world) {
        Platform::Vector2 p = camera->WorldToSurface(world, backend->size().width, backend->size().height);
        return backend->pixelColor(int(p.x), int(p.y));
    }

    std::unique_ptr<Platform::SoftwareRenderBackend> backend;
    Platform::Camera* camera = nullptr;
};

// Channels within 2/255 of each other.
inline bool Near(Platform::Color a, Platform::Color b, float tolerance = 2.5f / 255.0f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

} // namespace Ostrel::Testing
