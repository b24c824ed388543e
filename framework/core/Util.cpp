/*
 * Draws a number from a generator seeded anew per call, and asks the input layer about widgets.
 */
#include "framework/core/Util.h"

#include "engine/core/Random.h"
#include "engine/input/Input.h"

int Util::Random(int min, int max) {
    engine::SeededRandom r(engine::Random::FreshSeed());
    return r.Next(min, max);
}

bool Util::IsPointerOverUI() {
    return engine::Input::IsPointerOverWidget(-1);
}
