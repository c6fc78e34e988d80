// Drawing a full board with the software renderer at the reference size:
// 16 x 16 tiles, the border, a piece on every cell and 500 live particles.
// Target: at most 4 ms per frame (release build).

#include "platform/core/Engine.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "scenes/PlaceholderStartScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <memory>

using namespace Ostrel;
using namespace Ostrel::Platform;

namespace {
// A board scene ready to draw: textures made, 500 particles alive.
struct BoardScene {
    Engine engine{{.seed = 11}};
    FrameDriver driver{engine};
    SoftwareRenderBackend backend;
    ParticleSystem* particles = nullptr;

    BoardScene() {
        if (!std::getenv("OSTREL_ASSET_DIR")) setenv("OSTREL_ASSET_DIR", OSTREL_ASSET_DIR_DEFAULT, 0);
        Screen::setSize(Screen::referenceWidth, Screen::referenceHeight);
        Scenes::PlaceholderStartScene::BuildBoard(16, 16, 500);
        particles = Object::FindObjectOfType<ParticleSystem>();
        particles->Stop(true);
        particles->main.startLifetime = {1000.0f, 1000.0f};
        particles->main.maxParticles = 500;
        particles->emission.rateOverTime = 0.0f;
        particles->emission.bursts = {{0.0f, 500, 1, 0.01f}};
        particles->main.loop = false;
        particles->main.duration = 1000.0f;
        particles->Play();
        auto& render = engine.system<RenderSystem>();
        render.setBackend(&backend);
        driver.advance(2); // wakes the scene, emits, rasterises every picture once
    }
};
} // namespace

static void BM_DrawBoard16x16With500Particles(benchmark::State& state) {
    Log::SetEcho(false);
    BoardScene scene;
    auto& render = scene.engine.system<RenderSystem>();
    for (auto _ : state) render.drawFrame(scene.backend);
    state.counters["particles"] = scene.particles->particleCount();
    state.counters["drawCalls"] = scene.backend.stats().drawCalls;
    state.counters["uploads/frame"] = scene.backend.stats().textureUploads;
}
// The machine may be shared: the minimum of the repetitions is the figure to read.
BENCHMARK(BM_DrawBoard16x16With500Particles)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(6)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

// A whole engine frame: the particles move, age and shrink, then the frame is drawn.
static void BM_FrameWithDrawingBoard16x16(benchmark::State& state) {
    Log::SetEcho(false);
    BoardScene scene;
    for (auto _ : state) scene.driver.advance(1);
    state.counters["particles"] = scene.particles->particleCount();
}
BENCHMARK(BM_FrameWithDrawingBoard16x16)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(6)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

// Headless without a screenshot: nothing is drawn.
static void BM_HeadlessFrameWithoutDrawing(benchmark::State& state) {
    Log::SetEcho(false);
    BoardScene scene;
    scene.engine.system<RenderSystem>().setBackend(nullptr);
    for (auto _ : state) scene.driver.advance(1);
}
BENCHMARK(BM_HeadlessFrameWithoutDrawing)->Unit(benchmark::kMicrosecond);
