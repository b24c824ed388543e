// The ball manager: table, pools, range queries, the guide spawns, and the per-frame work
// of a spawned ball in the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BallFixture.h"
#include "battle/flow/BattleControl.h"
#include "battle/balls/BallType.h"
#include "battle/balls/NormalBall.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "framework/core/EventName.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class BallManager : public vt_test::BallField {};

// Kind ids follow the order of BALL_NAME, starting at 1001, so index 0 is 1001 and index 12 would
// be 1013. A name moved within that list changes its id and must move with its table row.
TEST_F(BallManager, TableAndKindNames) {
    EXPECT_EQ(mgr->BallDataDic().size(), 13u);
    for (size_t i = 0; i < BallType::BALL_NAME.size(); ++i) {
        const int kind = 1001 + int(i);
        EXPECT_EQ(mgr->KindId(BallType::BALL_NAME[i]), kind);
        ASSERT_NE(mgr->FindRow(kind), nullptr) << kind;
        EXPECT_FALSE(mgr->GetBallNameByID(kind).empty());
    }
    EXPECT_EQ(mgr->GetBallNameByID(1001), mgr->FindRow(1001)->Name);
    // An id without a row comes back as its own digits, while an unknown name gives 0, which is
    // below the first real id.
    EXPECT_EQ(mgr->GetBallNameByID(4242), "4242");
    EXPECT_EQ(mgr->KindId("NoSuchBall"), 0);
}

// This case has no fixture, so it boots the headless engine itself before it captures the log.
TEST(BallTable, ParseFailuresAndDuplicateRows) {
    vt_test::BootHeadless();
    vt_test::LogCapture logs;
    BallDataList l;
    EXPECT_FALSE(BallDataList::Parse("{not json", l));
    EXPECT_TRUE(l.ballDataList.empty());
    EXPECT_TRUE(logs.Contains("解析错误: "));
    // Well-formed JSON is still refused when the ballDataList key is absent.
    EXPECT_FALSE(BallDataList::Parse(R"({"rows": []})", l));

    // A bad row is skipped, a mistyped field keeps its default, a negative height is refused.
    ASSERT_TRUE(BallDataList::Parse(R"({"ballDataList": [
        7,
        {"ID": 1001, "Name": 5, "DropGold": 2.5, "OppositeHigh": 6},
        {"ID": 1002, "OppositeHigh": -3, "MaxDis": 1},
        {"ID": 1001, "Name": "later", "OppositeHigh": 9}
    ]})", l));
    // Of four entries only the bare 7 is dropped. Both rows with ID 1001 stay, in file order, so
    // the indexes below are 0 for the first 1001, 1 for 1002 and 2 for the later 1001.
    ASSERT_EQ(l.ballDataList.size(), 3u);
    EXPECT_EQ(l.ballDataList[0].Name, "");
    EXPECT_DOUBLE_EQ(l.ballDataList[0].DropGold, 2.5);
    // The refused -3 leaves the height at 0 but does not cost the row its other fields: MaxDis is
    // still read.
    EXPECT_EQ(l.ballDataList[1].OppositeHigh, 0);
    EXPECT_DOUBLE_EQ(l.ballDataList[1].MaxDis, 1.0);
    EXPECT_EQ(l.ballDataList[2].Name, "later");
}

TEST_F(BallManager, PoolReusesByNameAndIgnoresASecondReturn) {
    BaseBall* a = Spawn(Vector3(0, 6, 0), 1, 5);
    ASSERT_NE(a, nullptr);
    GameObject* obj = a->gameObject();
    EXPECT_EQ(obj->name(), "NormalBall(Clone)");
    EXPECT_EQ(obj->transform()->parent(), gameMain->transform());

    // A tween is left running on purpose. If the return did not end it, it would go on changing
    // the scale of an object that already waits in the pool.
    engine::Tweens::Scale(a->ball->transform(), 5.0f, 1.0f);
    ASSERT_TRUE(engine::Tweens::IsTweening(a->ball->transform()));
    mgr->RemoveBall(a);
    EXPECT_FALSE(engine::Tweens::IsTweening(a->ball->transform())) << "tweens end with the pooling";
    mgr->Return(obj);  // a second return must not hand the object out twice
    // The pool is keyed by the object's name, with its "(Clone)" suffix, and not by the kind name
    // given to CreateBall.
    EXPECT_EQ(BallMgr::pool["NormalBall(Clone)"].size(), 1u);
    EXPECT_EQ(obj->transform()->position(), Vector3(10000.0f));
    EXPECT_EQ(obj->transform()->localScale(), Vector3(1.0f));
    EXPECT_TRUE(obj->activeSelf()) << "parked, not hidden";

    // One object waits in the pool and two balls are asked for, so the first spawn takes it and
    // the second has to get a new object. Had the second return been counted, both balls would
    // share one object.
    BaseBall* b = Spawn(Vector3(0, 6, 0), 2, 5);
    BaseBall* c = Spawn(Vector3(0, 6, 0), 2, 5);
    EXPECT_EQ(b->gameObject(), obj);
    EXPECT_NE(c->gameObject(), obj);
    EXPECT_EQ(Live(), (std::vector<BaseBall*>{b, c})) << "creation order";
    EXPECT_EQ(b->level, 2);
    // The return had set the scale back to 1, so a 2 here can only come from the new spawn.
    EXPECT_EQ(b->transform()->localScale(), Vector3(2.0f));

    // An unknown kind spawns nothing and says so.
    vt_test::LogCapture logs;
    EXPECT_EQ(mgr->CreateBall("NoSuchBall", Vector3(0), 1, 1), nullptr);
    EXPECT_TRUE(logs.Contains("Ball/NoSuchBall"));
    EXPECT_EQ(mgr->balls.size(), 2u);
}

TEST_F(BallManager, SpawnSetsEveryField) {
    BallData d;
    d.speedx = -0.05f;
    d.speedy = 0.02f;
    d.movingCenter = true;
    d.ballindex = 12;
    d.height = 3.0f;
    d.OppositeHigh = 2.0f;  // replaced by the table's value right after
    BaseBall* b = mgr->CreateBall("NormalBall", Vector3(-1, 8, 0), 3, 250, &d);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->id, 1001);
    EXPECT_EQ(b->maxBlood, 250);
    EXPECT_EQ(b->blood, 250);
    EXPECT_EQ(b->NumberText(), "250");
    EXPECT_FLOAT_EQ(b->speedx, -0.05f);
    EXPECT_FLOAT_EQ(b->absSpeedx, 0.05f);
    EXPECT_FLOAT_EQ(b->speedy, 0.02f);
    EXPECT_TRUE(b->movingToCenter);
    EXPECT_EQ(b->Ballindex(), 12);
    EXPECT_FLOAT_EQ(b->height, 3.0f);
    // The diameter grows by 0.5 a level from 1.5, giving 2.5 at level 3. The turning points lie
    // half of that, 1.25, inside each screen edge.
    EXPECT_FLOAT_EQ(b->diameter, 2.5f);
    EXPECT_FLOAT_EQ(b->leftPos, BattleModel::SCREEN_LEFT + 1.25f);
    EXPECT_FLOAT_EQ(b->rightPos, BattleModel::SCREEN_RIGHT - 1.25f);
    EXPECT_FLOAT_EQ(b->BallSpeed, 1.0f);
    EXPECT_EQ(b->Layer(), 9);
    EXPECT_EQ(b->ball->layer(), 9);
    EXPECT_TRUE(b->isActive);
    EXPECT_FALSE(b->dead);
    EXPECT_EQ(b->dieType, BallDieType::Divide);
    EXPECT_FLOAT_EQ(b->upMouseSpeed, 0.2f);
    EXPECT_FLOAT_EQ(b->downMouseSpeed, 1.0f);
    EXPECT_FALSE(b->canSkill);
    EXPECT_FLOAT_EQ(b->skillRange, 1.25f);
    EXPECT_EQ(b->dragEnergy, mgr->FindRow(1001)->DropEnergy);
    // The rebound speed is sqrt(2 * gravity * height) with a gravity of 0.0035 per frame. The
    // height is the row's OppositeHigh, so the 2.0 passed in the spawn data must not show here.
    EXPECT_NEAR(b->opposit, std::sqrt(0.0035f * 2.0f * float(mgr->FindRow(1001)->OppositeHigh)), 1e-6f);
    EXPECT_GE(b->code.size(), 2u);
    EXPECT_EQ(b->gameObject()->tag(), "ball");

    // A spawn without data takes the defaults: BALL_SPEED_X with a random sign.
    BaseBall* e = mgr->CreateBall("NormalBall", Vector3(1, 8, 0), 1, 5);
    // The sign of speedx is drawn at random, so only its absolute value can be compared.
    EXPECT_FLOAT_EQ(e->absSpeedx, 0.03f);
    EXPECT_FLOAT_EQ(e->speedy, 0.0f);
    EXPECT_TRUE(e->movingToCenter);
    EXPECT_NE(e->code, b->code);
}

TEST_F(BallManager, RangeQueryComparesTheSquaredDistanceWithTheUnsquaredReach) {
    GameObject* probe = GameObject::Create("probe");
    probe->transform()->set_position(Vector3(0, 5, 0));
    BaseBall* near = Spawn(Vector3(3.96f, 5, 0), 1, 5);
    BaseBall* far = Spawn(Vector3(0, 5 + 3.98f, 0), 1, 5);
    auto found = mgr->GetRangeBall(probe, 15.0f, false);
    EXPECT_EQ(found, (std::vector<BaseBall*>{near})) << "sqrt(0.75 + 15) is about 3.97";
    // Both balls are now 3.96 away, one to the side and one below, so the order of the result
    // comes from the manager's list and not from the distance.
    far->transform()->set_position(Vector3(0, 5 - 3.96f, 0));
    EXPECT_EQ(mgr->GetRangeBall(probe, 15.0f, false), (std::vector<BaseBall*>{near, far})) << "in list order";

    // Its own ball only when asked; hidden and dead balls never.
    EXPECT_EQ(mgr->GetRangeBall(near->gameObject(), 0.1f, false), std::vector<BaseBall*>{});
    EXPECT_EQ(mgr->GetRangeBall(near->gameObject(), 0.1f, true), (std::vector<BaseBall*>{near}));
    far->isActive = false;
    EXPECT_EQ(mgr->GetRangeBall(probe, 15.0f, false), (std::vector<BaseBall*>{near}));
    // The tag alone decides here: the ball is still active and in range, but without "ball" it is
    // passed over.
    near->gameObject()->set_tag("Untagged");
    EXPECT_TRUE(mgr->GetRangeBall(probe, 15.0f, false).empty());
    EXPECT_TRUE(mgr->GetRangeBall(nullptr, 15.0f, false).empty());
}

// Steps 4, 1 and 5 are stored as they arrive, in either direction. The 9 in between shows that an
// unhandled step keeps the earlier value instead of clearing it.
TEST_F(BallManager, GuideStepsFollowTheEvent) {
    vt_test::LogCapture logs;
    EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, 4);
    EXPECT_EQ(mgr->guideSteps, 4);
    EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, 9);
    EXPECT_EQ(mgr->guideSteps, 4) << "other steps change nothing";
    EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, 1);
    EXPECT_EQ(mgr->guideSteps, 1);
    EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, 5);
    EXPECT_EQ(mgr->guideSteps, 5);
}

TEST_F(BallManager, LevelTwoLandingShakesAndPausesBriefly) {
    GameObject* cam = GameObject::Create("camera listener");
    std::vector<Vector3> hits;
    EventMgr::AddEventListener(EventName::BALL_HIT_GROUND, cam, [&](const EventArg& a) {
        // A failed ASSERT leaves only this lambda, not the test. Nothing is recorded then, and the
        // count of hits checked after the step fails as well.
        ASSERT_NE(a.AsGameObject(), nullptr);
        hits.push_back(a.AsGameObject()->transform()->position());
    });
    // Both balls start 0.05 above the ground and fall 0.1 a frame, so the first step takes them to
    // -0.05 and lands them together. Only their level differs.
    BaseBall* small = Spawn(Vector3(-2, 0.05f, 0), 1, 5, 0.03f, -0.1f);
    BaseBall* big = Spawn(Vector3(2, 0.05f, 0), 2, 5, 0.03f, -0.1f);
    const double dt = 0.01;
    Step(1, dt);
    ASSERT_EQ(hits.size(), 1u) << "only balls above level 1";
    EXPECT_NEAR(hits[0].x, 2.03f, 1e-5f);
    EXPECT_NEAR(hits[0].y, -0.05f, 1e-5f) << "raised where it landed";
    EXPECT_TRUE(big->isBallHittingTheGround);
    EXPECT_FALSE(small->isBallHittingTheGround);
    EXPECT_FLOAT_EQ(big->speedy, big->opposit);

    const float landedAt = engine::Time::time();
    const Vector3 held = big->transform()->position();
    int paused = 0;
    // The pause lasts 0.0625 s. At 0.01 s a frame about six frames end inside it, and the loop
    // stops before the frame that would cross the limit. The check below asks for five, which
    // leaves room for rounding of the clock.
    while (engine::Time::time() + dt < landedAt + 0.0625f) {
        Step(1, dt);
        ++paused;
        EXPECT_EQ(big->transform()->position(), held) << "frame " << paused;
    }
    EXPECT_GE(paused, 5);
    // These frames end about 0.07 and 0.08 s after the landing, past the pause. The ball rises
    // again with the speed set on landing, and the event is not raised a second time.
    Step(2, dt);
    EXPECT_FALSE(big->isBallHittingTheGround);
    EXPECT_GT(big->transform()->position().y, held.y);
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(BallManager, FrameWorkStopsInPauseAndForDeadBalls) {
    BaseBall* b = Spawn(Vector3(0, 6, 0), 1, 5);
    BattleControl::SetGameState(BattleModel::GAME_STATE::PAUSE);
    const Vector3 at = b->transform()->position();
    Step(10);
    EXPECT_EQ(b->transform()->position(), at);
    for (auto s : {BattleModel::GAME_STATE::HOME, BattleModel::GAME_STATE::DEAD, BattleModel::GAME_STATE::WIN}) {
        BattleControl::SetGameState(s);
        const Vector3 before = b->transform()->position();
        Step();
        EXPECT_NE(b->transform()->position(), before) << "balls keep moving outside PAUSE";
    }
    // Play is resumed before the removal, so the ball's standing still below is due to the pooling
    // and not to the game state.
    BattleControl::SetGameState(BattleModel::GAME_STATE::PLAYING);
    mgr->RemoveBall(b);
    Step(5);
    EXPECT_EQ(b->transform()->position(), Vector3(10000.0f)) << "a pooled ball stays parked";
}

TEST_F(BallManager, SlowMotionInTheScene) {
    BaseBall* b = Spawn(Vector3(0, 6, 0), 1, 5);
    BattleModel::Instance()->MouseUping = true;
    Step();
    EXPECT_FLOAT_EQ(b->slow, 0.2f);
    BattleModel::Instance()->MouseUping = false;
    Step();
    // Slowing down takes effect in one frame, speeding up does not: each frame covers dt of the
    // remaining way to 1, here 0.2 + 0.8 / 60 = 0.213333.
    EXPECT_NEAR(b->slow, 0.213333f, 1e-6f);
}

TEST_F(BallManager, HitSquashFadesWithinAFifthOfASecond) {
    BaseBall* b = Spawn(Vector3(0, 6, 0), 2, 50);
    Step();
    EXPECT_EQ(b->transform()->localScale(), Vector3(2.0f)) << "no jitter without a hit";
    b->OnDamage(1, Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(b->_shake, 0.2f);
    bool moved = false;
    // Ten frames of 1/60 s make 0.167 s, still inside the 0.2 s shake. The three frames after the
    // loop bring it to 0.217 s, when the scale must be exactly back.
    for (int i = 0; i < 10; ++i) {
        Step();
        const Vector3 s = b->transform()->localScale();
        EXPECT_EQ(s.x, s.y) << "uniform";
        EXPECT_LE(std::fabs(s.x - 2.0f), 0.35f);
        // The change is gathered over all ten frames, as no single frame is required to differ
        // from the plain scale.
        moved |= s.x != 2.0f;
    }
    EXPECT_TRUE(moved);
    Step(3);  // past 0.2 s
    EXPECT_EQ(b->transform()->localScale(), Vector3(2.0f));
}

TEST(NormalBallColour, BandsByHitPointsAgainstTheRange) {
    struct Case {
        int blood;
        int band;
    } cases[] = {{100, 1}, {75, 1}, {74, 2}, {50, 2}, {49, 3}, {25, 3}, {24, 4}, {0, 4}, {-5, 4}};
    // Each lower edge belongs to the better band: 75 of 100 is band 1 and 74 is band 2. Zero and
    // negative hit points fall into band 4 instead of leaving the bands.
    for (auto c : cases) EXPECT_EQ(NormalBall::ColorBand(c.blood, 100.0f), c.band) << c.blood;
    EXPECT_STREQ(NormalBall::BandMaterial(1), "Ball/Materials/qiu_hong");
    EXPECT_STREQ(NormalBall::BandMaterial(2), "Ball/Materials/qiu_zi");
    EXPECT_STREQ(NormalBall::BandMaterial(3), "Ball/Materials/qiu_lan");
    EXPECT_STREQ(NormalBall::BandMaterial(4), "Ball/Materials/qiu_qing");
}

// A kind with a periodic skill, to drive the base's skill timer.
class SkillProbeBall : public BaseBall {
    VT_COMPONENT(SkillProbeBall)
public:
    int warnings = 0;
    // One entry per call, copied out of the span, because a span only views storage that may
    // change or be gone after the call.
    std::vector<std::vector<BaseBall*>> casts;
    int offs = 0;
    void MyInit() override {
        dieType = BallDieType::Divide;
        canSkill = true;
        cdTime = 1.0f;
        // A duration of 0 closes the skill on the frame it acts; the timed case sets its own value
        // after the ball is made.
        skillTime = 0.0f;
        skillRange = 1.0f;
    }
    void HasSkill() override { ++warnings; }
    void OnSkill(std::span<BaseBall* const> l) override { casts.emplace_back(l.begin(), l.end()); }
    void OffSkill() override {
        ++offs;
        // The base version still runs, so the probe counts the closing without replacing it.
        BaseBall::OffSkill();
    }
};

class BallSkill : public vt_test::BallField {
protected:
    // A probe ball built in place of a template, spawned through the manager's own steps.
    SkillProbeBall* Make(Vector3 at) {
        // The children "ball" and "text_num" are attached before the component is added, so they
        // are in place when OnInit runs.
        GameObject* go = GameObject::Create("probe");
        GameObject::Create("ball")->transform()->SetParent(go->transform(), false);
        GameObject::Create("text_num")->transform()->SetParent(go->transform(), false);
        auto* b = go->AddComponent<SkillProbeBall>();
        go->set_tag("ball");
        go->transform()->set_position(at);
        b->maxBlood = 10;
        b->level = 1;
        // The probe has no table row of its own and borrows the one of an existing kind.
        b->type = "NormalBall";
        BallData d;
        d.movingCenter = false;
        d.speedx = 0.0f;
        b->OnInit(d);
        b->canMove = false;  // keep it in place
        // CreateBall is bypassed, so the ball has to be put on the manager's list by hand, after
        // OnInit has set it up.
        mgr->balls.push_back(b);
        return b;
    }
};

TEST_F(BallSkill, TimerWarnsArmsAndCastsOnBallsInRange) {
    SkillProbeBall* p = Make(Vector3(0, 5, 0));
    // 0.125 is exact in binary, so eight frames add up to exactly 1 s and the strict comparisons
    // at 0.5 and 1 can be tested on the boundary itself.
    const double dt = 0.125;
    Step(4, dt);  // 0.5 s: not yet past cdTime - 0.5
    EXPECT_EQ(p->warnings, 0);
    Step(2, dt);  // 0.75 s: a warning every frame
    EXPECT_EQ(p->warnings, 2);
    EXPECT_FALSE(p->hasSkill);
    Step(2, dt);  // 1 s exactly: not yet armed
    EXPECT_FALSE(p->hasSkill);
    // This is frame nine, at 1.125 s. Frames five to nine each warned, which makes five, and
    // arming sets the interval back to 0.
    Step(1, dt);  // past 1 s: armed; nothing in range, so it stays armed
    EXPECT_EQ(p->warnings, 5);
    EXPECT_TRUE(p->hasSkill);
    EXPECT_FLOAT_EQ(p->interval, 0.0f);
    const int warned = p->warnings;
    Step(5, dt);
    EXPECT_TRUE(p->hasSkill);
    EXPECT_TRUE(p->casts.empty());
    EXPECT_EQ(p->warnings, warned) << "no warnings while armed";

    // A ball comes in range: the skill acts once on it and, with no duration, ends at once.
    BaseBall* target = Spawn(Vector3(0.5f, 5, 0), 1, 10, 0.0f);
    target->canMove = false;
    Step(1, dt);
    ASSERT_EQ(p->casts.size(), 1u);
    // The caster is not among the balls handed to its own skill.
    EXPECT_EQ(p->casts[0], (std::vector<BaseBall*>{target}));
    EXPECT_EQ(p->offs, 1);
    EXPECT_FALSE(p->hasSkill);
}

TEST_F(BallSkill, TimedSkillActsEveryFrameUntilItCloses) {
    SkillProbeBall* p = Make(Vector3(0, 5, 0));
    p->skillTime = 0.5f;
    BaseBall* target = Spawn(Vector3(0.5f, 5, 0), 1, 10, 0.0f);
    target->canMove = false;
    const double dt = 0.125;
    // The target is in range from the start, so the empty list below shows that the arming frame
    // itself does not cast.
    Step(9, dt);  // armed on the ninth frame, acts from the tenth
    ASSERT_TRUE(p->hasSkill);
    EXPECT_TRUE(p->casts.empty());
    Step(1, dt);
    ASSERT_EQ(p->casts.size(), 1u);
    EXPECT_TRUE(p->isSkilling);
    Step(3, dt);
    EXPECT_EQ(p->casts.size(), 4u) << "every frame that finds balls";
    EXPECT_TRUE(p->hasSkill);
    // The closing frame still casts before the skill ends, so 0.5 s at 0.125 s a frame gives five
    // casts and not four.
    Step(1, dt);  // 0.5 s after the first cast
    EXPECT_EQ(p->casts.size(), 5u);
    EXPECT_FALSE(p->isSkilling);
    EXPECT_FALSE(p->hasSkill);
    EXPECT_EQ(p->offs, 1);

    // A pooled ball does not carry a running skill into its next spawn.
    Step(10, dt);
    ASSERT_TRUE(p->hasSkill);
    ASSERT_TRUE(p->isSkilling);
    mgr->RemoveBall(p);
    EXPECT_FALSE(p->isSkilling);
    EXPECT_FALSE(p->hasSkill);
}

}  // namespace

namespace {

class StartScene : public vt_test::WorldTest {
protected:
    // Listeners are shared by the whole process, so they are dropped here, after the base has torn
    // down the world, and the next case starts without them.
    void TearDown() override {
        WorldTest::TearDown();
        EventMgr::ResetForTests();
    }
};

TEST_F(StartScene, HoldsTheBallManagers) {
    ASSERT_TRUE(engine::LoadScene("Scenes/Start.scene"));
    // The manager must exist before the lines below use it, hence an ASSERT here and an EXPECT for
    // the buff manager.
    ASSERT_TRUE(BallMgr::Instance());
    EXPECT_TRUE(BallBuffMgr::Instance());
    EXPECT_EQ(BallMgr::Instance()->parent.get(), GameObject::Find("GameMain"));
    EXPECT_EQ(BallMgr::Instance()->BallDataDic().size(), 13u);
    BaseBall* b = BallMgr::Instance()->CreateBall("NormalBall", Vector3(0, 8, 0), 2, 20);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->transform()->parent()->gameObject()->name(), "GameMain");
}

}  // namespace
