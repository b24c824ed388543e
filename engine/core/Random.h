#pragma once
// One seedable random service for the whole process. With a seed every source is
// deterministic, including the fresh-seed source that stands in for new GUIDs.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // Integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    static float value();  // [0, 1]
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    // A fresh 32-bit seed, as a new GUID's hash would give; deterministic under --seed.
    static int32_t FreshSeed();
    static uint64_t seed();

private:
    static std::mt19937_64& Engine();
    static std::mt19937_64& SeedEngine();
};

// The generator that game code builds from a seed (the platform's seeded random class).
class SeededRandom {
public:
    explicit SeededRandom(int32_t seed) : rng_(uint32_t(seed)) {}
    // Integer in [min, max); min when max <= min.
    int Next(int min, int max) {
        if (max <= min) return min;
        std::uniform_int_distribution<int64_t> d(min, int64_t(max) - 1);
        return int(d(rng_));
    }
    double NextDouble() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }

private:
    std::mt19937 rng_;
};

}  // namespace engine
