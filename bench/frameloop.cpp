// Frame-loop overhead: idle components and running routines.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "engine/core/App.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
// Measures App::Step over a world of trivial components, first with just their Update and then
// with a never-ending routine on each one as well. Both benchmarks take one unmeasured step after
// building the world, so first-frame work stays out of the timing.
class Idle : public MonoBehaviour {
    VT_COMPONENT(Idle)
public:
    int n = 0;
    void Update() override { ++n; }
    Coroutine Loop() {
        for (;;) co_await NextFrame();
    }
};

void BM_IdleComponents(benchmark::State& state) {
    vt_bench::BootFresh();
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("idle")->AddComponent<Idle>();
    App::Step(1.0 / 60.0);
    for (auto _ : state) App::Step(1.0 / 60.0);
    state.counters["ns_per_frame"] = vt_bench::NsPerFrame(double(state.iterations()));
    App::ResetWorld();
}
BENCHMARK(BM_IdleComponents)->Arg(1000);

void BM_RunningRoutines(benchmark::State& state) {
    vt_bench::BootFresh();
    for (int i = 0; i < state.range(0); ++i) {
        auto* c = GameObject::Create("r")->AddComponent<Idle>();
        // These components still run Update, so the result holds both costs; with 1000 objects in
        // either benchmark, the difference from BM_IdleComponents is the routines' share.
        c->StartCoroutine(c->Loop());
    }
    App::Step(1.0 / 60.0);
    for (auto _ : state) App::Step(1.0 / 60.0);
    state.counters["ns_per_frame"] = vt_bench::NsPerFrame(double(state.iterations()));
    App::ResetWorld();
}
BENCHMARK(BM_RunningRoutines)->Arg(1000);
}  // namespace

BENCHMARK_MAIN();
