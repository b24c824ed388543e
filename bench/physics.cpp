// Cost of one fixed step of contacts on a busy battle field: 100 balls, 500 bullets and 60
// coins moving every step, plus the tank. Reports the time of the step (pair finding and
// callbacks) and the heap allocations made inside it, counted by the operator new below.
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {
// Routes the global new and delete through malloc and free with a counter, which the benchmarks
// read before and after each physics call. Field builds the colliders and moves them by its own
// simple rules, and the benchmarks call Physics directly, so no App::Step runs and no other game
// logic gets into the figures. BM_FixedStep alternates Field::Move with Physics::Simulate and
// times just the latter; BM_Raycast casts one fixed ray into a field that stands still.
size_t g_allocs = 0;
}

void* operator new(std::size_t n) {
    ++g_allocs;
    // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
    // asks for one instead.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// This form must not throw, so a failed malloc is passed on as null.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocs;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocs;
    return std::malloc(n ? n : 1);
}
// Each form of new above takes its memory from malloc, so each form of delete, sized ones
// included, has to hand it to free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;

// Stands in for the game's contact handlers: reads the other side the way they do.
class ContactCounter : public MonoBehaviour {
    VT_COMPONENT(ContactCounter)
public:
    // Shared by all instances, and set back to zero after the warm-up in BM_FixedStep.
    static inline long calls = 0;
    void OnTriggerEnter(Collider& o) override { Touch(o); }
    void OnTriggerStay(Collider& o) override { Touch(o); }
    void OnTriggerExit(Collider& o) override { Touch(o); }

private:
    void Touch(Collider& o) {
        ++calls;
        // Keeps the compiler from dropping the tag comparison, whose result is not used.
        benchmark::DoNotOptimize(o.CompareTag("ball"));
    }
};

// Holds its own position, which Move copies to the transform. The velocity is in units per step,
// not per second.
struct Mover {
    Transform* t;
    Vector3 pos, vel;
    int kind;  // 0 ball, 1 bullet, 2 coin
};

struct Field {
    std::vector<Mover> movers;
    // The seed is fixed, so every Field of a build draws the same layout. Parked objects draw no
    // numbers, so runs with 0 and 600 of them have the same moving objects.
    std::mt19937 rng{12345};

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    void Build(int parked) {
        App::ResetWorld();
        for (int i = 0; i < 100; ++i) {
            // The ball's logic and body on the root, its trigger on the child "ball".
            GameObject* root = GameObject::Create("NormalBall(Clone)");
            root->set_tag("ball");
            root->AddComponent<Rigidbody>();
            root->AddComponent<ContactCounter>();
            // Four sizes in turn: 1.5, 2.0, 2.5 and 3.0.
            float diameter = 1.5f + 0.5f * float(i % 4);
            root->transform()->set_localScale(Vector3(diameter));
            GameObject* child = GameObject::Create("ball");
            child->transform()->SetParent(root->transform(), false);
            auto* c = child->AddComponent<SphereCollider>();
            c->isTrigger = true;
            Vector3 p(Uniform(-5, 5), Uniform(0, 15), 0);
            movers.push_back({root->transform(), p, {Uniform(-0.05f, 0.05f), Uniform(-0.1f, 0.1f), 0}, 0});
        }
        for (int i = 0; i < 500; ++i) {
            GameObject* b = GameObject::Create("NormalBullet(Clone)");
            b->set_tag("bullet");
            auto* c = b->AddComponent<CapsuleCollider>();
            c->isTrigger = true;
            c->radius = 0.08f;
            c->height = 0.4f;
            b->AddComponent<ContactCounter>();
            Vector3 p(Uniform(-5, 5), Uniform(1.5f, 15), 0);
            movers.push_back({b->transform(), p, {Uniform(-0.02f, 0.02f), 0.25f, 0}, 1});
        }
        for (int i = 0; i < 60; ++i) {
            GameObject* g = GameObject::Create("Gold(Clone)");
            auto* c = g->AddComponent<SphereCollider>();
            c->isTrigger = true;
            c->radius = 0.3f;
            g->AddComponent<ContactCounter>();
            // Coins are also spread in depth, while balls and bullets stay at z = 0, so a pair can
            // line up in x and y and still be apart.
            Vector3 p(Uniform(-5, 5), Uniform(0, 12), Uniform(-2.5f, 4));
            movers.push_back({g->transform(), p, {Uniform(-0.08f, 0.08f), Uniform(0.03f, 0.07f), 0}, 2});
        }
        GameObject* tank = GameObject::Create("Player101(Clone)");
        tank->set_tag("Player");
        auto* tc = tank->AddComponent<BoxCollider>();
        tc->isTrigger = true;
        tc->size = {1.4f, 1.0f, 1.0f};
        tank->AddComponent<ContactCounter>();
        tank->transform()->set_position({0, -0.7f, 0});
        // Idle pool objects parked far away.
        for (int i = 0; i < parked; ++i) {
            GameObject* b = GameObject::Create("NormalBullet(Clone)");
            auto* c = b->AddComponent<SphereCollider>();
            c->isTrigger = true;
            b->AddComponent<ContactCounter>();
            // All at one point and not in movers, so Move never touches them.
            b->transform()->set_position({10000, 10000, 10000});
        }
        for (auto& m : movers) m.t->set_position(m.pos);
    }

    void Move() {
        for (auto& m : movers) {
            // The position moves first, with the old velocity; the rules below then set the
            // velocity for the next step.
            m.pos += m.vel;
            switch (m.kind) {
                case 0:  // bounce inside the field
                    m.vel.y -= 0.0035f;
                    // The position is not clamped. As the speed stays the same, one step back
                    // undoes the overshoot: a ball at 5.03 moving 0.04 per step is at 4.99 next
                    // time.
                    if (m.pos.x > 5 || m.pos.x < -5) m.vel.x = -m.vel.x;
                    // Set to a fixed value, not reversed, so each bounce is equally high however
                    // fast the ball fell. Losing 0.0035 per step, 0.2 lasts about 57 steps and
                    // lifts the ball by about 5.8.
                    if (m.pos.y < 0) m.vel.y = 0.2f;
                    break;
                case 1:  // rise, then start again from the tank
                    // From 1.5 at 0.25 per step, a bullet is at exactly 15 after 54 steps and
                    // starts again on the 55th.
                    if (m.pos.y > 15) m.pos.y = 1.5f;
                    break;
                case 2:  // fall and bounce
                    m.vel.y -= 0.0035f;
                    if (m.pos.y < -0.7f) m.vel.y = 0.06f;
                    if (m.pos.x > 5 || m.pos.x < -5) m.vel.x = -m.vel.x;
                    break;
            }
            m.t->set_position(m.pos);
        }
    }
};

void BootOnce() {
    // The benchmark library can call a benchmark function several times while it looks for an
    // iteration count, and both benchmarks come through here, so the engine is booted on the first
    // call alone.
    static bool booted = false;
    if (booted) return;
    booted = true;
    AppOptions o;
    o.headless = true;
    o.dataDir = "/tmp/vt_bench_physics";
    App::Boot(o);
}

void BM_FixedStep(benchmark::State& state) {
    BootOnce();
    Field field;
    field.Build(int(state.range(0)));
    for (int i = 0; i < 100; ++i) {  // warm up: lists reach their working sizes
        field.Move();
        Physics::Simulate();
    }
    size_t allocs = 0;
    long steps = 0, contacts = 0, enters = 0, exits = 0;
    ContactCounter::calls = 0;
    for (auto _ : state) {
        // Outside the clock and the allocation count, so moving the objects costs nothing in the
        // results.
        field.Move();
        size_t before = g_allocs;
        auto t0 = std::chrono::steady_clock::now();
        Physics::Simulate();
        auto t1 = std::chrono::steady_clock::now();
        allocs += g_allocs - before;
        // In seconds, as the library expects; UseManualTime on the registration makes it the
        // reported time.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        const auto& s = Physics::lastStep();
        ++steps;
        contacts += s.contacts;
        enters += s.enters;
        exits += s.exits;
    }
    double n = double(steps ? steps : 1);
    state.counters["allocs_per_step"] = double(allocs) / n;
    state.counters["colliders"] = Physics::lastStep().colliders;
    state.counters["contacts"] = double(contacts) / n;
    state.counters["enters"] = double(enters) / n;
    state.counters["exits"] = double(exits) / n;
    state.counters["callbacks"] = double(ContactCounter::calls) / n;
    App::ResetWorld();
}
// Argument: idle pool objects parked at (10000, 10000, 10000).
BENCHMARK(BM_FixedStep)->Arg(0)->Arg(600)->UseManualTime()->Unit(benchmark::kNanosecond);

void BM_Raycast(benchmark::State& state) {
    BootOnce();
    Field field;
    // Neither Move nor Simulate runs here, so every cast meets the same scene.
    field.Build(0);
    Ray ray;
    ray.origin = {0, 7, -20};
    ray.direction = {0, 0, 1};
    size_t allocs = 0;
    long steps = 0;
    for (auto _ : state) {
        size_t before = g_allocs;
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(ray, hit));
        allocs += g_allocs - before;
        ++steps;
    }
    state.counters["allocs_per_cast"] = double(allocs) / double(steps ? steps : 1);
    App::ResetWorld();
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
