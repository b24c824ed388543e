/*
 * Draws game randomness from one process-wide engine and fresh seeds from a second, so asking for
 * a seed does not shift the game's sequence. Both start from the random device until InitState
 * reseeds them.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t g_seed = 0;
bool g_seeded = false;
}  // namespace

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 e(std::random_device{}());
    return e;
}
std::mt19937_64& Random::SeedEngine() {
    static std::mt19937_64 e(std::random_device{}());
    return e;
}

void Random::InitState(uint64_t seed) {
    g_seed = seed;
    g_seeded = true;
    Engine().seed(seed);
    // The XOR starts the second engine elsewhere, so fresh seeds do not mirror the game draws.
    SeedEngine().seed(seed ^ 0x9E3779B97F4A7C15ull);
}

uint64_t Random::seed() { return g_seeded ? g_seed : 0; }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int64_t> d(min, int64_t(max) - 1);
    return int(d(Engine()));
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Both ends included: scale a draw of [0, 2^24] integers.
    uint64_t k = Engine()() % ((1u << 24) + 1);
    // With min 2 and max 4, k = 0 gives 2, k = 8388608 gives 3 and k = 16777216 gives 4.
    return min + (max - min) * float(double(k) / double(1u << 24));
}

float Random::value() { return Range(0.0f, 1.0f); }

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        float m = glm::length(v);
        // Very short vectors are redrawn, as dividing by a length near zero would magnify rounding
        // errors.
        if (m > 1e-3f) return v / m;
    }
}

Quaternion Random::rotation() {
    return Quat::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

int32_t Random::FreshSeed() { return int32_t(uint32_t(SeedEngine()())); }

}  // namespace engine
