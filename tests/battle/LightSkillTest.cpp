// The tank's lightning: its timer held by the finger, the first target, the chain with
// halving damage, the miss bolt and the jagged line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillFixture.h"
#include "battle/flow/BattleControl.h"
#include "battle/skills/LightSkill.h"
#include "battle/skills/SkillMath.h"
#include "battle/skills/SkillType.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"

using namespace engine;

namespace {

// A body with a line and the lightning, without a tank: the test holds the finger itself.
class LightSkillTest : public vt_test::SkillField {
protected:
    // The delay is in milliseconds. It is written to the row, and the LineRenderer added, before
    // AddSkill, so both are in place when the skill component is created.
    LightSkill* MakeSkill(int abilityDelay, float x = 0.0f) {
        Row().AbilityDelay = abilityDelay;
        body = GameObject::Create("body");
        body->transform()->set_position(Vector3(x, -0.7f, 0.0f));
        line = body->AddComponent<LineRenderer>();
        skills->AddSkill(SkillType::LightSkill, body);
        return body->GetComponent<LightSkill>();
    }
    // The finger state is set before the step, so the skill sees it in that same frame.
    void Frame(bool fingerDown, double dt) {
        model->MouseUping = !fingerDown;
        Step(1, dt);
    }
    int Strikes() const { return Sounds("dianliuAudio"); }

    GameObject* body = nullptr;
    LineRenderer* line = nullptr;
};

// The cooldown of 2450 ms counts as 2 s. A step of 1/64 s is exact in binary, so the sums have no
// rounding: 100 held frames give 1.5625 s, the 60 lifted frames add nothing, and 28 more make 128
// frames, exactly 2 s. The strike therefore comes on reaching the cooldown, not only on passing
// it.
TEST_F(LightSkillTest, TimerRunsOnlyWhileTheFingerIsDownAndKeepsItsValueBetweenPresses) {
    LightSkill* skill = MakeSkill(2450);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->CdTime(), 2.0f) << "whole seconds";
    const double dt = 1.0 / 64.0;
    for (int i = 0; i < 100; ++i) Frame(true, dt);
    for (int i = 0; i < 60; ++i) Frame(false, dt);
    EXPECT_EQ(Strikes(), 0);
    for (int i = 1; i <= 28; ++i) {
        Frame(true, dt);
        EXPECT_EQ(Strikes(), i == 28 ? 1 : 0) << "held frame " << i << " of the second press";
    }
    EXPECT_EQ(skill->time, 0.0f) << "a strike restarts the timer";
    EXPECT_TRUE(line->enabled()) << "the miss bolt shows";
    StepSeconds(0.12);
    EXPECT_FALSE(line->enabled()) << "for 0.1 s";
}

// 900 ms holds no whole second, so the cooldown is 0 and each frame that is let through strikes.
// That makes the gates below easy to prove: if the count stands still, the gate alone stopped it.
TEST_F(LightSkillTest, UnderASecondItStrikesEveryFrameButOnlyWhilePlaying) {
    MakeSkill(900);
    for (int i = 0; i < 10; ++i) Frame(false, 1.0 / 60.0);
    EXPECT_EQ(Strikes(), 10) << "a cooldown of 0: every frame, finger up or not";

    struct Gate {
        const char* what;
        GAME_STATE state;
        bool guideDone;
        bool canSkill;
    };
    const std::vector<Gate> gates = {{"paused", GAME_STATE::PAUSE, true, true},
                                     {"won", GAME_STATE::WIN, true, true},
                                     {"first battle", GAME_STATE::PLAYING, false, true},
                                     {"stopped", GAME_STATE::PLAYING, true, false}};
    // Each case sets all three conditions again, so nothing carries over from the case before, and
    // just one of them differs from normal play.
    for (const Gate& g : gates) {
        BattleControl::SetGameState(g.state);
        record->isCommonGuide = g.guideDone;
        body->GetComponent<LightSkill>()->canSkill = g.canSkill;
        const int before = Strikes();
        for (int i = 0; i < 5; ++i) Frame(true, 1.0 / 60.0);
        EXPECT_EQ(Strikes(), before) << g.what;
    }
}

// A ball's level and place, with the body at x 0, and whether the lightning may pick it when no
// other ball is near.
struct TargetCase {
    const char* name;
    int level;
    float x, y;
    bool qualifies;
};

TEST_F(LightSkillTest, FirstTargetIsTheLowestBallWithinTheColumnsReach) {
    LightSkill* skill = MakeSkill(2000);
    const std::vector<TargetCase> cases = {
        {"level 1 inside its reach of 1.25", 1, 1.2f, 3.0f, true},
        {"level 1 past its reach", 1, 1.3f, 2.0f, false},
        {"level 4 reaches 2", 4, -1.9f, 1.7f, true},
        {"level 2 below y 1.6", 2, 0.0f, 1.5f, false},
    };
    std::vector<BaseBall*> made;
    for (const TargetCase& c : cases) {
        BaseBall* b = Ball(Vector3(c.x, c.y, 0.0f), c.level);
        ASSERT_NE(b, nullptr);
        made.push_back(b);
    }
    // The ball at y 1.5 is lower still but under the limit, and the one at y 2 is out of reach, so
    // y 1.7 wins over y 3.
    EXPECT_EQ(skill->FindFirstTarget(), made[2]) << "of the two that qualify, the lower";
    // Each alone.
    for (size_t i = 0; i < cases.size(); ++i) {
        // All balls are parked at x 50, far outside the reach, before the one under test is
        // brought back.
        for (size_t j = 0; j < made.size(); ++j) made[j]->transform()->set_position(Vector3(50.0f, 5.0f, 0.0f));
        made[i]->transform()->set_position(Vector3(cases[i].x, cases[i].y, 0.0f));
        EXPECT_EQ(skill->FindFirstTarget() == made[i], cases[i].qualifies) << cases[i].name;
    }
    // Ties go to the first of the list.
    made[0]->transform()->set_position(Vector3(0.5f, 4.0f, 0.0f));
    // The loop leaves only the last ball near the body, and it is too low to qualify, so the tie
    // is between these two alone.
    made[1]->transform()->set_position(Vector3(-0.5f, 4.0f, 0.0f));
    EXPECT_EQ(skill->FindFirstTarget(), made[0]);
}

// Damage is halved in whole numbers: 45, 22, 11, 5, 2, 1. The hidden ball 3 uses up no halving, so
// ball 4 takes the 5. After 1 the next half is 0, so the chain ends before ball 7 and there are
// six strikes, not seven.
TEST_F(LightSkillTest, ChainHalvesItsDamageFromBallToBallAndSkipsHiddenBalls) {
    Row().AbilityPower = 45;
    LightSkill* skill = MakeSkill(2000);
    std::vector<BaseBall*> made;
    for (int i = 0; i < 8; ++i) made.push_back(Ball(Vector3(float(i) * 0.3f - 1.0f, 2.0f + float(i), 0.0f)));
    made[3]->isActive = false;  // not yet in play
    // With the timer already at the cooldown the next frame strikes even with the finger up; the
    // finger matters only for the counting.
    skill->time = 2.0f;
    Frame(false, 1.0 / 60.0);
    EXPECT_EQ(made[0]->blood, 1000 - 45) << "the first hit at once";
    EXPECT_EQ(made[1]->blood, 1000);
    // The later links follow with a delay, and all of them have landed within this second.
    StepSeconds(1.0);
    const std::vector<int> hits = {45, 22, 11, 0, 5, 2, 1, 0};
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(1000 - made[i]->blood, hits[i]) << "ball " << i;
    EXPECT_EQ(Strikes(), 6);
    EXPECT_EQ(skill->EndPostion, made[6]->transform()->position()) << "the bolt ends on the last ball struck";
    EXPECT_EQ(skill->StartPosition, made[5]->transform()->position()) << "from the ball before it";
}

TEST_F(LightSkillTest, MissBoltGoesStraightUpAsAJaggedLineOf33Points) {
    LightSkill* skill = MakeSkill(2000, 1.5f);
    skill->time = 2.0f;
    Frame(false, 1.0 / 60.0);
    EXPECT_EQ(Strikes(), 1);
    EXPECT_EQ(skill->time, 0.0f) << "a miss restarts the timer too";
    EXPECT_EQ(skill->StartPosition, Vector3(1.5f, 1.0f, 0.0f));
    EXPECT_EQ(skill->EndPostion, Vector3(1.5f, 14.0f, 0.0f));
    // 32 start points from the splitting plus the end point itself.
    ASSERT_EQ(line->positionCount(), 33);
    EXPECT_EQ(line->GetPosition(0), skill->StartPosition);
    EXPECT_EQ(line->GetPosition(32), skill->EndPostion);
    bool jagged = false;
    for (int i = 1; i < 32; ++i) {
        const Vector3 p = line->GetPosition(i);
        EXPECT_LE(std::fabs(p.x - 1.5f), 2.0f) << "displacements add up to less than 2";
        EXPECT_LE(std::fabs(p.z), 2.0f);
        // One inner point off the vertical is enough; the two ends are left out because they lie
        // exactly on it.
        jagged |= p.x != 1.5f;
    }
    EXPECT_TRUE(jagged);

    // Redrawn every frame, unless time stands still.
    const Vector3 mid = line->GetPosition(16);
    // The timer is at 0 and the finger is up, so this frame brings no new strike and the change
    // comes from the redraw alone.
    Frame(false, 1.0 / 60.0);
    EXPECT_NE(line->GetPosition(16), mid);
    Time::set_timeScale(0.0f);
    const Vector3 frozen = line->GetPosition(16);
    Frame(false, 1.0 / 60.0);
    EXPECT_EQ(line->GetPosition(16), frozen);
    // The time scale is global and would freeze the tests that follow.
    Time::set_timeScale(1.0f);
}

// The displacement halves with each split, and splitting stops once it is below the detail. From 2
// with a detail of 0.1 it takes five halvings to reach 0.0625, giving 2 to the 5th, or 32 points.
// A value equal to the detail still splits once, hence 2 points for 0.1.
TEST(SkillMath, MidpointSplitStopsBelowTheDetail) {
    struct Case {
        float d, detail;
        size_t points;  // start points appended (the end is the caller's)
    };
    for (const Case& c : {Case{2.0f, 0.1f, 32}, Case{0.05f, 0.1f, 1}, Case{0.1f, 0.1f, 2}}) {
        std::vector<Vector3> out;
        // A constant in place of the random source keeps the result the same on each run.
        skill_math::CollectLinPos(out, Vector3(0.0f), Vector3(0, 10, 0), c.d, c.detail, [] { return 1.0f; });
        EXPECT_EQ(out.size(), c.points) << c.d;
    }
}

}  // namespace
