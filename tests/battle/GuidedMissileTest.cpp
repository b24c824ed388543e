// The big skill's missiles: the fan they leave in, their speed, the target they choose, one
// hit each, and clearing them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SkillFixture.h"
#include "battle/skills/GuidedMissile.h"
#include "battle/skills/GuidedMissileSkill.h"
#include "battle/skills/SkillMath.h"
#include "battle/skills/SkillType.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// Degrees of a direction from straight up; positive to the right.
float FromUp(const Vector3& d) { return std::atan2(d.x, d.y) * Mathf::Rad2Deg; }

class GuidedMissileTest : public vt_test::SkillField {
protected:
    GuidedMissileSkill* MakeLauncher(float x) {
        launcherBody = GameObject::Create("body");
        launcherBody->transform()->set_position(Vector3(x, -0.7f, 0.0f));
        skills->AddActiveSkill(101, launcherBody);
        return launcherBody->GetComponent<GuidedMissileSkill>();
    }
    // Launches and steps to the frame after the missiles appear.
    std::vector<GuidedMissile*> Launch(GuidedMissileSkill* launcher) {
        launcher->OnSkill();
        std::vector<GuidedMissile*> out;
        for (int i = 0; i < 20 && launcher->muzzleList.empty(); ++i) Step();
        for (auto& m : launcher->muzzleList) out.push_back(m.get());
        return out;
    }
    GameObject* launcherBody = nullptr;
};

TEST_F(GuidedMissileTest, FiveMissilesLeaveInAFanFromLeftToRight) {
    struct Case {
        float x;
        std::vector<float> degrees;  // from straight up, left negative
    };
    const std::vector<Case> cases = {{2.0f, {-81.2f, -65.8f, -18.0f, 56.4f, 79.5f}},
                                     {0.0f, {-76.4f, -52.6f, 0.0f, 52.6f, 76.4f}}};
    for (const Case& c : cases) {
        GuidedMissileSkill* launcher = MakeLauncher(c.x);
        std::vector<GuidedMissile*> missiles = Launch(launcher);
        ASSERT_EQ(missiles.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            const Vector3 f = missiles[i]->transform()->forward();
            EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z)) << c.x << " " << i;
            EXPECT_NEAR(FromUp(f), c.degrees[i], 0.1f) << "from x " << c.x << ", missile " << i + 1;
            EXPECT_NEAR(f.z, 0.0f, 1e-4f);
            EXPECT_TRUE(missiles[i]->gameObject()->CompareTag("skillObj"));
        }
        launcher->ClearSkill();
        Step();
    }
}

TEST_F(GuidedMissileTest, WithNothingToChaseAMissileFliesStraightOnSpeedingUpToFive) {
    GuidedMissileSkill* launcher = MakeLauncher(0.0f);
    std::vector<GuidedMissile*> missiles = Launch(launcher);
    ASSERT_EQ(missiles.size(), 5u);
    GuidedMissile* middle = missiles[2];
    EXPECT_EQ(middle->damage, Row().SkillPower);
    ASSERT_TRUE(middle->trailPS);
    EXPECT_TRUE(middle->trailPS->isPlaying()) << "the trail is lit at launch";
    // The launch frame moved it once already; measure 30 frames from a fresh launch state.
    middle->OnInit();
    middle->transform()->set_position(Vector3(0.0f, 1.5f, 0.0f));
    for (int i = 0; i < 30; ++i) Step(1, 1.0 / 60.0);
    const Vector3 p = middle->transform()->position();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y - 1.5f, 1.896f, 0.001f);
    EXPECT_FLOAT_EQ(middle->velocity, 5.0f);
    Step(10);
    EXPECT_FLOAT_EQ(middle->velocity, 5.0f) << "capped";
}

TEST_F(GuidedMissileTest, ItChasesTheWeakestBallAndHitsOnlyOnce) {
    struct Pick {
        const char* name;
        std::vector<std::pair<int, int>> balls;  // level, hit points, in list order
        size_t chosen;
    };
    const std::vector<Pick> picks = {
        {"lower level", {{3, 100}, {2, 500}, {4, 50}}, 2},  // 50 hit points beat level 2's 500
        {"level first", {{3, 100}, {2, 500}, {2, 600}}, 1},
        {"a tie keeps the first", {{2, 100}, {2, 100}}, 0},
        {"only one", {{4, 900}}, 0},
    };
    GuidedMissileSkill* launcher = MakeLauncher(0.0f);
    std::vector<GuidedMissile*> missiles = Launch(launcher);
    ASSERT_EQ(missiles.size(), 5u);
    GuidedMissile* m = missiles[0];
    for (const Pick& p : picks) {
        balls->Clear();
        std::vector<BaseBall*> made;
        for (auto [level, blood] : p.balls) made.push_back(Ball(Vector3(3.0f, 8.0f, 0.0f), level, blood));
        m->SearchTarget();
        EXPECT_EQ(m->target.get(), made[p.chosen]->gameObject()) << p.name;
    }
    balls->Clear();
    m->SearchTarget();
    EXPECT_FALSE(m->target) << "no ball and no boss: nothing";

    // A live chase, by the leftmost missile alone: the ball off to the other side is reached
    // and takes the damage once.
    for (size_t i = 1; i < missiles.size(); ++i) Object::Destroy(missiles[i]->gameObject());
    BaseBall* ball = Ball(Vector3(2.5f, 6.0f, 0.0f), 2, 1000);
    const float score = model->TotalScore;
    const int damage = m->damage;
    ASSERT_GT(damage, 0);
    for (int i = 0; i < 300 && ball->blood == 1000; ++i) Step();
    EXPECT_EQ(ball->blood, 1000 - damage);
    EXPECT_EQ(model->TotalScore, score + float(damage));
    EXPECT_TRUE(m->isDead);
    EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_FALSE(m->trailPS->isEmitting());
    // Whatever else it might still meet, it is spent.
    Collider* c = ball->ball->GetComponent<Collider>();
    ASSERT_NE(c, nullptr);
    m->OnTriggerEnter(*c);
    EXPECT_EQ(ball->blood, 1000 - damage);
    EXPECT_EQ(model->TotalScore, score + float(damage));
    EXPECT_EQ(launcher->muzzleList.size(), 5u) << "a spent missile stays listed until cleared";
}

TEST_F(GuidedMissileTest, ClearingTakesTheMissilesAndALaunchStillPending) {
    GuidedMissileSkill* launcher = MakeLauncher(0.0f);
    std::vector<GuidedMissile*> raw = Launch(launcher);
    std::vector<Ref<GuidedMissile>> missiles(raw.begin(), raw.end());
    ASSERT_EQ(missiles.size(), 5u);

    // A swipe in the last 0.2 s before the win: the win's clearing comes before the launch.
    launcher->OnSkill();
    Step();
    skills->ClearSkill();
    StepSeconds(0.5);
    EXPECT_TRUE(launcher->muzzleList.empty()) << "nothing launched after the clearing";
    for (auto& m : missiles) EXPECT_FALSE(m);

    // A destroyed launcher (a tank removed) takes its missiles along.
    raw = Launch(launcher);
    ASSERT_EQ(raw.size(), 5u);
    std::vector<Ref<GuidedMissile>> second(raw.begin(), raw.end());
    skills->RemoveSkill(launcherBody);
    Step();
    for (auto& m : second) EXPECT_FALSE(m);
    EXPECT_FALSE(skills->HasActiveSkill());
}

TEST(SkillMath, VectorSlerpTurnsTheDirectionAndLerpsTheLength) {
    struct Case {
        Vector3 a, b;
        float t;
        Vector3 want;
    };
    const float s = std::sqrt(0.5f);
    const std::vector<Case> cases = {
        {Vector3(1, 0, 0), Vector3(0, 1, 0), 0.5f, Vector3(s, s, 0)},
        {Vector3(2, 0, 0), Vector3(0, 4, 0), 0.5f, Vector3(3 * s, 3 * s, 0)},
        {Vector3(1, 0, 0), Vector3(0, 1, 0), 2.0f, Vector3(0, 1, 0)},   // clamped
        {Vector3(1, 0, 0), Vector3(-1, 0, 0), 0.5f, Vector3(0, 1, 0)},  // opposite: turns in the plane
        {Vector3(0, 3, 0), Vector3(0, 3, 0), 0.3f, Vector3(0, 3, 0)},
    };
    for (const Case& c : cases) {
        const Vector3 got = skill_math::Slerp(c.a, c.b, c.t);
        EXPECT_NEAR(glm::length(got - c.want), 0.0f, 1e-4f) << c.t << " " << got.x << "," << got.y;
    }
}

}  // namespace
