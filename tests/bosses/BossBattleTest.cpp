// Stage 110 on the real start scene, headless: the waves, then the helmet boss, played by a
// scripted finger that fires from under its target and steps off each dash marker and aside
// from each falling fireball until the boss's death wins the stage; and runs whose finger
// stays under the dash, or under the fireballs.
#include "BossFixture.h"

#include <algorithm>
#include <cmath>

#include "bosses/BossSkillBlastFireBall.h"
#include "bosses/BossSkillIceWall.h"
#include "screens/results/BossSettlementPanel.h"
#include "support/TestWorld.h"

using namespace vt_test;
using engine::App;
using engine::GameObject;
using engine::InputScript;
using engine::ScriptedInput;
using engine::Vector3;

namespace {

// The finger works the field above the HUD's bottom controls (the skill icon); the tank follows
// its sideways movement wherever it presses.
constexpr float kFingerY = 3.0f;

class BossBattleTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        Boot();
        // Upgrades raised to the stage's advice: wide fans of light bullets.
        model->playerModel->fireSpeedLevel = 6;
        model->playerModel->firePowerLevel = 1;
    }

    // A marker on the ground, not parked in the pool.
    static GameObject* MarkerDown(const HelmetBoss* boss) {
        for (const auto& m : boss->Markers())
            if (GameObject* o = m.get(); o && o->transform()->position().y < 1000.0f) return o;
        return nullptr;
    }
    // The x of the lowest live ball below `height`, NaN when there is none.
    static float LowestBallX(float height) {
        float lowest = height, x = std::nanf("");
        for (auto& r : BallMgr::Instance()->balls)
            if (BaseBall* ball = r.get(); ball && !ball->dead && ball->transform()->position().y < lowest) {
                lowest = ball->transform()->position().y;
                x = ball->transform()->position().x;
            }
        return x;
    }
    void FingerDown() {
        fingerX = Tank()->transform()->position().x;
        InputScript s;
        s.Press(Screen(fingerX, kFingerY));
        ScriptedInput::Play(s);
        App::Step(kBossDt);
    }
    // The fireballs in their fall.
    static std::vector<BossSkillBlastFireBall*> Falling() {
        std::vector<BossSkillBlastFireBall*> out;
        for (GameObject* o : GameObject::FindGameObjectsWithTag("bossSkill"))
            if (auto* f = o->GetComponent<BossSkillBlastFireBall>();
                f && f->phase() == BossSkillBlastFireBall::Phase::Falling)
                out.push_back(f);
        return out;
    }
    // Counts the hazards seen so far, by kind.
    void NoteHazards() {
        for (GameObject* o : GameObject::FindGameObjectsWithTag("bossSkill")) {
            if (!o->GetComponent<BaseBossSkill>()) continue;
            engine::Ref<GameObject> r(o);
            if (std::find(seen.begin(), seen.end(), r) != seen.end()) continue;
            seen.push_back(r);
            walls += o->GetComponent<BossSkillIceWall>() != nullptr;
            fireballs += o->GetComponent<BossSkillBlastFireBall>() != nullptr;
        }
    }
    // Holds fire while the raging boss has yet to make its four fireballs, so that they come
    // before its death; lifts the finger, or puts it back down where the tank is.
    void HoldFireUntilTheFireBalls() {
        HelmetBoss* boss = Boss();
        // Never while a fireball falls: the tank must be free to step aside.
        const bool hold = boss && boss->isRage && fireballs < 4 && Falling().empty() &&
                          model->gameState == GAME_STATE::PLAYING;
        if (hold == fingerUp) return;
        fingerUp = hold;
        if (hold) {
            InputScript s;
            s.Release();
            ScriptedInput::Play(s);
        } else if (Tank()) {
            fingerX = Tank()->transform()->position().x;
            InputScript s;
            s.Press(Screen(fingerX, kFingerY));
            ScriptedInput::Play(s);
        }
    }
    enum class Fire { Dodge, StandUnder };
    // One frame of the finger: under low balls first, else under the boss; aside from a ball
    // about to land; off a dash marker when `dodge`, onto it otherwise; aside from a falling
    // fireball, or under it. The tank follows the finger's movement, so the finger moves by
    // the step the tank should take.
    void Drive(bool dodge, Fire fire = Fire::Dodge) {
        GameObject* tank = Tank();
        if (!tank) return;
        const float tx = tank->transform()->position().x;
        HelmetBoss* boss = Boss();
        float toward = LowestBallX(6.0f);
        if (std::isnan(toward)) toward = boss ? boss->transform()->position().x : LowestBallX(1e9f);
        if (std::isnan(toward)) toward = 0.0f;
        for (auto& r : BallMgr::Instance()->balls)
            if (BaseBall* ball = r.get(); ball && !ball->dead) {
                const Vector3 bp = ball->transform()->position();
                if (bp.y < 3.5f && std::fabs(bp.x - tx) < 2.6f) toward = bp.x > tx ? bp.x - 3.5f : bp.x + 3.5f;
            }
        if (GameObject* m = boss ? MarkerDown(boss) : nullptr) {
            const float mx = m->transform()->position().x;
            toward = dodge ? (mx < 0.0f ? mx + 4.5f : mx - 4.5f) : mx;
            ++markerFrames;
        }
        const std::vector<BossSkillBlastFireBall*> falling = Falling();
        bool fireNear = false;
        for (BossSkillBlastFireBall* f : falling) {
            const float fx = f->transform()->position().x;
            if (fire == Fire::StandUnder) {
                // Under it for its last moments; out of the balls' way before that.
                if (f->transform()->position().y < 5.0f) toward = fx;
            }
            fireNear |= std::fabs(fx - tx) < 2.6f;
            ++fireFrames;
        }
        if (fire == Fire::Dodge && fireNear) {
            // Several may fall at once: the place farthest from every one of them, the nearest
            // such place to the tank on ties.
            float best = tx, bestGap = -1.0f;
            for (float x = -3.8f; x <= 3.8f; x += 0.1f) {
                float gap = 1e9f;
                for (BossSkillBlastFireBall* f : falling) gap = std::min(gap, std::fabs(f->transform()->position().x - x));
                if (gap > bestGap + 1e-4f || (std::fabs(gap - bestGap) <= 1e-4f && std::fabs(x - tx) < std::fabs(best - tx))) {
                    best = x;
                    bestGap = gap;
                }
            }
            toward = best;
        }
        const float step = std::clamp(std::clamp(toward, -3.8f, 3.8f) - tx, -0.25f, 0.25f);
        fingerX += step;
        InputScript s;
        s.MoveTo(Screen(fingerX, kFingerY));
        ScriptedInput::Play(s);
    }
    HelmetBoss* Boss() {
        if (GameObject* b = BossMgr::Instance()->Boss()) bossRef = b->GetComponent<HelmetBoss>();
        return BossMgr::Instance()->Boss() ? bossRef.get() : nullptr;
    }

    float fingerX = 0.0f;
    bool fingerUp = false;
    int markerFrames = 0, fireFrames = 0;
    std::vector<engine::Ref<GameObject>> seen;
    int walls = 0, fireballs = 0;
    engine::Ref<HelmetBoss> bossRef;
};

TEST_F(BossBattleTest, ScriptedFingerBeatsTheHelmetBossOnStage110) {
    LogCapture logs;
    StartStage(110);
    FingerDown();
    int dashes = 0, pauses = 0, landingsNearTank = 0;
    bool sawRage = false, sawRetreat = false, sawPanel = false, dashing = false;
    EventMgr::AddEventListener(EventName::BALL_HIT_GROUND, &listener, [&](const EventArg& a) {
        GameObject* b = a.AsGameObject();
        if (b && b->GetComponent<HelmetBoss>() && Tank() &&
            std::fabs(b->transform()->position().x - Tank()->transform()->position().x) < 2.5f)
            ++landingsNearTank;
    });
    const double t0 = engine::Time::timeAsDouble();
    while (model->gameState != GAME_STATE::WIN && model->gameState != GAME_STATE::DEAD &&
           engine::Time::timeAsDouble() - t0 < 240.0) {
        if (HelmetBoss* boss = Boss()) {
            const bool dash = boss->bossState == HelmetBossDashAttack::Instance();
            dashes += dash && !dashing;
            dashing = dash;
            sawRage |= boss->isRage;
            sawRetreat |= boss->bossState == HelmetBossHideMyself::Instance();
        }
        pauses += model->gameState == GAME_STATE::PAUSE;
        NoteHazards();
        if (GameObject* hint = GameObject::Find("UILayer/FirestMeetBossSkillPanel")) sawPanel |= hint->activeInHierarchy();
        HoldFireUntilTheFireBalls();
        if (!fingerUp) Drive(true);
        App::Step(kBossDt);
    }
    EXPECT_EQ(model->gameState, GAME_STATE::WIN) << "the boss's death wins the boss stage";
    EXPECT_EQ(Count(EventName::WIN), 1);
    EXPECT_EQ(Count(EventName::BOSS_DEAD), 1);
    EXPECT_EQ(Count(EventName::LOSE), 0);
    EXPECT_EQ(BossMgr::Instance()->Boss(), nullptr) << "the boss is gone";
    EXPECT_FALSE(bossRef) << "and destroyed";
    EXPECT_NE(UIMgr::Instance()->GetActiveUIPanel<BossSettlementPanel>(), nullptr);
    EXPECT_GE(dashes, 1) << "the boss dashed";
    EXPECT_GT(markerFrames, 0);
    EXPECT_EQ(landingsNearTank, 0) << "every dash landed away from the tank";
    EXPECT_GT(pauses, 150) << "the first dash stopped the battle for the hint";
    EXPECT_TRUE(sawPanel) << "the hint panel was shown";
    EXPECT_FALSE(model->playerModel->isFirstMeetBoss);
    EXPECT_TRUE(sawRetreat);
    EXPECT_TRUE(sawRage);
    EXPECT_GE(walls, 1) << "the rage's ice walls";
    EXPECT_GE(fireballs, 4) << "and its fireballs";
    EXPECT_GT(fireFrames, 0) << "the finger stepped aside from falling fireballs";
    ASSERT_FALSE(killShares.empty());
    EXPECT_FLOAT_EQ(*std::max_element(killShares.begin(), killShares.end()), 1.0f) << "the boss's share reached 1";

    for (auto& l : logs.lines)
        EXPECT_NE(l.first, engine::LogType::Error) << l.second;
    for (auto& l : logs.lines)
        EXPECT_NE(l.first, engine::LogType::Warning) << l.second;

    // The coins' 5 s, then home.
    App::StepSeconds(5.2, kBossDt);
    EXPECT_EQ(model->gameState, GAME_STATE::HOME);
}

TEST_F(BossBattleTest, FingerStayingUnderTheDashLosesTheStage) {
    model->playerModel->isFirstMeetBoss = false;
    StartStage(110);
    FingerDown();
    const bool ended = StepUntil(
        [&] {
            Drive(false);
            return model->gameState != GAME_STATE::PLAYING;
        },
        240.0);
    ASSERT_TRUE(ended);
    HelmetBoss* boss = Boss();
    ASSERT_NE(boss, nullptr) << "the boss came and is still there";
    EXPECT_EQ(model->gameState, GAME_STATE::DEAD);
    EXPECT_GE(Count(EventName::LOSE), 1);
    EXPECT_EQ(Count(EventName::WIN), 0);
    EXPECT_EQ(boss->bossState, HelmetBossDashAttack::Instance()) << "the dash hit the tank";
    EXPECT_TRUE(boss->isPlayerDead);
    // The dash tweens finish, then the boss stops: no state step and no skill timer runs
    // while the tank is down.
    App::StepSeconds(3.0, kBossDt);
    EXPECT_FALSE(boss->attackSequence.IsActive()) << "the dash ran to its end";
    EXPECT_EQ(boss->bossState, HelmetBossIdle::Instance());
    EXPECT_TRUE(boss->canStateUpdate);
    const Vector3 p = boss->transform()->position();
    std::vector<float> times;
    for (auto& s : boss->skillList[0]) times.push_back(s.time);
    App::StepSeconds(2.0, kBossDt);
    EXPECT_EQ(boss->transform()->position(), p);
    for (size_t i = 0; i < times.size(); ++i) EXPECT_EQ(boss->skillList[0][i].time, times[i]);
    EXPECT_EQ(Count(EventName::WIN), 0);
}

TEST_F(BossBattleTest, FingerUnderAFallingFireBallLosesTheStage) {
    model->playerModel->isFirstMeetBoss = false;
    StartStage(110);
    FingerDown();
    bool underFireBall = false, lost = false;
    // The director's handler came first: the state is DEAD already.
    EventMgr::AddEventListener(EventName::LOSE, &listener, [&](const EventArg&) {
        if (lost || !Tank()) return;
        lost = true;
        const float tx = Tank()->transform()->position().x;
        for (GameObject* o : GameObject::FindGameObjectsWithTag("bossSkill"))
            if (auto* f = o->GetComponent<BossSkillBlastFireBall>())
                underFireBall |= f->transform()->position().y <= BattleModel::SCREEN_BOTTON &&
                                 std::fabs(f->transform()->position().x - tx) <= f->explodeRadius;
    });
    const bool ended = StepUntil(
        [&] {
            NoteHazards();
            HoldFireUntilTheFireBalls();
            if (!fingerUp) Drive(true, Fire::StandUnder);
            return model->gameState != GAME_STATE::PLAYING && model->gameState != GAME_STATE::PAUSE;
        },
        300.0);
    ASSERT_TRUE(ended);
    EXPECT_EQ(model->gameState, GAME_STATE::DEAD);
    EXPECT_TRUE(underFireBall) << "a fireball's impact under the tank ended the stage ";
    EXPECT_EQ(Count(EventName::WIN), 0);
    EXPECT_GE(fireballs, 1);
}

}  // namespace
