// Advancing many tweens and sequences: time per frame and heap allocations per frame once
// running (which must be none: the pool, the sequences and the typed tweens reuse what they hold).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace {
std::atomic<uint64_t> g_allocations{0};
}  // namespace

// Every heap allocation of the process goes through these.
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t align = std::size_t(a);
    std::size_t size = (n + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, size ? size : align)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60.0;

// Steps the frames of the benchmark loop and reports time and allocations per frame.
void Run(benchmark::State& state) {
    for (int i = 0; i < 10; ++i) App::Step(kDt);  // past every start
    uint64_t before = g_allocations.load();
    int64_t frames = 0;
    for (auto _ : state) {
        App::Step(kDt);
        ++frames;
    }
    uint64_t allocations = g_allocations.load() - before;
    state.counters["ns_per_frame"] = vt_bench::NsPerFrame(double(frames));
    state.counters["allocs_per_frame"] = double(allocations) / double(frames ? frames : 1);
    state.counters["tweens"] = double(Tweens::ActiveCount());
    if (allocations != 0) state.SkipWithError("frames allocated on the heap while running");
}

// 10,000 tweens: four kinds on each of 2,500 transforms, endless, of different lengths.
void BM_Tweens(benchmark::State& state) {
    vt_bench::BootFresh();
    int n = int(state.range(0));
    Tweens::Reserve(n);
    for (int i = 0; i < n / 4; ++i) {
        Transform* t = GameObject::Create("t")->transform();
        float d = 0.5f + float(i % 17) * 0.1f;
        Tweens::LocalMoveX(t, 5.0f, d).SetLoops(-1, LoopType::Yoyo);
        Tweens::LocalMoveY(t, 3.0f, d * 1.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Restart);
        Tweens::Scale(t, 2.0f, d * 0.7f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
        Tweens::LocalRotate(t, {0, 0, 360}, d * 2.0f, RotateMode::Beyond360)
            .SetEase(Ease::Linear)
            .SetLoops(-1);
    }
    Run(state);
    App::ResetWorld();
}
BENCHMARK(BM_Tweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 1,000 sequences of three tweens, an interval and a callback, looping endlessly.
void BM_Sequences(benchmark::State& state) {
    vt_bench::BootFresh();
    int n = int(state.range(0));
    static int calls = 0;
    Tweens::Reserve(n * 4);
    for (int i = 0; i < n; ++i) {
        Transform* t = GameObject::Create("s")->transform();
        float d = 0.2f + float(i % 13) * 0.05f;
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::LocalMoveX(t, 2.0f, d))
            .Join(Tweens::Scale(t, 1.5f, d * 0.5f))
            .AppendInterval(0.1f)
            .AppendCallback([] { ++calls; })
            .Append(Tweens::LocalMoveX(t, 0.0f, d).SetEase(Ease::InQuart))
            .SetLoops(i % 2 ? -1 : 1000000, i % 3 ? LoopType::Restart : LoopType::Yoyo);
    }
    Run(state);
    benchmark::DoNotOptimize(calls);
    App::ResetWorld();
}
BENCHMARK(BM_Sequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
