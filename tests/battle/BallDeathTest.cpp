// Damage, death, splitting and kill gold of balls in a live field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BallFixture.h"
#include "battle/balls/BallType.h"
#include "battle/balls/NormalBall.h"
#include "debug/keyCode.h"
#include "framework/core/EventName.h"
#include "framework/resources/EffectMgr.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class BallDeath : public vt_test::BallField {
protected:
    void SetUp() override {
        BallField::SetUp();
        effects = gameMain->AddComponent<EffectMgr>();
        listener = GameObject::Create("listener");
        EventMgr::AddEventListener(EventName::BALL_DEAD, listener, [this](const EventArg& a) {
            // What a listener may read of the dying ball, during the call.
            GameObject* go = a.AsGameObject();
            ASSERT_NE(go, nullptr);
            auto* b = go->GetComponent<BaseBall>();
            ASSERT_NE(b, nullptr);
            log.push_back("daed L" + std::to_string(b->level) + (b->dead ? " dead" : " live"));
            // The death's own vibration comes first.
            vibrationsAtDeath.push_back(Vibrations().empty() ? 0 : Vibrations().back());
            // ... and its explosion right after the event.
            explosionsAtDeath.push_back(effects->explosionCount);
            deadPositions.push_back(go->transform()->position());
            energies.push_back(b->dragEnergy);
        });
        EventMgr::AddEventListener(EventName::KILL_BALL, listener, [this](const EventArg& a) {
            log.push_back("kill" + std::string(a.IsNone() ? "" : " with data") + " balls=" +
                          std::to_string(mgr->balls.size()));
        });
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& l : log)
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    GameObject* listener = nullptr;
    std::vector<std::string> log;
    std::vector<Vector3> deadPositions;
    std::vector<int> energies;
    std::vector<int> vibrationsAtDeath;
    std::vector<int> explosionsAtDeath;
    EffectMgr* effects = nullptr;
};

TEST_F(BallDeath, SplitGivesTwoChildrenWithTheSpecifiedHitPointsPlacesAndSpeeds) {
    struct Case {
        int m, right, left;
    } cases[] = {{1, 1, 1}, {2, 1, 1}, {3, 1, 2}, {5, 2, 3}, {100, 50, 50}};
    for (const Case& c : cases) {
        mgr->Clear();
        BaseBall* parent = Spawn(Vector3(1.0f, 6.0f, 0.0f), 2, c.m);
        ASSERT_NE(parent, nullptr);
        const Vector3 at = parent->ball->transform()->position();
        GameObject* parentObj = parent->gameObject();
        parent->OnDamage(c.m, Vector3(1, 6, 0));

        ASSERT_EQ(mgr->balls.size(), 2u) << "m=" << c.m;
        BaseBall* r = mgr->balls[0].get();
        BaseBall* l = mgr->balls[1].get();
        EXPECT_TRUE(parent->dead);
        EXPECT_EQ(parentObj->transform()->position(), Vector3(10000.0f)) << "parked";
        EXPECT_NE(r->gameObject(), parentObj);
        EXPECT_NE(l->gameObject(), parentObj);

        EXPECT_EQ(r->maxBlood, c.right) << "m=" << c.m;
        EXPECT_EQ(l->maxBlood, c.left) << "m=" << c.m;
        EXPECT_EQ(r->blood, c.right);
        EXPECT_EQ(r->NumberText(), std::to_string(c.right));
        for (BaseBall* ch : {r, l}) {
            EXPECT_EQ(ch->level, 1);
            EXPECT_FLOAT_EQ(ch->diameter, 1.5f);
            EXPECT_EQ(ch->transform()->localScale(), Vector3(1.5f));
            EXPECT_FLOAT_EQ(ch->speedy, 0.12f);
            EXPECT_TRUE(ch->movingToCenter);
            EXPECT_EQ(ch->type, "NormalBall");
            EXPECT_FALSE(ch->dead);
            EXPECT_EQ(ch->gameObject()->tag(), "ball");
        }
        EXPECT_EQ(r->transform()->position(), Vector3(at.x + 0.45f, at.y, 0.0f));
        EXPECT_EQ(l->transform()->position(), Vector3(at.x - 0.45f, at.y, 0.0f));
        EXPECT_FLOAT_EQ(r->speedx, 0.03f);
        EXPECT_FLOAT_EQ(l->speedx, -0.03f);
        EXPECT_FLOAT_EQ(r->absSpeedx, 0.03f);
        // The bounce speed comes from the kind's table row.
        EXPECT_NEAR(r->opposit, std::sqrt(0.0035f * 2.0f * float(mgr->FindRow(1001)->OppositeHigh)), 1e-6f);
    }
}

TEST_F(BallDeath, LevelThreeBallDiesSevenTimesInOrder) {
    BaseBall* big = Spawn(Vector3(0.0f, 6.0f, 0.0f), 3, 40);
    ASSERT_NE(big, nullptr);
    big->OnDamage(1000, Vector3(0, 6, 0));
    // The first death: its event sees the ball still live; the split has happened before
    // "kill_ball", so the field never passes through empty.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "daed L3 live");
    EXPECT_EQ(log[1], "kill balls=2");
    ASSERT_EQ(effects->explosionCount, 1);

    int guard = 0;
    while (!mgr->balls.empty() && guard++ < 100) mgr->balls.front()->OnDamage(1000, Vector3(0, 6, 0));

    EXPECT_TRUE(mgr->balls.empty());
    EXPECT_EQ(Count("daed"), 7);
    EXPECT_EQ(Count("daed L2"), 2);
    EXPECT_EQ(Count("daed L1"), 4);
    EXPECT_EQ(Count("daed L1 dead"), 0) << "listeners read a live ball";
    EXPECT_EQ(Count("kill"), 7);
    EXPECT_EQ(Count("kill with data"), 0) << "\"kill_ball\" carries nothing from a ball";
    EXPECT_EQ(BattleModel::Instance()->killBalls, 7);
    EXPECT_EQ(vibrationsAtDeath, std::vector<int>(7, 15));
    EXPECT_EQ(explosionsAtDeath, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(effects->explosionCount, 7);
    // 15 at every death, level x 10 at every split; the kills took the oldest ball first.
    EXPECT_EQ(Vibrations(), (std::vector<int>{15, 30, 15, 20, 15, 20, 15, 15, 15, 15}));
    EXPECT_EQ(int(energies.size()), 7);
    for (int e : energies) EXPECT_EQ(e, mgr->FindRow(1001)->DropEnergy);
}

TEST_F(BallDeath, KillCounterOfTheCheatsIsOptional) {
    // Without the cheats component the splits still count in the battle model.
    keyCode::instance.reset();
    BaseBall* b = Spawn(Vector3(0, 6, 0), 2, 4);
    b->OnDamage(10, Vector3(1, 1, 0));
    EXPECT_EQ(BattleModel::Instance()->killBalls, 1);

    // With one in the scene, it counts every split and final death too.
    auto* keys = GameObject::Create("keys")->AddComponent<keyCode>();
    Step();  // it takes its instance on its first frame
    ASSERT_TRUE(keyCode::instance);
    int guard = 0;
    while (!mgr->balls.empty() && guard++ < 10) mgr->balls.front()->OnDamage(10, Vector3(1, 1, 0));
    EXPECT_EQ(keys->killCount, 2);
    EXPECT_EQ(BattleModel::Instance()->killBalls, 3);
    keyCode::instance.reset();
}

TEST(BallKillGold, Table) {
    struct Case {
        double dropGold;
        int maxBlood;
        int want;
    } cases[] = {
        {3.0, 99, 1},    // below 100 hit points the product is 0: at least 1
        {1.5, 250, 3},   // 1.5 x (250 / 100 = 2)
        {1.0, 100, 1},   // 1 x 1
        {2.5, 399, 7},   // 2.5 x 3 = 7.5, cut toward zero
        {0.0, 5000, 1},  // a table without gold still gives 1
        {1e300, 500, 1}, // an absurd table value does not overflow the cut
    };
    for (auto c : cases) EXPECT_EQ(BaseBall::KillGold(c.dropGold, c.maxBlood), c.want) << c.dropGold << " " << c.maxBlood;
}

TEST_F(BallDeath, OnlyLevelOneDeathsPayGold) {
    const double dropGold = mgr->FindRow(1001)->DropGold;
    BaseBall* b = Spawn(Vector3(0, 6, 0), 2, 500);
    b->OnDamage(500, Vector3(1, 1, 0));
    EXPECT_EQ(BattleModel::Instance()->goldCount, 0) << "a split pays nothing";
    ASSERT_EQ(mgr->balls.size(), 2u);
    BaseBall* child = mgr->balls[0].get();  // 250 hit points
    child->OnDamage(250, Vector3(1, 1, 0));
    EXPECT_EQ(BattleModel::Instance()->goldCount, BaseBall::KillGold(dropGold, 250));
}

TEST_F(BallDeath, DeadBallTakesNoHitAndDiesOnce) {
    BaseBall* b = Spawn(Vector3(0, 6, 0), 1, 10);
    b->OnDamage(3, Vector3(1, 1, 0));
    EXPECT_EQ(b->blood, 7);
    EXPECT_EQ(b->NumberText(), "7");
    EXPECT_FLOAT_EQ(b->_shake, 0.2f);

    b->OnDamage(50, Vector3(1, 1, 0));
    EXPECT_EQ(Count("daed"), 1);
    EXPECT_TRUE(b->dead);
    const int bloodAfter = b->blood;

    // Further hits and deaths of the pooled ball do nothing.
    b->OnDamage(5, Vector3(1, 1, 0));
    b->OnDie();
    EXPECT_EQ(b->blood, bloodAfter);
    EXPECT_EQ(Count("daed"), 1);
    EXPECT_EQ(Count("kill"), 1);
    EXPECT_EQ(BattleModel::Instance()->killBalls, 1);

    // A death raised from inside a "ball_daed" listener does not run a second time.
    BaseBall* c = Spawn(Vector3(0, 6, 0), 1, 10);
    GameObject* other = GameObject::Create("other");
    EventMgr::AddEventListener(EventName::BALL_DEAD, other, [c](const EventArg&) { c->OnDie(); });
    c->OnDie();
    EXPECT_EQ(Count("daed"), 2);
    EXPECT_EQ(Count("kill"), 2);
}

TEST_F(BallDeath, RemovedBallsLeaveTheBusAndRespawnClean) {
    GameObject* obj = nullptr;
    for (int stage = 0; stage < 3; ++stage) {
        BaseBall* b = Spawn(Vector3(0, 6, 0), 1, 10);
        if (obj) {
            EXPECT_EQ(b->gameObject(), obj) << "the pooled ball comes back";
        }
        obj = b->gameObject();
        EXPECT_EQ(EventMgr::HandlerCount(EventName::PLAYER_DEAD, b), 1) << "stage " << stage;
        EXPECT_EQ(EventMgr::HandlerCount(EventName::BALL_MOVE_STOP, b), 1) << "stage " << stage;
        BallBuffMgr::AddIceDebuff(obj, 0.2f, 10.0f);
        Step();
        EXPECT_FLOAT_EQ(b->BallSpeed, 0.2f);
        if (stage % 2 == 0) mgr->Clear();
        else mgr->RemoveBall(b);
        EXPECT_EQ(EventMgr::HandlerCount(EventName::PLAYER_DEAD, b), 0);
        EXPECT_EQ(EventMgr::HandlerCount(EventName::BALL_MOVE_STOP, b), 0);
        EXPECT_TRUE(mgr->balls.empty());
    }
    // Respawned from the pool after being slowed: full speed, and it stays so.
    BaseBall* b = Spawn(Vector3(0, 6, 0), 1, 10);
    EXPECT_EQ(b->gameObject(), obj);
    Step(3);
    EXPECT_FLOAT_EQ(b->BallSpeed, 1.0f);
    EXPECT_TRUE(BallBuffMgr::iceDebuffDic.empty());
}

TEST_F(BallDeath, PlayerDeadAndMoveStopEvents) {
    BaseBall* b = Spawn(Vector3(0, 6, 0), 1, 10);
    EventMgr::DispachEvent(EventName::PLAYER_DEAD);
    EXPECT_TRUE(b->isPlayerDead);
    Step(30);  // 0.5 s
    EXPECT_TRUE(b->isPlayerDead);
    Step(24);  // 0.9 s
    EXPECT_FALSE(b->isPlayerDead);

    EventMgr::DispachEvent(EventName::BALL_MOVE_STOP);
    EXPECT_FALSE(b->canMove);
    const Vector3 still = b->transform()->position();
    Step(60);
    EXPECT_EQ(b->transform()->position(), still) << "no bounce while stopped";
    Step(140);  // past 3.167 s
    EXPECT_TRUE(b->canMove);
    Step();
    EXPECT_NE(b->transform()->position(), still);
}

}  // namespace
