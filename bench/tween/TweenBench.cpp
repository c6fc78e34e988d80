// Cost of the tween stage: 2,000 running tweens must cost at most 0.3 ms a frame.

#include "platform/core/Engine.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

using namespace Ostrel::Platform;

namespace {

// A board's worth of pieces and effects: moves, scales, rotations, punches
// and small sequences, all looping so that every one keeps running.
void startTweens(int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("piece");
        Transform* t = go->transform();
        t->setPosition({static_cast<float>(i % 10), static_cast<float>(i / 10 % 10), 0.0f});
        switch (i % 5) {
        case 0:
        case 1:
            Tween::Move(t, {static_cast<float>(i % 7), 3.0f, 0.0f}, 0.5f).SetEase(Ease::InCubic).SetLoops(-1, LoopType::Yoyo);
            break;
        case 2: Tween::Scale(t, 1.5f, 0.3f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo); break;
        case 3: Tween::PunchScale(t, {0.3f, 0.3f, 0.3f}, 0.15f).SetLoops(-1); break;
        case 4:
            Sequence::Create()
                .Append(Tween::MoveY(t, 2.0f, 0.2f))
                .Join(Tween::LocalRotate(t, {0.0f, 0.0f, 90.0f}, 0.2f))
                .AppendCallback([] {})
                .SetLoops(-1, LoopType::Yoyo);
            break;
        }
    }
}

// The tween stage alone (what TweenSystem adds to a frame); the reported time
// is per frame.
void BM_TweenStage2000Tweens(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine({.seed = 1});
    FrameDriver driver(engine);
    startTweens(static_cast<int>(state.range(0)));
    driver.advance(2);
    TweenSystem& system = engine.system<TweenSystem>();
    for (auto _ : state) {
        system.update();
    }
    state.counters["playing"] = static_cast<double>(Tween::PlayingCount());
}
BENCHMARK(BM_TweenStage2000Tweens)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A whole frame of the engine with those tweens and nothing else.
void BM_Frame2000Tweens(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine({.seed = 1});
    FrameDriver driver(engine);
    startTweens(static_cast<int>(state.range(0)));
    driver.advance(2);
    for (auto _ : state) {
        engine.step(1.0 / 60.0);
    }
}
BENCHMARK(BM_Frame2000Tweens)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Starting and finishing: one frame that creates 200 short moves and kills
// them by target, as a refill pass does.
void BM_Create200MovesAndKillByTarget(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine({.seed = 1});
    FrameDriver driver(engine);
    std::vector<Transform*> pieces;
    for (int i = 0; i < 200; ++i) pieces.push_back(GameObject::Create("piece")->transform());
    for (auto _ : state) {
        for (Transform* t : pieces) Tween::Move(t, {1.0f, 2.0f, 0.0f}, 0.1f).OnComplete([] {});
        engine.step(1.0 / 60.0);
        for (Transform* t : pieces) Tween::KillTarget(t);
    }
}
BENCHMARK(BM_Create200MovesAndKillByTarget)->Unit(benchmark::kMicrosecond);

} // namespace
