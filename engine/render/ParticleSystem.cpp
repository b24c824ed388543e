/*
 * Simulates particles on the CPU and writes them out as billboard instances. Enabled systems sit
 * in one registry that SimulateAll steps; each step ages and moves the live particles, then emits
 * new ones from the rate and the bursts, then refits the world bounds. The live particles are the
 * first alive_ entries of the pool, so spawning appends and dying swaps in the last one. The
 * renderer reads the pool and the bounds afterwards, so it should collect after the step.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderCollector.h"
#include "engine/render/Texture.h"

namespace engine {

VT_REGISTER_COMPONENT(ParticleSystem)
VT_REGISTER_COMPONENT(ParticleSystemRenderer)

namespace {
constexpr float kGravity = 9.81f;
constexpr int kParticleLimit = 100000;

// Built on first use, so it is ready whenever the first system registers. Its order carries no
// meaning, as removal moves the last entry.
std::vector<ParticleSystem*>& Systems() {
    static std::vector<ParticleSystem*> v;
    return v;
}
uint64_t g_seedCounter = 0;

uint64_t SplitMix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

// Copies the settings only. The copy starts with no particles, no running clock and no registry
// slot, and draws its random state in its own Awake.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o), main(o.main), emission(o.emission), shape(o.shape), randomSeed(o.randomSeed) {}

// Leaves the registry even if the system was never disabled, or SimulateAll would step a dead
// pointer. A second call does nothing.
ParticleSystem::~ParticleSystem() { OnDisable(); }

// Keeps the top 24 bits, which a float holds exactly, so the result runs from 0 up to
// 16777215/16777216 and never reaches 1.
float ParticleSystem::Rand01() { return float(SplitMix(rng_) >> 40) / float(1 << 24); }

void ParticleSystem::Awake() {
    // Particles are drawn by the renderer beside the system; one is added when missing.
    auto* r = GetComponent<ParticleSystemRenderer>();
    if (!r) r = gameObject()->AddComponent<ParticleSystemRenderer>();
    if (r) r->Attach(this);
    // Its own random stream: particles never take numbers from the game's random source.
    rng_ = randomSeed ? uint64_t(randomSeed) : (0xC0FFEEull + ++g_seedCounter);
}

void ParticleSystem::OnEnable() {
    auto& v = Systems();
    // SIZE_MAX marks a system that is not registered; the test keeps it from being listed, and
    // stepped, twice.
    if (registryIndex_ == SIZE_MAX) {
        registryIndex_ = v.size();
        v.push_back(this);
    }
    if (main.playOnAwake) {
        Clear(false);
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    auto& v = Systems();
    size_t i = registryIndex_;
    if (i == SIZE_MAX || i >= v.size() || v[i] != this) return;
    // Fills the gap with the last system and tells it its new index. When this system is itself
    // the last, that writes its own index again, so SIZE_MAX must be set afterwards.
    v[i] = v.back();
    v[i]->registryIndex_ = i;
    v.pop_back();
    registryIndex_ = SIZE_MAX;
}

void ParticleSystem::Fields(FieldVisitor& v) {
    // A changed first value sets both ends, making a constant; the second value then widens it.
    // From 5..5, a startSpeed of 2 gives 2..2 and a startSpeedMax of 7 then gives 2..7.
    auto mm = [&](const char* name, const char* maxName, MinMaxCurve& c) {
        float a = c.min;
        v.Field(name, a);
        if (a != c.min) c.min = c.max = a;
        float b = c.max;
        v.Field(maxName, b);
        if (b != c.max) c.max = b;
    };
    v.Field("duration", main.duration);
    v.Field("loop", main.loop);
    mm("startDelay", "startDelayMax", main.startDelay);
    mm("startLifetime", "startLifetimeMax", main.startLifetime);
    mm("startSpeed", "startSpeedMax", main.startSpeed);
    mm("startSize", "startSizeMax", main.startSize);
    mm("startRotation", "startRotationMax", main.startRotation);
    v.Field("startColor", main.startColor);
    v.Field("gravityModifier", main.gravityModifier);
    int space = int(main.simulationSpace);
    v.Field("simulationSpace", space);
    main.simulationSpace = space == 1 ? ParticleSystemSimulationSpace::World : ParticleSystemSimulationSpace::Local;
    v.Field("simulationSpeed", main.simulationSpeed);
    v.Field("playOnAwake", main.playOnAwake);
    v.Field("maxParticles", main.maxParticles);
    main.maxParticles = std::clamp(main.maxParticles, 0, kParticleLimit);
    v.Field("useUnscaledTime", main.useUnscaledTime);
    v.Field("emissionEnabled", emission.enabled);
    mm("rateOverTime", "rateOverTimeMax", emission.rateOverTime);
    // Bursts as a flat list: time, count, cycles, interval for each.
    std::vector<float> flat;
    for (auto& b : emission.bursts) flat.insert(flat.end(), {b.time, float(b.count), float(b.cycleCount), b.repeatInterval});
    std::vector<float> read = flat;
    v.Field("bursts", read);
    // Bursts are rebuilt only when the visitor changed the list. Groups of four are read and an
    // incomplete tail is dropped: six numbers give one burst.
    if (read != flat) {
        emission.bursts.clear();
        for (size_t i = 0; i + 3 < read.size(); i += 4)
            emission.bursts.push_back({std::max(0.0f, read[i]), std::clamp(int(read[i + 1]), 0, kParticleLimit),
                                       std::max(0, int(read[i + 2])), std::max(0.001f, read[i + 3])});
    }
    v.Field("shapeEnabled", shape.enabled);
    int st = int(shape.shapeType);
    v.Field("shapeType", st);
    // Only values the enum defines are taken; another number, such as 3, leaves the shape as it
    // was.
    if (st == 0 || st == 2 || st == 4 || st == 5 || st == 10) shape.shapeType = ParticleSystemShapeType(st);
    v.Field("radius", shape.radius);
    v.Field("angle", shape.angle);
    v.Field("shapePosition", shape.position);
    v.Field("shapeRotation", shape.rotation);
    v.Field("shapeScale", shape.scale);
    // Seeds above 2147483647 pass through the visitor as negative numbers and convert back to the
    // same seed.
    int seed = int(randomSeed);
    v.Field("randomSeed", seed);
    randomSeed = uint32_t(seed);
}

// Calls fn on this system first, then on those below it, skipping ones being destroyed. The plain
// function pointer and int stand in for a capturing closure, so callers' lambdas capture nothing.
void ParticleSystem::ForTree(bool withChildren, void (*fn)(ParticleSystem&, int), int arg) {
    fn(*this, arg);
    if (!withChildren || !gameObject()) return;
    // Depth first over the children, without gathering them: effects are played from pools
    // and playing one must not allocate.
    struct Walk {
        static void Down(Transform* t, void (*fn)(ParticleSystem&, int), int arg) {
            for (Transform* c : t->children()) {
                for (auto& comp : c->gameObject()->components())
                    if (auto* ps = dynamic_cast<ParticleSystem*>(comp.get()); ps && !ps->destroying_) fn(*ps, arg);
                Down(c, fn, arg);
            }
        }
    };
    Walk::Down(transform(), fn, arg);
}

// Resets the clock, the carry and the burst counts and draws a new delay. Live particles stay, so
// a replayed system keeps its old ones until they expire.
void ParticleSystem::Restart() {
    time_ = 0.0f;
    delayLeft_ = main.startDelay.Evaluate(Rand01());
    emitCarry_ = 0.0f;
    burstFired_.assign(emission.bursts.size(), 0);
    emitting_ = true;
    paused_ = false;
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren,
            [](ParticleSystem& p, int) {
                // A paused system resumes where it was; one that is already emitting is left
                // running, and otherwise the cycle starts anew.
                if (p.paused_) {
                    p.paused_ = false;
                    return;
                }
                if (!p.emitting_) p.Restart();
            },
            0);
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior how) {
    ForTree(withChildren,
            [](ParticleSystem& p, int clear) {
                // Without the clear flag the live particles go on moving and ageing until they
                // expire.
                p.emitting_ = false;
                p.paused_ = false;
                if (clear) p.alive_ = 0;
            },
            how == ParticleSystemStopBehavior::StopEmittingAndClear ? 1 : 0);
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren,
            [](ParticleSystem& p, int) {
                // Pausing an idle system would make isStopped() false with nothing to resume, so
                // it is ignored.
                if (p.emitting_ || p.alive_) p.paused_ = true;
            },
            0);
}

void ParticleSystem::Clear(bool withChildren) {
    // Only the count drops; the pool keeps its memory for the next particles.
    ForTree(withChildren, [](ParticleSystem& p, int) { p.alive_ = 0; }, 0);
}

// Has its own walk instead of using ForTree because it is const and can end at the first system
// that is not stopped.
bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!isStopped()) return true;
    if (!withChildren || !gameObject()) return false;
    struct Walk {
        static bool Any(const Transform* t) {
            for (Transform* c : t->children()) {
                for (auto& comp : c->gameObject()->components())
                    if (auto* ps = dynamic_cast<ParticleSystem*>(comp.get()); ps && !ps->destroying_ && !ps->isStopped())
                        return true;
                if (Any(c)) return true;
            }
            return false;
        }
    };
    return Walk::Any(transform());
}

// Works whether or not the system is playing and ignores the emission switch and delay; only the
// particle cap limits it. The bounds are refitted at once so the new particles can be culled
// correctly before the next step.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
    UpdateBounds();
}

void ParticleSystem::SpawnOne() {
    size_t cap = size_t(std::clamp(main.maxParticles, 0, kParticleLimit));
    // At the cap the new particle is dropped. If maxParticles is lowered below the live count,
    // nothing spawns until enough have died.
    if (alive_ >= cap) return;
    if (particles_.size() < cap) particles_.resize(cap);  // the pool grows to its size once
    // Taken after the resize, which may move the pool and invalidate earlier references.
    Particle& p = particles_[alive_++];
    Vector3 pos(0.0f), dir(0, 0, 1);
    if (shape.enabled) {
        // An even height and an even angle spread points evenly over the unit sphere. A height z
        // of 0.6 gives a ring of radius 0.8.
        auto onSphere = [&] {
            float z = Rand01() * 2.0f - 1.0f, a = Rand01() * 2.0f * Mathf::PI;
            float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            return Vector3(r * std::cos(a), r * std::sin(a), z);
        };
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                dir = onSphere();
                if (shape.shapeType == ParticleSystemShapeType::Hemisphere) dir.z = std::fabs(dir.z);
                // The cube root fills the volume evenly: half the radius encloses an eighth of the
                // volume, so a draw of 0.125 lands at 0.5.
                pos = dir * shape.radius * std::cbrt(Rand01());
                break;
            }
            case ParticleSystemShapeType::Cone: {
                // The square root does the same for a disc's area: a draw of 0.25 lands at half
                // the radius.
                float a = Rand01() * 2.0f * Mathf::PI, r = std::sqrt(Rand01());
                Vector2 disc(std::cos(a) * r, std::sin(a) * r);
                pos = Vector3(disc * shape.radius, 0.0f);
                // Particles leave at an angle that grows towards the rim of the base.
                float s = std::sin(shape.angle * Mathf::Deg2Rad), c = std::cos(shape.angle * Mathf::Deg2Rad);
                // With a 25 degree angle, a particle at the centre leaves along z, one halfway out
                // at about 13 degrees and one on the rim at 25.
                dir = Vec3::Normalized(Vector3(disc.x * s, disc.y * s, c));
                if (dir == Vector3(0.0f)) dir = Vector3(0, 0, 1);
                break;
            }
            case ParticleSystemShapeType::Box:
                // A unit cube about the origin; the shape's scale below gives it its size.
                pos = Vector3(Rand01() - 0.5f, Rand01() - 0.5f, Rand01() - 0.5f);
                dir = Vector3(0, 0, 1);
                break;
            case ParticleSystemShapeType::Circle: {
                float a = Rand01() * 2.0f * Mathf::PI, r = std::sqrt(Rand01());
                dir = Vector3(std::cos(a), std::sin(a), 0.0f);
                pos = dir * (r * shape.radius);
                break;
            }
        }
        Quaternion rot = Quat::Euler(shape.rotation);
        // Scale comes first, then rotation, then offset, so the scale acts along the shape's own
        // axes.
        pos = shape.position + rot * (pos * shape.scale);
        Vector3 d = rot * (dir * shape.scale);
        // A zero scale can flatten the direction to nothing, as z scale 0 does for a box;
        // normalizing that would fail, so the shape's forward axis is used.
        dir = d == Vector3(0.0f) ? rot * Vector3(0, 0, 1) : Vec3::Normalized(d);
    }
    float speed = main.startSpeed.Evaluate(Rand01());
    // World particles take the object's transform once, at birth, so they stay behind when it
    // moves. The direction is only rotated, which keeps the object's scale out of the speed.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World && transform()) {
        pos = transform()->TransformPoint(pos);
        dir = transform()->rotation() * dir;
    }
    p.position = pos;
    p.velocity = dir * speed;
    p.color = main.startColor;
    p.size = main.startSize.Evaluate(Rand01());
    p.rotation = main.startRotation.Evaluate(Rand01());
    p.lifetime = std::max(1e-4f, main.startLifetime.Evaluate(Rand01()));
    p.age = 0.0f;
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0.0f) return;
    dt *= std::max(0.0f, main.simulationSpeed);
    // Gravity pulls down in the world; a local system feels it turned into its own axes.
    Vector3 g(0.0f, -kGravity * main.gravityModifier, 0.0f);
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local && transform())
        g = glm::inverse(transform()->rotation()) * g;
    // A dead slot receives the last live particle, and i stays put so that one is also stepped.
    // Emission comes after this loop, so newborn particles keep age 0 until the next step.
    for (size_t i = 0; i < alive_;) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_[--alive_];
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (emitting_) {
        float step = dt;
        // Time beyond the delay is still used for emission: 0.04 s left and a 0.1 s step leave
        // 0.06 s to emit in.
        if (delayLeft_ > 0.0f) {
            delayLeft_ -= step;
            if (delayLeft_ > 0.0f) step = 0.0f;
            else step = -delayLeft_;
        }
        if (step > 0.0f) {
            // The floor keeps a looping system of zero duration from wrapping forever without
            // using up any of the step.
            float duration = std::max(main.duration, 0.05f);
            // Each pass covers the step up to the end of the cycle. With duration 5, time 4.9 and
            // a step of 0.3, it uses 0.1, wraps, then uses 0.2.
            while (step > 0.0f && emitting_) {
                // What is used comes off the step exactly, so rounding cannot leave a remainder
                // too small to move the clock.
                float used = std::max(0.0f, std::min(step, duration - time_));
                step -= used;
                float t1 = time_ + used;
                if (emission.enabled) {
                    // Fractions carry over between steps. At rate 10 and 0.016 s steps each adds
                    // 0.16, so the seventh reaches 1.12, spawns one and keeps 0.12.
                    emitCarry_ += emission.rateOverTime.Evaluate(Rand01()) * used;
                    int n = int(emitCarry_);
                    emitCarry_ -= float(n);
                    for (int k = 0; k < n; ++k) SpawnOne();
                    for (size_t b = 0; b < emission.bursts.size(); ++b) {
                        const ParticleBurst& bu = emission.bursts[b];
                        // Bursts may be added while the system runs, so the counters grow to
                        // match.
                        if (b >= burstFired_.size()) burstFired_.resize(emission.bursts.size(), 0);
                        int& fired = burstFired_[b];
                        // Fires every repeat due by t1, so a long step catches up. Time 1,
                        // interval 0.5 and three cycles fire at 1, 1.5 and 2. The interval's floor
                        // moves the due time on, which ends the loop when cycleCount is 0.
                        while ((bu.cycleCount == 0 || fired < bu.cycleCount) &&
                               bu.time + float(fired) * std::max(bu.repeatInterval, 0.001f) <= t1 + 1e-6f) {
                            for (int k = 0; k < bu.count; ++k) SpawnOne();
                            ++fired;
                        }
                    }
                }
                time_ = t1;
                if (time_ >= duration - 1e-6f) {
                    if (main.loop) {
                        // A new cycle fires its bursts again, but the start delay is not repeated
                        // and the emission carry is kept.
                        time_ = 0.0f;
                        std::fill(burstFired_.begin(), burstFired_.end(), 0);
                    } else {
                        emitting_ = false;
                    }
                }
            }
        }
    }
    UpdateBounds();
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::World || !transform()) return p.position;
    return transform()->TransformPoint(p.position);
}

void ParticleSystem::UpdateBounds() {
    if (alive_ == 0) {
        bounds_ = Bounds();
        // An empty box still follows the object, so the bounds have a sensible place.
        if (transform()) bounds_.center = transform()->position();
        return;
    }
    Vector3 lo(INFINITY), hi(-INFINITY);
    float big = 0.0f;
    for (size_t i = 0; i < alive_; ++i) {
        Vector3 w = WorldPosition(particles_[i]);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
        big = std::max(big, std::fabs(particles_[i].size));
    }
    // A unit quad's corner lies about 0.707 of its size from the centre, so 0.75 covers it at any
    // rotation; size 2 pads by 1.5.
    bounds_.SetMinMax(lo - Vector3(big * 0.75f), hi + Vector3(big * 0.75f));
}

void ParticleSystem::SimulateAll(float dt, float unscaledDt) {
    auto& v = Systems();
    for (size_t i = 0; i < v.size(); ++i) v[i]->Simulate(v[i]->main.useUnscaledTime ? unscaledDt : dt);
}

// ----- renderer ----------------------------------------------------------------------------

Material* ParticleSystemRenderer::DefaultMaterial() {
    // Built on the first call and then shared by renderers that have no material.
    static Material* m = [] {
        // A soft round spot, the usual default particle.
        auto* tex = new Texture2D(32, 32);
        tex->name = "Default Particle";
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Texel centres map to -1..1, the outermost at 0.96875 either way. Squaring the
                // falloff below softens the edge: halfway out, alpha is 0.25 instead of 0.5.
                float dx = (float(x) + 0.5f) / 16.0f - 1.0f, dy = (float(y) + 0.5f) / 16.0f - 1.0f;
                float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
                tex->SetPixel(x, y, Color(1, 1, 1, a * a));
            }
        auto* mat = new Material("Particles/Transparent");
        mat->name = "Default Particle";
        mat->set_mainTexture(tex);
        return mat;
    }();
    return m;
}

void ParticleSystemRenderer::Awake() {
    if (auto* ps = GetComponent<ParticleSystem>()) system_ = ps;
    // A material that is already set is kept.
    if (!sharedMaterial()) set_sharedMaterial(DefaultMaterial());
}

void ParticleSystemRenderer::Attach(ParticleSystem* ps) { system_ = ps; }

Bounds ParticleSystemRenderer::bounds() const {
    ParticleSystem* ps = system_.get();
    return ps ? ps->worldBounds() : Renderer::bounds();
}

void ParticleSystemRenderer::Collect(RenderCollector& c) {
    ParticleSystem* ps = system_.get();
    if (!ps || ps->particleCount() == 0) return;
    const Bounds& wb = ps->worldBounds();
    if (!c.Visible(wb)) {
        c.culled++;
        return;
    }
    uint32_t n = uint32_t(ps->particleCount());
    DrawInstance* out = c.AddMany(Mesh::Primitive(PrimitiveType::Quad), 0, sharedMaterial(), nullptr, DrawKind::Billboard,
                                  n, c.DepthOf(wb.center), sortingOrder);
    // With no room handed out there is nothing to fill in.
    if (!out) return;
    const Particle* p = ps->particles();
    for (uint32_t i = 0; i < n; ++i) {
        // Positions go out in world space for both simulation spaces, matching the bounds used for
        // culling.
        Vector3 w = ps->WorldPosition(p[i]);
        float a = p[i].rotation * Mathf::Deg2Rad, s = p[i].size;
        float cs = std::cos(a) * s, sn = std::sin(a) * s;
        Matrix4x4& m = out[i].model;
        // Spin and size go into the matrix, with the position in its last column. Size 2 at 90
        // degrees gives (0, 2) and (-2, 0) for the first two.
        m[0] = Vector4(cs, sn, 0, 0);
        m[1] = Vector4(-sn, cs, 0, 0);
        m[2] = Vector4(0, 0, s, 0);
        m[3] = Vector4(w, 1);
        out[i].color = p[i].color;
    }
}

}  // namespace engine
