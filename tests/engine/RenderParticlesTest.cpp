// Particle systems: emission, bursts, lifetime, shapes, spaces, play and stop, and their draws.
#include "RenderFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"

namespace vt_render {
namespace {

class RenderParticles : public RenderFixture {
protected:
    ParticleSystem* MakeSystem(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        auto* ps = go->AddComponent<ParticleSystem>();
        return ps;
    }
    // Steps the system by hand, without the frame loop: 0.3 s at 1/60 takes 18 steps. The slack of
    // 1e-6 keeps a sum that rounds to just under the end from adding a nineteenth.
    static void Run(ParticleSystem* ps, float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0; t < seconds - 1e-6f; t += dt) ps->Simulate(dt);
    }
};

TEST_F(RenderParticles, BurstsRateAndLifetimeDecideTheCount) {
    ParticleSystem* ps = MakeSystem("fx");
    EXPECT_TRUE(ps->isPlaying());  // plays on awake
    // The system has been playing since it was added, so it is cleared before the set-up;
    // otherwise births from the default emission could enter the exact counts below.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->main.loop = false;
    ps->main.duration = 1.0f;
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 0.0f;
    // Each burst gives its time, count, cycles and interval: 20 particles once at 0, then 5 at
    // 0.25 and 5 more at 0.35.
    ps->emission.SetBursts({{0.0f, 20, 1, 0.01f}, {0.25f, 5, 2, 0.1f}});
    ps->Play();
    ps->Simulate(1.0f / 60.0f);
    EXPECT_EQ(ps->particleCount(), 20);
    Run(ps, 0.3f);  // t = 0.32: the second burst fired once, then again at 0.35 is still ahead
    EXPECT_EQ(ps->particleCount(), 25);
    // Now t is about 0.42, so the second cycle has added its 5, and nothing born at 0 has reached
    // 0.5 yet.
    Run(ps, 0.1f);
    EXPECT_EQ(ps->particleCount(), 30);
    Run(ps, 0.2f);  // the first burst's particles are past their half second
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ps->isPlaying());
    // The last births, at 0.35, die at 0.85, and the duration ends at 1.0; by t = 1.6 both
    // conditions for stopping are met.
    Run(ps, 1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());  // not looping: done after its duration and last particle
    EXPECT_FALSE(ps->IsAlive());

    // A steady rate: 30 a second for a second, each living two seconds.
    ps->emission.SetBursts({});
    ps->emission.rateOverTime = 30.0f;
    ps->main.startLifetime = 2.0f;
    ps->Play();
    Run(ps, 1.0f, 0.01f);
    // No particle dies within this second; the tolerance of one allows for rounding in the hundred
    // steps.
    EXPECT_NEAR(ps->particleCount(), 30, 1);
}

TEST_F(RenderParticles, StopEmittingLetsParticlesLiveOutAndTheCapHolds) {
    ParticleSystem* ps = MakeSystem("fx");
    ps->main.maxParticles = 50;
    ps->main.startLifetime = 1.0f;
    ps->emission.rateOverTime = 1000.0f;
    // Half a second at this rate asks for 500 births, ten times the cap.
    Run(ps, 0.5f);
    EXPECT_EQ(ps->particleCount(), 50);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(ps->isStopped());
    // The cap fills within about 0.05 s, so at t = 1.0 the last of the 50 are just short of their
    // one second, and 0.6 s later all are gone.
    Run(ps, 0.5f);
    EXPECT_GT(ps->particleCount(), 0);
    Run(ps, 0.6f);
    EXPECT_TRUE(ps->isStopped());
    // Paused: time stands still.
    ps->Play();
    Run(ps, 0.1f);
    int n = ps->particleCount();
    ps->Pause();
    Run(ps, 2.0f);
    EXPECT_EQ(ps->particleCount(), n);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(RenderParticles, PlayAndStopReachTheChildrenWhenAsked) {
    ParticleSystem* root = MakeSystem("root");
    ParticleSystem* child = MakeSystem("spark", root->transform());
    root->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child->isStopped());
    // With false the call stays on the root; the default used below takes the children along.
    root->Play(false);
    EXPECT_TRUE(root->isEmitting());
    EXPECT_FALSE(child->isEmitting());
    root->Play();
    EXPECT_TRUE(child->isEmitting());
    root->Stop(false);
    EXPECT_TRUE(child->isEmitting());
    // Alive while any system of the tree is.
    root->Clear(false);
    // The root stopped emitting at Stop(false), so losing its own particles is what makes it
    // stopped. The child still emits, and only the query that includes children counts that.
    EXPECT_TRUE(root->isStopped());
    EXPECT_TRUE(root->IsAlive(true));
    EXPECT_FALSE(root->IsAlive(false));
}

TEST_F(RenderParticles, ShapesAndTheirScalePlaceTheParticles) {
    // A box takes its scale as full size, so 2 reaches from -1 to 1, while the round shapes
    // multiply a radius of 1, so 3 reaches from -3 to 3. A scale of zero flattens its axis, and a
    // cone gives birth on its base disc at z = 0.
    struct Case {
        ParticleSystemShapeType type;
        Vector3 scale;
        Vector3 lo, hi;  // where the births may be
    } cases[] = {
        {ParticleSystemShapeType::Box, {2, 0, 0}, {-1, 0, 0}, {1, 0, 0}},
        {ParticleSystemShapeType::Sphere, {1, 1, 1}, {-1, -1, -1}, {1, 1, 1}},
        {ParticleSystemShapeType::Sphere, {3, 0, 0}, {-3, 0, 0}, {3, 0, 0}},
        {ParticleSystemShapeType::Cone, {1, 1, 1}, {-1, -1, 0}, {1, 1, 0}},
        {ParticleSystemShapeType::Circle, {1, 1, 1}, {-1, -1, 0}, {1, 1, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        ParticleSystem* ps = MakeSystem("shape");
        ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->shape.shapeType = c.type;
        ps->shape.scale = c.scale;
        ps->main.startSpeed = 0.0f;
        // Positions are read straight after the emission, with no simulation step between, so they
        // are the places of birth.
        ps->Emit(200);
        ASSERT_EQ(ps->particleCount(), 200);
        // Starts inside out, so the first particle sets both corners.
        Vector3 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 200; ++i) {
            lo = glm::min(lo, ps->particles()[i].position);
            hi = glm::max(hi, ps->particles()[i].position);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(lo[k], c.lo[k] - 1e-4f);
            EXPECT_LE(hi[k], c.hi[k] + 1e-4f);
            // The shape is filled, not a point: spread over most of its extent.
            if (c.hi[k] - c.lo[k] > 0) {
                // For the box, x must spread over more than 1.2 of its 2 units. Births are random,
                // so the limit stays well under the full extent; flattened axes are skipped by the
                // test above.
                EXPECT_GT(hi[k] - lo[k], (c.hi[k] - c.lo[k]) * 0.6f);
            }
        }
    }
}

TEST_F(RenderParticles, ConesAimWithinTheirAngleAndGravityPullsDown) {
    ParticleSystem* ps = MakeSystem("jet");
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->shape.shapeType = ParticleSystemShapeType::Cone;
    ps->shape.angle = 30.0f;
    ps->main.startSpeed = 2.0f;
    ps->Emit(100);
    for (int i = 0; i < 100; ++i) {
        Vector3 v = ps->particles()[i].velocity;
        EXPECT_NEAR(glm::length(v), 2.0f, 1e-4f);
        // Dividing by the speed leaves the cosine of the angle to the cone's axis, +z. A wider
        // angle has a smaller cosine, so within 30 degrees it is at least about 0.866.
        EXPECT_GE(v.z / 2.0f, std::cos(30.0f * Mathf::Deg2Rad) - 1e-4f);
    }
    ps->Clear();
    // Without a shape the particle starts with no speed along y, so after one step of 0.5 s
    // gravity alone accounts for the -4.905.
    ps->shape.enabled = false;
    ps->main.gravityModifier = 1.0f;
    ps->Emit(1);
    ps->Simulate(0.5f);
    EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f * 0.5f, 1e-3f);
}

TEST_F(RenderParticles, LocalParticlesFollowTheirObjectWorldOnesStayBehind) {
    ParticleSystem* local = MakeSystem("local");
    ParticleSystem* world = MakeSystem("world");
    world->main.simulationSpace = ParticleSystemSimulationSpace::World;
    for (auto* ps : {local, world}) {
        ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        // With neither shape nor speed each particle is born exactly at the origin, which allows
        // exact comparison after the move.
        ps->shape.enabled = false;
        ps->main.startSpeed = 0.0f;
        ps->Emit(1);
        ps->transform()->set_position({10, 0, 0});
    }
    EXPECT_EQ(local->WorldPosition(local->particles()[0]), Vector3(10, 0, 0));
    EXPECT_EQ(world->WorldPosition(world->particles()[0]), Vector3(0, 0, 0));
}

TEST_F(RenderParticles, TheSameSeedGivesTheSameParticlesAndTheGameRandomIsUntouched) {
    auto positions = [&](uint32_t seed) {
        GameObject* go = GameObject::Create("seeded");
        // A system plays on awake, so the object is inactive while the component is added, and the
        // seed is in place before the first random draw.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->randomSeed = seed;
        go->SetActive(true);
        ps->shape.shapeType = ParticleSystemShapeType::Sphere;
        ps->Emit(5);
        std::vector<Vector3> out;
        for (int i = 0; i < 5; ++i) out.push_back(ps->particles()[i].position);
        return out;
    };
    // Notes the first value this seed yields, then seeds again. If the particles drew from the
    // shared generator, the value read at the end would be a later one.
    Random::InitState(7);
    float before = Random::value();
    Random::InitState(7);
    auto a = positions(42), b = positions(42), c = positions(43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(Random::value(), before);
}

TEST_F(RenderParticles, LiveParticlesDrawAsOneBillboardBatchWithTheirColours) {
    MakeCamera("main", {0, 0, -10});
    ParticleSystem* ps = MakeSystem("fx");
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->main.startColor = Color(1, 0, 0, 0.5f);
    ps->main.startSize = 0.25f;
    EXPECT_TRUE(Commands(Build(), 0).empty());
    ps->Emit(12);
    auto cmds = Commands(Build(), 0);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0]->kind, DrawKind::Billboard);
    EXPECT_EQ(cmds[0]->instanceCount, 12u);
    EXPECT_EQ(cmds[0]->material, ParticleSystemRenderer::DefaultMaterial());
    const DrawInstance& d = list_.instances[cmds[0]->firstInstance];
    EXPECT_EQ(d.color, Color(1, 0, 0, 0.5f));
    // Column 0 of the model is the billboard's x axis, so its length is the particle's size.
    EXPECT_NEAR(glm::length(Vector3(d.model[0])), 0.25f, 1e-5f);
    // Simulation runs in the render phase with the frame's time.
    AppOptions o;
    o.headless = true;
    App::Boot(o);
    // The lifetime is set before the new emission, and the twelve older particles are cleared. Six
    // frames make 0.1 s, twice this lifetime, and the stopped system adds no births.
    ps->main.startLifetime = 0.05f;
    ps->Clear();
    ps->Emit(3);
    App::StepFrames(6, 1.0 / 60.0);
    EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
}  // namespace vt_render
