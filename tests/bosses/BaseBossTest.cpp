// The boss framework alone: hit points and their events, the per-frame step and what stops
// it, the state change order, the skill timer and the boss manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "bosses/BaseBoss.h"
#include "bosses/BossMgr.h"
#include "bosses/HelmetBoss.h"
#include "bosses/Skill.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "support/TestWorld.h"

using namespace vt_test;
using GAME_STATE = BattleModel::GAME_STATE;

namespace {

// A boss that writes down what the framework asks of it.
class TraceBoss : public BaseBoss {
    // Stands in for a real boss: the overrides only count or log, so a test reads from the
    // counters how far the framework got in a frame.
    VT_COMPONENT(TraceBoss)
public:
    std::vector<std::string>* log = nullptr;
    int steps = 0, damageFrames = 0, quietFrames = 0;
    // Called with the hit flag's value, so frames that show a hit and frames without one are
    // counted apart.
    void DamageState(bool isDamage) override { (isDamage ? damageFrames : quietFrames) += 1; }
    void BossDead() override {
        if (log) log->push_back("BossDead");
    }
    void OnHitEffect(const engine::Vector3&) override {
        if (log) log->push_back("hit");
    }
    void StateUpdate() override { ++steps; }
};

class BaseBossTest : public WorldTest {
protected:
    // The event and battle resets come before the boss is made, because the boss adds its own
    // handlers and they must outlast the set-up. The state is put to PLAYING since a paused battle
    // steps no boss.
    void SetUp() override {
        WorldTest::SetUp();
        EventMgr::ResetForTests();
        BattleModel::ResetForTests();
        BattleControl::SetGameState(GAME_STATE::PLAYING);
        // Events go into the same log as the boss's own calls, which lets one comparison check the
        // order of both. The name e is captured by value because the loop variable ends with each
        // pass. std::to_string prints six decimals, so a share of 0.25 is logged as "kill_ball
        // 0.250000".
        for (std::string_view e : {EventName::KILL_BALL, EventName::BOSS_DEAD})
            EventMgr::AddEventListener(e, &log, [this, e](const EventArg& a) {
                log.push_back(e == EventName::KILL_BALL ? std::string(e) + " " + std::to_string(a.AsFloat(-1.0f))
                                                        : std::string(e));
            });
        boss = engine::GameObject::Create("boss")->AddComponent<TraceBoss>();
        boss->log = &log;
        boss->OnInitBlood(200.0f);
    }
    // The handlers capture this fixture and write to its log, so they are dropped before the next
    // test builds a new one.
    void TearDown() override {
        WorldTest::TearDown();
        EventMgr::ResetForTests();
        BattleModel::ResetForTests();
    }
    std::vector<std::string> log;
    TraceBoss* boss = nullptr;
};

TEST_F(BaseBossTest, HitsRaiseTheLostShareAndTheLethalOneRunsTheDeathOnce) {
    struct Hit {
        float damage;
        std::vector<std::string> raised;
        float bloodAfter;
    };
    // The rows build on each other from 200 hit points, and the share is the total lost so far,
    // not that of the single hit: 200 - 50 = 150 gives 50 / 200 = 0.25, then 170 against 150 stops
    // at 0 and gives 1, not 0.85. Hits of zero or less raise nothing, and neither does a hit on a
    // boss already at zero.
    const Hit hits[] = {
        {50.0f, {"kill_ball 0.250000", "hit"}, 150.0f},
        {0.0f, {}, 150.0f},
        {-5.0f, {}, 150.0f},
        {170.0f, {"kill_ball 1.000000", "boss_dead", "BossDead"}, 0.0f},
        {1.0f, {}, 0.0f},
    };
    for (const Hit& h : hits) {
        log.clear();
        // No frame runs between the hits to take the flag down, so it is cleared by hand.
        boss->_isDamage = false;
        boss->OnDamage(engine::Vector3(0.0f), h.damage);
        EXPECT_EQ(log, h.raised) << "hit of " << h.damage;
        EXPECT_EQ(boss->Blood(), h.bloodAfter) << "hit of " << h.damage;
    }
    EXPECT_FALSE(boss->_isDamage) << "the lethal hit sets no hit flag";
}

TEST_F(BaseBossTest, HitPointsNeverGoBelowZero) {
    boss->set_MaxBlood(-3.0f);
    EXPECT_EQ(boss->MaxBlood(), 0.0f);
    boss->set_Blood(-1.0f);
    EXPECT_EQ(boss->Blood(), 0.0f);
    boss->OnInitBlood(-10.0f);
    EXPECT_EQ(boss->MaxBlood(), 0.0f);
    EXPECT_EQ(boss->Blood(), 0.0f);
}

TEST_F(BaseBossTest, NoStepWhilePausedAndTheHitShowsTheFrameAfter) {
    Step();
    const int steps = boss->steps;
    // Without a boss that steps while playing, the unchanged count during the pause would prove
    // nothing.
    EXPECT_GT(steps, 0);
    boss->OnDamage(engine::Vector3(0.0f), 10.0f);
    BattleControl::SetGameState(GAME_STATE::PAUSE);
    Step(3);
    EXPECT_EQ(boss->steps, steps);
    EXPECT_EQ(boss->damageFrames, 0);
    EXPECT_TRUE(boss->_isDamage) << "kept for the first frame after the pause";
    BattleControl::SetGameState(GAME_STATE::PLAYING);
    Step();
    EXPECT_EQ(boss->damageFrames, 1);
    EXPECT_FALSE(boss->_isDamage);
    EXPECT_EQ(boss->steps, steps + 1);
    Step();
    EXPECT_EQ(boss->damageFrames, 1) << "one frame of hit feedback per hit";
}

TEST_F(BaseBossTest, NothingStepsFromTheTanksDeathToItsRevive) {
    Step();
    const int steps = boss->steps, quiet = boss->quietFrames;
    EventMgr::DispachEvent(EventName::PLAYER_DEAD);
    Step(5);
    EXPECT_EQ(boss->steps, steps);
    // The tank's death stops more than canStateUpdate = false does, which leaves the damage
    // feedback running.
    EXPECT_EQ(boss->quietFrames, quiet) << "not even the damage feedback";
    EventMgr::DispachEvent(EventName::PLAYER_RESURGENCE);
    Step();
    EXPECT_EQ(boss->steps, steps + 1);
}

TEST_F(BaseBossTest, StateStepsOnlyWhileAllowedAndNotAtZeroHitPoints) {
    Step();
    int steps = boss->steps;
    boss->canStateUpdate = false;
    Step(2);
    EXPECT_EQ(boss->steps, steps) << "the state machine is off";
    // One step before the switch and two after it, none with a hit pending, make at least 3 quiet
    // calls.
    EXPECT_GE(boss->quietFrames, 3) << "the damage feedback still runs";
    boss->canStateUpdate = true;
    boss->OnDamage(engine::Vector3(0.0f), 500.0f);
    // Both baselines are read after the lethal hit, so only the two frames at zero hit points are
    // measured.
    const int quiet = boss->quietFrames;
    steps = boss->steps;
    Step(2);
    EXPECT_EQ(boss->steps, steps);
    EXPECT_EQ(boss->quietFrames, quiet);
}

TEST_F(BaseBossTest, ADisabledBossListensToNothing) {
    // The count is taken per owner, so handlers added by others for the same event do not disturb
    // it.
    EXPECT_EQ(EventMgr::HandlerCount(EventName::PLAYER_DEAD, boss), 1);
    boss->set_enabled(false);
    EXPECT_EQ(EventMgr::HandlerCount(EventName::PLAYER_DEAD, boss), 0);
    EXPECT_EQ(EventMgr::HandlerCount(EventName::PLAYER_RESURGENCE, boss), 0);
    EventMgr::DispachEvent(EventName::PLAYER_DEAD);
    EXPECT_FALSE(boss->isPlayerDead);
}

// States that write their calls down, for the change order.
struct TraceState : BossState<HelmetBoss> {
    std::string name;
    std::vector<std::string>* log;
    TraceState(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void Enter(HelmetBoss& b) override {
        // Comparing bossState with this state during the call shows when the pointer moves: Exit
        // must still see the old state as current, Enter already the new one.
        log->push_back(name + ".Enter current=" + (b.bossState == this ? name : "other"));
    }
    void Execute(HelmetBoss&) override {}
    void Exit(HelmetBoss& b) override {
        log->push_back(name + ".Exit current=" + (b.bossState == this ? name : "other"));
    }
};

TEST_F(BaseBossTest, ChangingStateExitsTheOldBeforeEnteringTheNew) {
    auto* helmet = engine::GameObject::Create("helmet")->AddComponent<HelmetBoss>();
    TraceState a("A", &log), b("B", &log);
    helmet->bossState = helmet->bossPreviousState = &a;  // a first state is set directly
    log.clear();
    helmet->BossChangeState(&b);
    EXPECT_EQ(log, (std::vector<std::string>{"A.Exit current=A", "B.Enter current=B"}));
    EXPECT_EQ(helmet->bossPreviousState, &a);
    log.clear();
    // Reverting takes the same Exit and Enter path as any change, so the two pointers end up
    // swapped and the state just left becomes the previous one.
    helmet->RevertToPreviousState();
    EXPECT_EQ(log, (std::vector<std::string>{"B.Exit current=B", "A.Enter current=A"}));
    EXPECT_EQ(helmet->bossState, &a);
    EXPECT_EQ(helmet->bossPreviousState, &b);
}

TEST(SkillTest, TimerStopsCountingAtItsCooldownAndTheTestDecides) {
    Skill s(1002, 0.0f, 2.5f);
    // 180 steps of 1/60 s are 3 s, well past the 2.5 s cooldown. The timer may overshoot by less
    // than one step, as it stops adding once the cooldown is reached.
    for (int i = 0; i < 180; ++i) s.OnUpdate(1.0f / 60.0f);
    EXPECT_GE(s.time, 2.5f);
    EXPECT_LT(s.time, 2.5f + 1.0f / 60.0f);
    EXPECT_FALSE(s.OnUseSkill()) << "no readiness test: never ready";
    int asked = 0;
    // True on the second call alone, so the answers false then true show that each OnUseSkill asks
    // once and passes the result on.
    s.UseSkillCondition = [&] { return ++asked == 2; };
    EXPECT_FALSE(s.OnUseSkill());
    EXPECT_TRUE(s.OnUseSkill());
}

TEST_F(BaseBossTest, TheManagerMakesKeepsAndClearsTheBoss) {
    // Has to exist as the parent under which the manager makes its bosses.
    engine::GameObject::Create("GameMain");
    auto* mgr = engine::GameObject::Create("BossMgr")->AddComponent<BossMgr>();
    EXPECT_EQ(BossMgr::Instance(), mgr);
    mgr->ClearBoss();  // none yet: nothing happens
    EXPECT_EQ(mgr->Boss(), nullptr);
    EXPECT_EQ(mgr->CreateBoss("NoSuchBoss", engine::Vector3(0.0f), 10), nullptr);

    engine::GameObject* o = mgr->CreateBoss("HelmetBoss", engine::Vector3(0.0f, 14.0f, 0.0f), 1043);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(mgr->Boss(), o);
    EXPECT_EQ(o->transform()->parent(), mgr->parent->transform()) << "made under GameMain";
    EXPECT_EQ(o->transform()->position(), engine::Vector3(0.0f, 14.0f, 0.0f));
    auto* b = o->GetComponent<BaseBoss>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->MaxBlood(), 1043.0f);
    EXPECT_EQ(b->Blood(), 1043.0f);
    // The Ref turns false once its object is destroyed, which the raw pointer o cannot show. The
    // manager forgets the boss at once, while the destruction is checked after a further step.
    engine::Ref<engine::GameObject> gone(o);
    mgr->ClearBoss();
    EXPECT_EQ(mgr->Boss(), nullptr);
    Step();
    EXPECT_FALSE(gone);

    // Negative hit points still make a boss, with both values held at 0.
    engine::GameObject* weak = mgr->CreateBoss("HelmetBoss", engine::Vector3(0.0f), -7);
    ASSERT_NE(weak, nullptr);
    EXPECT_EQ(weak->GetComponent<BaseBoss>()->MaxBlood(), 0.0f);
    EXPECT_EQ(weak->GetComponent<BaseBoss>()->Blood(), 0.0f);
    mgr->RemoveBoss(weak);
    EXPECT_EQ(mgr->Boss(), nullptr);
}

}  // namespace
