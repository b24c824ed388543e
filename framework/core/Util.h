#pragma once
// Stand-in for the framework's Util until it lands: only the random integers.
#include "engine/core/Random.h"

struct Util {
    // A fresh generator per call, seeded as a new GUID's hash would seed it.
    static int Random(int min, int max) { return engine::SeededRandom(engine::Random::FreshSeed()).Next(min, max); }
};
