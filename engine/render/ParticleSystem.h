#pragma once
// CPU particle systems. Particles live in a pool sized to maxParticles, so a running system
// allocates nothing. Systems simulate once per frame before the draw list is built; the
// particle system renderer on the same object draws them as camera-facing quads.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 2, Cone = 4, Box = 5, Circle = 10 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

// A value that is constant (min == max) or drawn between two constants for each particle.
struct MinMaxCurve {
    float min = 0.0f, max = 0.0f;
    MinMaxCurve() = default;
    MinMaxCurve(float c) : min(c), max(c) {}
    MinMaxCurve(float a, float b) : min(a), max(b) {}
    float constant() const { return max; }
    float Evaluate(float t01) const { return min + (max - min) * t01; }
};

struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
    int cycleCount = 1;  // 0: every repeatInterval for as long as the system emits
    float repeatInterval = 0.01f;
};

struct Particle {
    Vector3 position{0.0f};  // in the simulation space
    Vector3 velocity{0.0f};
    Color color{1, 1, 1, 1};
    float size = 1.0f;
    float rotation = 0.0f;  // degrees about the view axis
    float lifetime = 1.0f;
    float age = 0.0f;
};

class ParticleSystem : public Component {
    VT_COMPONENT(ParticleSystem)
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& o);
    ~ParticleSystem() override;

    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        MinMaxCurve startDelay{0.0f};
        MinMaxCurve startLifetime{5.0f};
        MinMaxCurve startSpeed{5.0f};
        MinMaxCurve startSize{1.0f};
        MinMaxCurve startRotation{0.0f};  // degrees
        Color startColor{1, 1, 1, 1};
        float gravityModifier = 0.0f;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1.0f;
        bool playOnAwake = true;
        int maxParticles = 1000;
        bool useUnscaledTime = false;
    } main;
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime{10.0f};
        std::vector<ParticleBurst> bursts;
        void SetBursts(const std::vector<ParticleBurst>& b) { bursts = b; }
        int burstCount() const { return int(bursts.size()); }
    } emission;
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 1.0f;
        float angle = 25.0f;  // cone half angle, degrees
        Vector3 position{0.0f}, rotation{0.0f}, scale{1.0f};
    } shape;
    uint32_t randomSeed = 0;  // 0: a seed of its own from the system counter

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior how = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);

    bool isPlaying() const { return !paused_ && !isStopped(); }
    bool isEmitting() const { return emitting_; }
    bool isPaused() const { return paused_; }
    // Stopped: emits no more and has no particles left.
    bool isStopped() const { return !emitting_ && alive_ == 0 && !paused_; }
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return int(alive_); }
    float time() const { return time_; }
    const Particle* particles() const { return particles_.data(); }

    // Advances by dt seconds of its clock (scaled or unscaled, times simulationSpeed).
    void Simulate(float dt);
    // World box of the live particles (after the last simulation step).
    const Bounds& worldBounds() const { return bounds_; }
    Vector3 WorldPosition(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;
    bool WantsFrameCalls() const override { return false; }

    static void SimulateAll(float dt, float unscaledDt);

private:
    void Restart();
    void SpawnOne();
    float Rand01();
    void ForTree(bool withChildren, void (*fn)(ParticleSystem&, int), int arg);
    void UpdateBounds();

    std::vector<Particle> particles_;
    size_t alive_ = 0;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float emitCarry_ = 0.0f;
    std::vector<int> burstFired_;
    uint64_t rng_ = 0;
    Bounds bounds_;
    size_t registryIndex_ = SIZE_MAX;
};

}  // namespace engine
