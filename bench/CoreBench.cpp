// Costs of the platform core: event raises, a busy frame, template copies.

#include "platform/core/Engine.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/event/Event.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Ostrel::Platform;

namespace {

// Times three costs of the platform: raising an event to 500 listeners, advancing a crowded frame,
// and copying then destroying a ten-object template. Setup runs before the timed loops. The two
// frame benchmarks create their Engine before any game object and step it through a FrameDriver.
struct Listener {
    int total = 0;
    void OnValue(int v) { total += v; }
};

// Per handler: divide the reported time by 500.
void BM_RaiseEventWith500Handlers(benchmark::State& state) {
    Event<void(int)> event;
    std::vector<Listener> listeners(500);
    // The vector has its full size before addresses are taken; growing it later would move the
    // listeners and leave the event with dangling pointers.
    for (auto& l : listeners) event.attach(&l, &Listener::OnValue);
    for (auto _ : state) {
        event.raise(1);
    }
    benchmark::DoNotOptimize(listeners[0].total);
    // The inverted rate is measured seconds per handler call: 1000 raises in 1 ms give 0.001 /
    // 500000 = 2e-9, or 2 ns.
    state.counters["ns_per_handler"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 500, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaiseEventWith500Handlers);

struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

struct Waiter : Component {
    // The long wait keeps the routine suspended through nearly all frames, so waiting is measured
    // rather than resuming.
    Routine Wait() {
        while (true) co_await WaitForSeconds{1000.0f};
    }
    void Start() override { StartCoroutine(Wait()); }
};

void BM_FrameWith5000UpdatesAnd1000Routines(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine({.seed = 1});
    for (int i = 0; i < 5000; ++i) GameObject::Create("ticker")->AddComponent<Ticker>();
    for (int i = 0; i < 1000; ++i) GameObject::Create("waiter")->AddComponent<Waiter>();
    FrameDriver driver(engine);
    // Untimed frames keep the one-off Start calls, which launch the routines, out of the figure.
    driver.advance(2);
    for (auto _ : state) {
        driver.advance(1);
    }
}
BENCHMARK(BM_FrameWith5000UpdatesAnd1000Routines)->Unit(benchmark::kMicrosecond);

struct Part : Component {
    Ref<GameObject> partner;
    int value = 3;
};

void BM_InstantiateAndDestroyTenObjectTemplate(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine({.seed = 1});
    ObjectTemplates::Register("Ten", [] {
        GameObject* root = GameObject::Create("root");
        root->AddComponent<Part>();
        for (int i = 0; i < 9; ++i) {
            GameObject* child = GameObject::Create("child", root->transform());
            // Each child points back to the root, so the template holds references within itself
            // besides plain values.
            child->AddComponent<Part>()->partner = root;
        }
        return root;
    });
    GameObject* ten = ObjectTemplates::Get("Ten");
    FrameDriver driver(engine);
    for (auto _ : state) {
        GameObject* copy = Object::Instantiate(ten);
        Object::Destroy(copy);
        // The timed pass includes a whole frame, not just the copy and destroy calls.
        driver.advance(1);
    }
}
BENCHMARK(BM_InstantiateAndDestroyTenObjectTemplate)->Unit(benchmark::kMicrosecond);

} // namespace
