#pragma once
// What the benchmarks share: the engine booted headless once per process and an empty world
// for each benchmark, and the per-frame time counter.
#include <benchmark/benchmark.h>

#include "engine/core/App.h"

namespace vt_bench {

inline engine::AppOptions HeadlessOptions() {
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = "/tmp/vt-bench";
    return o;
}

// Boots with the first call's options only; every call then empties the world.
inline void BootFresh(const engine::AppOptions& o = HeadlessOptions()) {
    static bool booted = [&] {
        engine::App::Boot(o);
        return true;
    }();
    (void)booted;
    engine::App::ResetWorld();
}

// Shown as time per frame when each of `frames` is one step of the world.
inline benchmark::Counter NsPerFrame(double frames) {
    return benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace vt_bench
