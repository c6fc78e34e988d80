// The level tree's drum of 60 steps turned by a drag: one fixed step a
// frame, nothing drawn. Target: the drum's fixed step (the drag read, the
// turn, the steps laid out in depth) at most 0.05 ms (release build).
//   drum frame   a whole engine frame with the pointer dragging: the fixed
//                step plus the engine's own stages;
//   empty frame  the same frame with the drum's panel closed: the floor the
//                engine sets, to subtract.

#include "platform/core/Engine.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "progression/LevelTreeManager.h"
#include "scenes/LevelTreeMapObject.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace Ostrel::Platform;

namespace {

struct Drum {
    Engine engine{{.seed = 7}};
    FrameDriver driver{engine, 0.02};
    LevelTreeManager* tree = nullptr;
    GameObject* panel = nullptr;
    Vector2 pointer{40.0f, 600.0f};

    explicit Drum(bool open) {
        if (!std::getenv("OSTREL_ASSET_DIR")) setenv("OSTREL_ASSET_DIR", OSTREL_ASSET_DIR_DEFAULT, 0);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition({0.0f, 0.0f, -1.0f});
        cam->AddComponent<Camera>();
        panel = GameObject::Create("LevelTreePanel");
        panel->SetActive(open);
        tree = Ostrel::Scenes::LevelTreeMapObject::Build(GameObject::Create("LevelTreeMap"), 60);
        tree->levelTreePanel = panel;
        driver.advance(1);
        LevelTreeManager::OnAlignLevelTree.raise(30);
        ScriptedInput::Press(pointer);
        driver.advance(10);
    }
    void DragFrame() {
        pointer.y = pointer.y > 1400.0f ? 600.0f : pointer.y + 3.0f;
        ScriptedInput::Move(pointer);
        driver.advance(1);
    }
};

void BM_DrumFrameWhileDragging60Steps(benchmark::State& state) {
    Log::SetEcho(false);
    Drum drum(true);
    for (auto _ : state) drum.DragFrame();
    benchmark::DoNotOptimize(drum.tree->levelHolder->localEulerAngles());
}
BENCHMARK(BM_DrumFrameWhileDragging60Steps)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrameWithTheDrumClosed(benchmark::State& state) {
    Log::SetEcho(false);
    Drum drum(false);
    for (auto _ : state) drum.DragFrame();
}
BENCHMARK(BM_EmptyFrameWithTheDrumClosed)->Unit(benchmark::kMicrosecond);

} // namespace
