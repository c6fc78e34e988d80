// Particle shadows over 300 live particles: one frame's placing of every
// shadow once the count is steady. Target: at most 50 us a frame and no
// allocation in it (release build).

#include "pieces/ParticleShadow.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
} // namespace

// Every allocation of the program is counted; the frame's share is read
// around the timed loop. The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace Ostrel::Platform;

static void BM_ParticleShadows300(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine{{.seed = 3}};
    FrameDriver driver{engine};
    GameObject* system = GameObject::Create("Bubbles");
    system->SetActive(false);
    auto* particles = system->AddComponent<ParticleSystem>();
    particles->main.playOnAwake = false;
    particles->main.maxParticles = 300;
    particles->main.startLifetime = MinMax{1000.0f};
    particles->main.startSpeed = MinMax{1.0f};
    particles->emission.rateOverTime = 0;
    particles->emission.bursts.clear();
    system->SetActive(true);
    GameObject* shadowTemplate = GameObject::Create("Shadow");
    shadowTemplate->SetActive(false);
    GameObject* holder = GameObject::Create("Shadows");
    holder->SetActive(false);
    auto* shadows = holder->AddComponent<ParticleShadow>();
    shadows->particleS = particles;
    shadows->shadowPrefab = shadowTemplate;
    holder->SetActive(true);
    driver.advance(1);
    particles->Emit(300);
    driver.advance(1);
    shadows->LateUpdateFunc(); // the shadows made once

    const long before = allocations.load();
    for (auto _ : state) shadows->LateUpdateFunc();
    const long during = allocations.load() - before;
    state.counters["particles"] = particles->particleCount();
    state.counters["allocs/frame"] = benchmark::Counter(double(during), benchmark::Counter::kAvgIterations);
    state.SetLabel("target: <= 50 us, 0 allocs/frame");
}
BENCHMARK(BM_ParticleShadows300)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(false);
