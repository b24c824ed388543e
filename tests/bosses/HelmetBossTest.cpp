// The helmet boss on the real start scene: its set-up from the stage, its steering, dodges
// and phases, its top-ups and charge, the first-meeting dash, and its death and the win.
#include "BossFixture.h"

#include <cmath>

#include "battle/flow/GoldMgr.h"
#include "battle/tank/BuffMgr.h"
#include "battle/tank/BulletBase.h"
#include "battle/tank/ShieldView.h"
#include "bosses/BaseBossSkill.h"
#include "bosses/BossSkillBlastFireBall.h"
#include "bosses/BossSkillIceWall.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "support/TestWorld.h"

using namespace vt_test;
using engine::App;
using engine::GameObject;
using engine::Vector3;

namespace {

using Pairs = std::vector<std::pair<int, float>>;
// Flattens a skill list to (id, seconds) pairs so that one EXPECT_EQ compares membership, order
// and cooldown together. The running time of a skill is left out and has to be checked on its own.
Pairs Ids(const std::vector<Skill>& list) {
    Pairs out;
    for (const Skill& s : list) out.emplace_back(s.id, s.cd);
    return out;
}

// The place in the stage's list decides the phase: entries at index 0 and 1 go to the normal list,
// later ones to the rage list. The unknown id 1099 is dropped but still uses up its place.
// ballAmount is 5 when 1001 appears in either list and 0 otherwise.
TEST(HelmetBossSetUp, SkillsGoToTheirListByPlaceAndCooldownsToSeconds) {
    struct Case {
        std::vector<std::pair<int, int>> skills;
        Pairs normal, rage;
        int ballAmount;
    };
    // In the third row 1099 sits at index 0 and is dropped, yet 1002 at index 1 stays normal and
    // 1004 at index 2 goes to the rage. If places were counted after dropping, 1004 would land in
    // the normal list.
    const Case cases[] = {
        {{{1004, 2500}, {1003, 1500}, {1005, 4000}, {1099, 1000}, {1001, 3000}},
         {{1004, 2.5f}, {1003, 1.5f}},
         {{1005, 4.0f}, {1001, 3.0f}},
         5},
        {{{1002, 4000}, {1001, 6000}, {1003, 5000}}, {{1002, 4.0f}, {1001, 6.0f}}, {{1003, 5.0f}}, 5},
        {{{1099, 10}, {1002, 4000}, {1004, 1000}}, {{1002, 4.0f}}, {{1004, 1.0f}}, 0},
        {{}, {}, {}, 0},
    };
    // One boss serves all the rows, so SetSkills must also replace what the previous call left.
    // The third row has to bring ballAmount from 5 back to 0, and the empty last row has to empty
    // both lists.
    HelmetBoss boss;
    for (const Case& c : cases) {
        boss.SetSkills(c.skills);
        EXPECT_EQ(Ids(boss.skillList[0]), c.normal);
        EXPECT_EQ(Ids(boss.skillList[1]), c.rage);
        EXPECT_EQ(boss.ballAmount, c.ballAmount);
        for (auto& list : boss.skillList)
            for (Skill& s : list) EXPECT_EQ(s.time, 0.0f);
    }
}

// The slow factor acts twice, on the gain in velocity and on the move. At factor 1 the pull of 10
// over 1/64 s gives 0.15625, and moving by that for 1/64 s gives 0.00244140625. At 0.2 the
// velocity is a fifth of that, but the move is a twenty-fifth: 0.00009765625.
TEST(BossSteeringTest, OneStepFromRestScalesByFrameTimeAndSlowFactor) {
    struct Case {
        float slow, vx, moved;
    };
    for (const Case& c : {Case{1.0f, 0.15625f, 0.00244140625f}, Case{0.2f, 0.03125f, 0.00009765625f}}) {
        BossSteering s;
        s.leftPos = -4.0f;
        s.rightPos = 4.0f;
        s.targetPosition = Vector3(4.0f, 9.0f, 0.0f);
        // Seek must come before Step: it sets the desired velocity and the acceleration that Step
        // then integrates. The target is 4 away, which is outside the arrival radius, so the
        // desired speed is the full 10.
        s.Seek(Vector3(0.0f, 9.0f, 0.0f));
        EXPECT_EQ(s.desiredVelocity, Vector3(10.0f, 0.0f, 0.0f)) << "outside the arrival radius: full speed";
        bool turned = false;
        Vector3 facing(0.0f);
        const Vector3 p = s.Step(Vector3(0.0f, 9.0f, 0.0f), 1.0f / 64.0f, c.slow, turned, facing);
        EXPECT_FLOAT_EQ(s.velocity.x, c.vx) << "slow " << c.slow;
        EXPECT_FLOAT_EQ(p.x, c.moved) << "slow " << c.slow;
        EXPECT_EQ(p.y, 9.0f);
        EXPECT_FALSE(turned) << "too slow to turn";
    }
}

// A velocity of (8, 8) has length about 11.3 and is cut to 10 with its direction kept, so the
// facing's x comes out near -0.71. Such a speed is high enough to report a turn, unlike the first
// step from rest.
TEST(BossSteeringTest, SpeedIsCappedAndArrivalEasesIn) {
    BossSteering s;
    s.velocity = Vector3(8.0f, 8.0f, 0.0f);
    bool turned = false;
    Vector3 facing(0.0f);
    s.Step(Vector3(0.0f), 1.0f / 64.0f, 1.0f, turned, facing);
    EXPECT_FLOAT_EQ(engine::Vec3::Magnitude(s.velocity), 10.0f);
    EXPECT_TRUE(turned);
    EXPECT_LT(facing.x, -0.5f) << "at full speed the forward axis is the velocity's opposite";
    // Inside the arrival radius the current velocity takes part in the result. With distance 1.5
    // and velocity 1 the desired velocity is 0.5, and the acceleration, desired less current, is
    // -0.5, so the boss brakes before it gets there.
    s.velocity = Vector3(1.0f, 0.0f, 0.0f);
    s.targetPosition = Vector3(1.5f, 0.0f, 0.0f);
    s.Seek(Vector3(0.0f));
    EXPECT_EQ(s.desiredVelocity, Vector3(0.5f, 0.0f, 0.0f)) << "inside the radius: distance less velocity";
    EXPECT_EQ(s.acceleration, Vector3(-0.5f, 0.0f, 0.0f));
}

// Being past a wall is not enough for a contact; the velocity must also point outward. Otherwise a
// boss that needs several frames to get back inside would be counted again in each of them and
// flipped outward once more.
TEST(BossSteeringTest, WallsTurnTheBossAndCountOnlyOutwardContacts) {
    struct Case {
        float x, vx;
        int contacts;
        float vxAfter;
    };
    const Case cases[] = {
        {4.5f, 2.0f, 1, -2.0f},   // right wall, moving out
        {4.5f, -2.0f, 0, -2.0f},  // right wall, already coming back
        {-4.5f, -2.0f, 1, 2.0f},  // left wall, moving out
        {-4.5f, 2.0f, 0, 2.0f},   // left wall, already coming back
        {0.0f, 2.0f, 0, 2.0f},    // inside
    };
    for (const Case& c : cases) {
        BossSteering s;
        // The count runs down from 3, so the number of contacts is 3 less what remains. Seek is
        // not called here, which leaves the reflection as the one thing that changes the velocity.
        s.impactWallCount = 3;
        s.velocity = Vector3(c.vx, 0.0f, 0.0f);
        bool turned = false;
        Vector3 facing(0.0f);
        s.Step(Vector3(c.x, 9.0f, 0.0f), 1.0f / 64.0f, 1.0f, turned, facing);
        EXPECT_EQ(3 - s.impactWallCount, c.contacts) << "x " << c.x << " vx " << c.vx;
        EXPECT_FLOAT_EQ(s.velocity.x, c.vxAfter) << "x " << c.x << " vx " << c.vx;
    }
}

class HelmetBossTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        Boot();
    }
    // The boss of stage 110 after its entry, with the given skills, `keep` balls to keep, and
    // the tank kept safe from the balls the boss calls in (the shield buff stops contacts).
    HelmetBoss* Entered(std::vector<std::pair<int, int>> skills, int keep = 0, int blood = 1000) {
        // Returns null when the stage or the entry fails. The fatal ASSERT macros need a void
        // function, so callers have to test the result themselves before they use it.
        HelmetBoss* boss = BossStage(blood);
        if (!boss) return nullptr;
        // Both values must be in place before Enter, because the entry ends with a top-up to
        // createBallCount. With the default of 0 no balls are added, which lets the tests count
        // exactly the balls they provoke.
        boss->createBallCount = keep;
        boss->SetSkills(skills);
        if (!Enter(boss)) return nullptr;
        return boss;
    }
    void Safe() { BuffMgr::AddBuff("ShieldBuff"); }
    // Sets the hit points to a share of the full ones, as hits would.
    static void Share(HelmetBoss* b, float share) { b->set_Blood(b->MaxBlood() * share); }
    // Puts the tank's body `distance` away from `x`, toward the middle.
    void TankAwayFrom(float x, float distance = 4.5f) {
        GameObject* t = Tank();
        Vector3 p = t->transform()->position();
        // The tank is moved across toward x = 0, so it stays on the field: from x = 2 with
        // distance 4.5 it goes to -2.5, from x = -1 to 3.5. Its height is kept.
        p.x = x < 0.0f ? x + distance : x - distance;
        t->transform()->set_position(p);
    }
    // Steps until the boss has acted on its dash (wind-up over, the state machine off).
    bool UntilDashActs(HelmetBoss* b, double seconds = 20.0) {
        // The state alone is too early a signal, because the dash state is entered with the state
        // machine still running for the wind-up. canStateUpdate goes off when the attack sequence
        // takes over, so both are needed.
        return StepUntil([b] { return b->bossState == HelmetBossDashAttack::Instance() && !b->canStateUpdate; },
                         seconds);
    }
};

TEST_F(HelmetBossTest, SetUpTakesTheStagesSkillsChapterAndTexture) {
    struct Case {
        int stage, chapter;
        Pairs normal, rage;
    };
    // The chapter is the hundreds digit of the stage: 110 gives 1 and 310 gives 3. It sets both
    // the number of balls to keep and the texture. The empty lists for stage 310 are placeholders,
    // since skills are compared just for stage 110.
    for (const Case& c : {Case{110, 1, {{1001, 8.0f}, {1002, 10.0f}}, {{1003, 9.0f}, {1004, 11.0f}}},
                          Case{310, 3, {}, {}}}) {
        StartStage(c.stage);
        // The stage start may already have a boss, so it is cleared and one is created directly.
        // One frame is stepped before the fields are read, so that the component's set-up has run.
        BossMgr::Instance()->ClearBoss();
        GameObject* o = BossMgr::Instance()->CreateBoss("HelmetBoss", Vector3(0.0f, 14.0f, 0.0f), 500);
        ASSERT_NE(o, nullptr);
        App::Step(kBossDt);
        auto* b = o->GetComponent<HelmetBoss>();
        EXPECT_EQ(b->createBallCount, c.chapter) << "stage " << c.stage;
        if (c.stage == 110) {
            EXPECT_EQ(Ids(b->skillList[0]), c.normal);
            EXPECT_EQ(Ids(b->skillList[1]), c.rage);
            EXPECT_EQ(b->ballAmount, 5);
        }
        ASSERT_EQ(b->textures.size(), 5u);
        ASSERT_NE(b->material, nullptr);
        EXPECT_EQ(b->material->mainTexture(), b->textures[size_t(c.chapter - 1)]);
        EXPECT_EQ(b->bossPreviousState, HelmetBossMoveToCenter::Instance());
        EXPECT_FALSE(b->stunnedCirclingStars->activeSelf()) << "stars hidden";
        EXPECT_TRUE(b->battleControl) << "the director is found on GameControl";
    }
    HelmetBoss* b = BossMgr::Instance()->Boss()->GetComponent<HelmetBoss>();
    // Chapters 1 to 5 map to textures 0 to 4. The loop goes one past both ends: 0 and 6 must fall
    // back to the first texture rather than index outside the list.
    for (int c = 0; c <= 6; ++c) {
        b->SetChapterTexture(c);
        const size_t want = c >= 1 && c <= 5 ? size_t(c - 1) : 0;
        EXPECT_EQ(b->material->mainTexture(), b->textures[want]) << "chapter " << c;
        ASSERT_NE(b->textures[want], nullptr);
    }
}

TEST_F(HelmetBossTest, EntryDivesRisesAndSettlesInIdle) {
    HelmetBoss* b = BossStage(500);
    ASSERT_NE(b, nullptr);
    // Starts above any height of the entry, so the first sample replaces it. The minimum is taken
    // while stepping because the dive's low point at 3 lies between the start and the end and
    // cannot be seen afterwards.
    float lowest = 100.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            lowest = std::min(lowest, b->transform()->position().y);
            // The state machine has to stay off until the boss is idle. If it ran during the
            // entry, its updates would compete with the scripted movement for the boss's position.
            EXPECT_TRUE(b->bossState == HelmetBossIdle::Instance() || !b->canStateUpdate);
            return b->bossState == HelmetBossIdle::Instance();
        },
        4.0));
    EXPECT_NEAR(lowest, 3.0f, 0.05f);
    EXPECT_NEAR(b->transform()->position().y, 9.0f, 0.2f);
    EXPECT_TRUE(b->canStateUpdate);
    EXPECT_EQ(b->bossPreviousState, HelmetBossMoveToCenter::Instance());
    EXPECT_EQ(HelmetBoss::LiveBallCount(), 1) << "chapter 1: topped up to one ball";
}

TEST_F(HelmetBossTest, SlowFactorFollowsTheFingerAndTheTanksDeath) {
    HelmetBoss* b = BossStage(500);
    struct Case {
        bool lifted;
        BattleModel::GAME_STATE state;
        float factor;
    };
    // The lifted finger is tested before the tank's death. With both true the factor is 0.2, not
    // the 0.1 of death alone.
    for (const Case& c : {Case{false, GAME_STATE::PLAYING, 1.0f}, Case{true, GAME_STATE::PLAYING, 0.2f},
                          Case{false, GAME_STATE::DEAD, 0.1f}, Case{true, GAME_STATE::DEAD, 0.2f}}) {
        model->MouseUping = c.lifted;
        BattleControl::SetGameState(c.state);
        EXPECT_EQ(b->SlowFactor(), c.factor);
    }
}

TEST_F(HelmetBossTest, DodgesOncePerTenthLostTowardTheMiddle) {
    // This skill pair returns in many of the tests. 1001 keeps ballAmount at 5, so the boss does
    // not awaken for want of fire balls, while the 99 s cooldown keeps the attack itself from
    // starting during the test.
    HelmetBoss* b = Entered({{1001, 99000}});
    ASSERT_NE(b, nullptr);
    struct Case {
        float share, x;
        bool dodges;
        int countAfter;
    };
    // The rows build on one another, so their order matters. dodgeCount holds the tenths still
    // left: 0.95 keeps it at 9, 0.89 crosses one tenth and gives 8, and 0.81 crosses none. 0.62
    // skips past both 0.8 and 0.7, yet gives a single dodge and sets the count straight to 6.
    const Case cases[] = {{0.95f, 2.0f, false, 9}, {0.89f, 2.0f, true, 8}, {0.81f, -2.0f, false, 8},
                          {0.62f, -2.0f, true, 6}};
    for (const Case& c : cases) {
        Share(b, c.share);
        b->transform()->set_position(Vector3(c.x, 9.0f, 0.0f));
        // Clears the push of the row before and any wander speed, so the value read afterwards
        // comes from this Dodge call alone. The push of 10 points away from the boss's side: -10
        // at x = 2, 10 at x = -2.
        b->velocity = Vector3(0.0f);
        b->Dodge();
        EXPECT_EQ(b->dodgeCount, c.countAfter) << c.share;
        const float want = c.dodges ? (c.x < 0.0f ? 10.0f : -10.0f) : 0.0f;
        EXPECT_EQ(b->velocity.x, want) << c.share;
    }
    // A share of 0.2 is far below the stored 6 tenths, so a dodge would be due here. The rage flag
    // alone holds it back.
    b->isRage = true;
    Share(b, 0.2f);
    b->velocity = Vector3(0.0f);
    b->Dodge();
    EXPECT_EQ(b->velocity.x, 0.0f) << "no dodging in the rage";
}

TEST_F(HelmetBossTest, PhaseTestsInIdle) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> skills;
        bool ballAlive;
        float share;
        BossState<HelmetBoss>* next;
    };
    // The last two rows show that awakening at full health needs two things at once: no fire balls
    // left to spend and no ball alive on the field. One live ball is enough to keep the boss idle.
    const Case cases[] = {
        {"full, fire balls left", {{1001, 99000}}, false, 1.0f, HelmetBossIdle::Instance()},
        {"45 %", {{1001, 99000}}, true, 0.45f, HelmetBossHideMyself::Instance()},
        {"no fire attack, empty field", {}, false, 1.0f, HelmetBossAwaken::Instance()},
        {"no fire attack, a ball alive", {}, true, 1.0f, HelmetBossIdle::Instance()},
    };
    for (const Case& c : cases) {
        HelmetBoss* b = Entered(c.skills);
        ASSERT_NE(b, nullptr) << c.what;
        // The field is emptied after the entry and then filled just as the row asks, since a
        // leftover ball would change the outcome. A single step follows, so the state read is the
        // first decision made from these conditions.
        BallMgr::Instance()->Clear();
        if (c.ballAlive) Ball(Vector3(3.0f, 10.0f, 0.0f), 1, 50);
        Share(b, c.share);
        App::Step(kBossDt);
        EXPECT_EQ(b->bossState, c.next) << c.what;
    }
}

// At 28 % both the retreat and the rage are due. The retreat has to run through its whole chain
// first, and the rage starts from the idle state that follows the stun. Safe matters because the
// stun calls in balls and the run may take 30 s.
TEST_F(HelmetBossTest, ARetreatComesFirstThenTheRageRightAfterTheStun) {
    Safe();
    HelmetBoss* b = Entered({{1001, 99000}});
    ASSERT_NE(b, nullptr);
    b->transform()->set_position(Vector3(-1.0f, 9.0f, 0.0f));
    auto* rageSphere = b->GetComponent<engine::SphereCollider>();
    ASSERT_NE(rageSphere, nullptr);
    EXPECT_FALSE(rageSphere->enabled()) << "off until the rage";
    Share(b, 0.28f);
    std::vector<BossState<HelmetBoss>*> seen{b->bossState};
    std::vector<float> contactX;
    // A contact is seen as a drop in the counter between two steps. The last value is stored again
    // after every step, so when the counter is refilled for the charge, the rise is followed and
    // not taken for a contact.
    int walls = b->impactWallCount;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (b->bossState != seen.back()) seen.push_back(b->bossState);
            if (b->impactWallCount < walls) contactX.push_back(b->transform()->position().x);
            walls = b->impactWallCount;
            return b->bossState == HelmetBossRage::Instance();
        },
        30.0));
    const std::vector<BossState<HelmetBoss>*> want{
        HelmetBossIdle::Instance(),       HelmetBossHideMyself::Instance(), HelmetBossTremble::Instance(),
        HelmetBossRandomImpact::Instance(), HelmetBossDizziness::Instance(), HelmetBossIdle::Instance(),
        HelmetBossAwaken::Instance(),     HelmetBossRage::Instance()};
    EXPECT_EQ(seen, want);
    ASSERT_EQ(contactX.size(), 3u) << "three wall contacts in the charge";
    EXPECT_GT(contactX[0], 0.0f) << "the retreat went right: the first contact is there";
    EXPECT_LT(contactX[1], 0.0f);
    EXPECT_GT(contactX[2], 0.0f);
    EXPECT_FALSE(b->isHideMyself);
    EXPECT_TRUE(b->isRage);
    EXPECT_TRUE(rageSphere->enabled());
}

TEST_F(HelmetBossTest, TheStunShowsTheStarsAndCallsInThreeBalls) {
    Safe();
    HelmetBoss* b = Entered({{1001, 99000}});
    ASSERT_NE(b, nullptr);
    b->transform()->set_position(Vector3(2.0f, 9.0f, 0.0f));
    // The state is entered within this call, so stars and balls can be checked with no step
    // between. The boss is at (2, 9), which puts the balls at x = 0 and heights 8, 9 and 10: one
    // below the boss, level with it and one above.
    b->BossChangeState(HelmetBossDizziness::Instance());
    EXPECT_TRUE(b->stunnedCirclingStars->activeSelf());
    ASSERT_EQ(BallMgr::Instance()->balls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Vector3 p = BallMgr::Instance()->balls[size_t(i)]->transform()->position();
        EXPECT_FLOAT_EQ(p.x, 0.0f) << "2 toward the middle";
        EXPECT_FLOAT_EQ(p.y, 8.0f + float(i));
    }
    ASSERT_TRUE(StepUntil([&] { return b->bossState == HelmetBossIdle::Instance(); }, 2.2));
    EXPECT_FALSE(b->stunnedCirclingStars->activeSelf());
}

TEST_F(HelmetBossTest, BulletsHitUnlessTheShieldIsUp) {
    HelmetBoss* b = Entered({{1001, 99000}});
    ASSERT_NE(b, nullptr);
    // Fires one bullet from just below the boss and gives back a Ref, taken before the steps. The
    // bullet may be spent during those frames, and the caller still has to ask whether it is live.
    auto shoot = [&] {
        BulletBase* bullet = BulletMgr::CreateBullet("NormalBullet", 1.0f, 0.0f);
        const Vector3 p = b->transform()->position();
        bullet->transform()->set_position(Vector3(p.x, p.y - 0.5f, 0.0f));
        bullet->SetDesX(p.x);
        bullet->FirePower = 7;
        engine::Ref<GameObject> r(bullet->gameObject());
        for (int i = 0; i < 3; ++i) {
            // The boss is put back before each of the three steps. Its idle wander could otherwise
            // carry it out of the bullet's path and make a miss look like a working shield.
            b->transform()->set_position(p);
            App::Step(kBossDt);
        }
        return r;
    };
    const float full = b->Blood();
    b->MakeShield();
    ASSERT_TRUE(b->shield) << "the boss's shield";
    EXPECT_EQ(b->shield->GetComponent<ShieldView>()->shieldType, ShieldView::ShieldType::BOSS_SHIELD);
    auto passed = shoot();
    EXPECT_EQ(b->Blood(), full) << "bullets pass through the shielded boss";
    EXPECT_TRUE(BulletMgr::IsLive(passed.get()));
    b->DropShield();
    auto hit = shoot();
    // Two bullets were fired and exactly one hit of 7 is missing, so the first one did no damage
    // later either, after the shield had dropped.
    EXPECT_EQ(b->Blood(), full - 7.0f);
    EXPECT_FALSE(BulletMgr::IsLive(hit.get())) << "the bullet is spent";
}

TEST_F(HelmetBossTest, FrozenBuffStopsTheWanderButNotTheRage) {
    HelmetBoss* b = Entered({{1001, 99000}});
    ASSERT_NE(b, nullptr);
    BuffMgr::AddBuff("FrozenBuff");
    // The target lies away from the boss, so an unfrozen step would visibly move it. Idle and Rage
    // are called directly, with no frame stepped, so nothing else can change the position between
    // the two reads.
    b->targetPosition = Vector3(3.0f, 10.0f, 0.0f);
    const Vector3 p = b->transform()->position();
    b->Idle();
    EXPECT_EQ(b->transform()->position(), p);
    b->Rage();
    EXPECT_NE(b->transform()->position(), p);
    BuffMgr::RemoveAllBuff(true);
}

TEST_F(HelmetBossTest, TopUpsFillTheFieldBesideTheBoss) {
    HelmetBoss* b = Entered({{1001, 99000}});
    ASSERT_NE(b, nullptr);
    BallMgr::Instance()->Clear();
    b->createBallCount = 4;
    b->transform()->set_position(Vector3(1.0f, 9.0f, 0.0f));
    b->CreateBall(1);  // the retreat's: no effect
    ASSERT_EQ(BallMgr::Instance()->balls.size(), 4u);
    // Balls are placed in pairs, 2 to the left and 2 to the right of the boss, and each further
    // pair is 2 higher. From (1, 9) that gives x = -1 and 3, first at height 9, then at 11.
    const Vector3 want[] = {{-1.0f, 9.0f, 0.0f}, {3.0f, 9.0f, 0.0f}, {-1.0f, 11.0f, 0.0f}, {3.0f, 11.0f, 0.0f}};
    for (size_t i = 0; i < 4; ++i) {
        BaseBall* ball = BallMgr::Instance()->balls[i].get();
        EXPECT_EQ(ball->transform()->position(), want[i]) << i;
        EXPECT_FLOAT_EQ(ball->speedx, -0.03f) << i;
    }
    // This must be checked before CreateBall(2), which does make the effect. Afterwards the search
    // by name could not tell which call it came from.
    EXPECT_EQ(GameObject::Find("eff_bossCreateBall(Clone)"), nullptr);
    b->CreateBall(0);  // full field: nothing more
    EXPECT_EQ(BallMgr::Instance()->balls.size(), 4u);
    BallMgr::Instance()->Clear();
    b->CreateBall(2);  // the rage's: effect, then the rage
    EXPECT_EQ(BallMgr::Instance()->balls.size(), 4u);
    EXPECT_NE(GameObject::Find("eff_bossCreateBall(Clone)"), nullptr);
    EXPECT_EQ(b->bossState, HelmetBossRage::Instance());
}

TEST_F(HelmetBossTest, FireAttackSpendsABallAndDropsTwoBelowTheBoss) {
    HelmetBoss* b = Entered({{1001, 100}}, 3);
    ASSERT_NE(b, nullptr);
    BallMgr::Instance()->Clear();
    // Overrides the 5 that SetSkills gave for 1001, so one attack uses up the supply and the end
    // value of 0 shows that an attack costs one, although it drops two balls.
    b->ballAmount = 1;
    ASSERT_TRUE(StepUntil([&] { return b->bossState == HelmetBossFireAttack::Instance(); }, 2.0));
    std::vector<double> spawnTimes;
    std::vector<float> below;
    size_t seen = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            auto& list = BallMgr::Instance()->balls;
            // Handles just the balls added since the last step, so their height is read in the
            // frame they appear, before they have moved far. This relies on the list growing at
            // its end; a removal would shift the places and hide a new ball.
            for (; seen < list.size(); ++seen) {
                spawnTimes.push_back(engine::Time::timeAsDouble());
                below.push_back(b->transform()->position().y - list[seen]->transform()->position().y);
            }
            return b->bossState == HelmetBossIdle::Instance();
        },
        6.0));
    EXPECT_EQ(b->ballAmount, 0);
    ASSERT_EQ(spawnTimes.size(), 2u);
    EXPECT_NEAR(spawnTimes[1] - spawnTimes[0], 0.7, 0.02);
    for (float d : below) EXPECT_NEAR(d, 2.0f, 0.01f);
    EXPECT_TRUE(b->canStateUpdate);
}

TEST_F(HelmetBossTest, IceWallAndFireBallAttacksLeaveTheirHazardsAndReturn) {
    struct Case {
        int skill;
        BossState<HelmetBoss>* state;
        double seconds;  // from the attack's start to the return: wind-up and acting
    };
    // Both skills sit at index 0 and so are normal attacks with a 0.1 s cooldown. The 1001 entry
    // keeps the fire supply up, so the boss stays idle between attacks rather than awakening on
    // the empty field.
    for (const Case& c : {Case{1003, HelmetBossIceWall::Instance(), 2.0}, Case{1004, HelmetBossBlastFireBall::Instance(), 3.0}}) {
        HelmetBoss* b = Entered({{c.skill, 100}, {1001, 99000}});
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(StepUntil([&] { return b->bossState == c.state; }, 4.0)) << c.skill;
        const double t0 = engine::Time::timeAsDouble();
        // Each hazard as it appears: where the boss was, and where it is 0.5 s later.
        struct Made {
            engine::Ref<GameObject> o;
            Vector3 boss, at;  // the boss's position; the hazard's 0.5 s on
            double t;
        };
        std::vector<Made> made;
        auto scan = [&] {
            const double now = engine::Time::timeAsDouble();
            for (GameObject* o : GameObject::FindGameObjectsWithTag("bossSkill")) {
                if (!o->GetComponent<BaseBossSkill>()) continue;
                bool known = false;
                for (auto& m : made) known |= m.o.get() == o;
                // The boss stands still while it acts: where it is now is where the hazard started.
                if (!known) made.push_back({engine::Ref<GameObject>(o), b->transform()->position(), Vector3(0.0f), now});
            }
            // The stored position follows the hazard until it is 0.5 s old and then stays as it
            // was, which makes hazards born at different times comparable. The small margin
            // absorbs rounding in the clock, and the null test covers a hazard that is already
            // gone.
            for (auto& m : made)
                if (GameObject* o = m.o.get(); o && now - m.t <= 0.5 + 1e-6) m.at = o->transform()->position();
        };
        ASSERT_TRUE(StepUntil([&] { scan(); return b->bossState == HelmetBossIdle::Instance(); }, 5.0)) << c.skill;
        EXPECT_NEAR(engine::Time::timeAsDouble() - t0, c.seconds, 0.05) << c.skill;
        EXPECT_TRUE(b->canStateUpdate);
        App::StepSeconds(0.6, kBossDt);
        // A last look after the boss is idle again, so a hazard that appeared late would still
        // raise the count.
        scan();
        if (c.skill == 1003) {
            ASSERT_EQ(made.size(), 1u);
            EXPECT_TRUE(made[0].o->GetComponent<BossSkillIceWall>());
            EXPECT_LT(engine::Vec3::Distance(made[0].o->transform()->position(), made[0].boss - Vector3(0.0f, 2.5f, 0.0f)),
                      0.05f)
                << "under the boss";
        } else {
            ASSERT_EQ(made.size(), 4u);
            // Offsets after 0.5 s, in order of launch: right, up-left, up-right, left. The 3
            // covered sideways means 6 units per second; the slanted ones cover 2.5, which is 5
            // per second.
            const Vector3 sent[] = {{3.0f, 0.0f, 0.0f}, {-1.5f, 2.0f, 0.0f}, {1.5f, 2.0f, 0.0f}, {-3.0f, 0.0f, 0.0f}};
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_TRUE(made[i].o->GetComponent<BossSkillBlastFireBall>());
                EXPECT_LT(engine::Vec3::Distance(made[i].at - made[i].boss, sent[i]), 0.01f) << i;
                if (i) EXPECT_NEAR(made[i].t - made[i - 1].t, 0.5, 0.02) << i;
            }
        }
        // The scan finds hazards by tag across the whole scene, so leftovers of the ice wall would
        // be counted among the fire balls of the next case. The chapter is cleared and one frame
        // stepped between them.
        EventMgr::DispachEvent(EventName::CLEAR_CHAPTER);
        App::Step(kBossDt);
    }
}

// The end points must be exactly the ones given, while those between are drawn anew on each call.
// That is why two calls with the same ends are expected to differ.
TEST_F(HelmetBossTest, LightningLineHasThirtyThreePointsAndNoneAtTimeScaleZero) {
    HelmetBoss* b = BossStage(500);
    const Vector3 a(0.0f, 9.0f, 0.0f), z(3.0f, 4.0f, 0.0f);
    b->CreateLin(a, z);
    ASSERT_EQ(b->linePosList.size(), 33u);
    EXPECT_EQ(b->linePosList.front(), a);
    EXPECT_EQ(b->linePosList.back(), z);
    EXPECT_EQ(b->lineRender->positionCount(), 33);
    const auto before = b->linePosList;
    b->CreateLin(a, z);
    EXPECT_NE(b->linePosList, before) << "a new jagged line each time";
    engine::Time::set_timeScale(0.0f);
    const auto frozen = b->linePosList;
    // The ends are swapped on purpose: had the line been rebuilt, it would start at z. The time
    // scale is global, so it is set back to 1 before the check.
    b->CreateLin(z, a);
    engine::Time::set_timeScale(1.0f);
    EXPECT_EQ(b->linePosList, frozen);
}

TEST_F(HelmetBossTest, FirstDashStopsTheBattleForTheHintOnce) {
    HelmetBoss* b = Entered({{1002, 100}, {1001, 99000}});
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(model->playerModel->isFirstMeetBoss);
    ASSERT_TRUE(UntilDashActs(b));
    EXPECT_EQ(model->gameState, GAME_STATE::PAUSE);
    EXPECT_FALSE(model->playerModel->isFirstMeetBoss);
    GameObject* hint = GameObject::Find("UILayer/FirestMeetBossSkillPanel");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->activeInHierarchy());
    ASSERT_EQ(b->Markers().size(), 1u);
    GameObject* marker = b->Markers()[0].get();
    EXPECT_LT(marker->transform()->position().y, 100.0f) << "on the ground at the tank";
    const float y0 = b->transform()->position().y;
    // The marker has already fixed where the dash will land, so moving the tank 4.5 aside now
    // makes the boss miss. The later checks count on this: one landing and no LOSE.
    TankAwayFrom(marker->transform()->position().x);
    engine::Material* tint = marker->GetComponentInChildren<engine::MeshRenderer>()->material();
    const engine::Color white(1.0f, 1.0f, 1.0f, 52.0f / 255.0f), red(1.0f, 0.0f, 0.0f, 52.0f / 255.0f);
    // The waits add up from the start of the dash: 0.55 s white, 1.05 s red, 3.10 s still stopped,
    // 3.25 s playing again. The time stop thus ends between the last two, while the marker's
    // blinking goes on during it.
    App::StepSeconds(0.55, kBossDt);
    EXPECT_EQ(tint->GetColor("_TintColor"), white) << "the blink starts 0.5 s in";
    App::StepSeconds(0.5, kBossDt);
    EXPECT_EQ(tint->GetColor("_TintColor"), red);

    App::StepSeconds(2.05, kBossDt);
    EXPECT_EQ(model->gameState, GAME_STATE::PAUSE);
    EXPECT_NEAR(b->transform()->position().y, y0, 0.01f) << "the boss waits out the time stop";
    App::StepSeconds(0.15, kBossDt);
    EXPECT_EQ(model->gameState, GAME_STATE::PLAYING);
    EXPECT_FALSE(hint->activeInHierarchy()) << "the hint hides itself";
    EXPECT_EQ(tint->GetColor("_TintColor"), red) << "three blinks, ending red";
    ASSERT_TRUE(StepUntil([&] { return b->bossState == HelmetBossIdle::Instance(); }, 5.0));
    EXPECT_EQ(Count(EventName::BALL_HIT_GROUND), 1);
    EXPECT_EQ(Count(EventName::LOSE), 0);
    // An unused marker is not destroyed but parked far above the field, at a height of 10000 or
    // more. Its height therefore tells whether it is in use.
    ASSERT_TRUE(StepUntil([&] { return marker->transform()->position().y >= 10000.0f; }, 2.0)) << "back in the pool";

    // The second dash: no stop, no hint; the pooled marker is used again.
    int pauses = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Looks at the state on each step up to the second dash, so even a stop of one frame
            // would be counted, not just one that is still on at the end.
            pauses += model->gameState == GAME_STATE::PAUSE;
            return b->bossState == HelmetBossDashAttack::Instance() && !b->canStateUpdate;
        },
        5.0));
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(model->gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(b->Markers().size(), 1u);
    EXPECT_FALSE(hint->activeInHierarchy());
}

TEST_F(HelmetBossTest, TankDeadMidDashFreezesTheDashThenItEndsAndTheBossWaits) {
    // Without the first meeting there is no time stop, so the dash begins its rise at once and the
    // 0.6 s below really lands in it.
    model->playerModel->isFirstMeetBoss = false;
    HelmetBoss* b = Entered({{1002, 100}, {1001, 99000}});
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(UntilDashActs(b));
    App::StepSeconds(0.6, kBossDt);  // into the rise
    EventMgr::DispachEvent(EventName::LOSE);
    ASSERT_EQ(model->gameState, GAME_STATE::DEAD);
    const float y = b->transform()->position().y;
    // The freeze is checked from both sides: at 0.75 s the boss has not moved, at 0.95 s it has.
    // The dash then plays to its end at height 11.5 although the tank is dead.
    App::StepSeconds(0.75, kBossDt);
    EXPECT_EQ(b->transform()->position().y, y) << "frozen for 0.8 s";
    App::StepSeconds(0.2, kBossDt);
    EXPECT_NE(b->transform()->position().y, y);
    ASSERT_TRUE(StepUntil([&] { return !b->attackSequence.IsActive(); }, 4.0));
    EXPECT_NEAR(b->transform()->position().y, 11.5f, 0.01f);
    EXPECT_EQ(b->bossState, HelmetBossIdle::Instance());
    // The cooldown clock of 1001 serves as a probe for the boss's update. With 99 s to go it does
    // not come due in this test, so it stands still when the boss is not stepped and grows as soon
    // as it is.
    const float t = b->skillList[0][1].time;
    const Vector3 p = b->transform()->position();
    App::StepSeconds(1.0, kBossDt);
    EXPECT_EQ(b->skillList[0][1].time, t) << "no step until the revive";
    EXPECT_EQ(b->transform()->position(), p);
    BattleControl::SetGameState(GAME_STATE::PLAYING);  // the settlement's revive
    EventMgr::DispachEvent(EventName::PLAYER_RESURGENCE);
    App::Step(kBossDt);
    EXPECT_GT(b->skillList[0][1].time, t);
}

TEST_F(HelmetBossTest, BossGoneMidDashLeavesNoMarkerAndNoPauseBehind) {
    HelmetBoss* b = Entered({{1002, 100}, {1001, 99000}});
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(UntilDashActs(b));
    ASSERT_EQ(model->gameState, GAME_STATE::PAUSE);
    engine::Ref<GameObject> marker = b->Markers()[0];
    // The boss is removed in the middle of its own time stop. The stop must still end, so it
    // cannot depend on the boss being there; 7 s is well past the roughly 3.2 s it lasts.
    BossMgr::Instance()->ClearBoss();
    App::StepSeconds(7.0, kBossDt);  // past the marker's return and the animator's delayed call
    EXPECT_FALSE(marker) << "the markers go with their boss";
    EXPECT_EQ(model->gameState, GAME_STATE::PLAYING) << "the time stop ended on the director";
}

TEST_F(HelmetBossTest, AStageStartCancelsTheTimeStop) {
    HelmetBoss* b = Entered({{1002, 100}, {1001, 99000}});
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(UntilDashActs(b));
    ASSERT_EQ(model->gameState, GAME_STATE::PAUSE);
    StartStage(110);
    BattleControl::SetGameState(GAME_STATE::PAUSE);  // the player's own pause
    // Longer than the roughly 3.2 s of a time stop. Had the one from the dash survived the stage
    // start, it would have set the game to PLAYING by now and ended a pause it did not begin.
    App::StepSeconds(3.5, kBossDt);
    EXPECT_EQ(model->gameState, GAME_STATE::PAUSE) << "the old time stop does not end the player's pause";
}

TEST_F(HelmetBossTest, DeathClearsTheFieldThenTheBossGoesAndTheStageIsWon) {
    HelmetBoss* b = Entered({{1001, 99000}});
    ASSERT_NE(b, nullptr);
    BallMgr::Instance()->Clear();
    Ball(Vector3(-2.0f, 8.0f, 0.0f), 4, 80);
    trace.clear();
    engine::Ref<HelmetBoss> ref(b);
    // Damage equal to all the hit points kills at once, and the first clearing pass runs inside
    // this call. The trace was emptied just before, so the counts below begin with the death.
    b->OnDamage(b->transform()->position(), b->Blood());
    EXPECT_EQ(Count(EventName::BOSS_DEAD), 1);
    EXPECT_EQ(Count(EventName::GAME_PAUSE), 1);
    EXPECT_EQ(HelmetBoss::LiveBallCount(), 2) << "the first pass splits the ball; its halves wait for the next";
    App::StepSeconds(0.3 + kBossDt, kBossDt);
    EXPECT_EQ(HelmetBoss::LiveBallCount(), 0) << "a level-4 ball takes four passes 0.1 s apart";
    // A ball splits in two until level 1, so the four passes destroy 1, 2, 4 and 8 balls, 15 in
    // all. The first pass is at time 0 and the fourth at 0.3 s, hence the wait of 0.3 s plus one
    // frame.
    EXPECT_EQ(Count(EventName::BALL_DEAD), 15);
    EXPECT_TRUE(ref) << "the boss is still there";
    EXPECT_EQ(Count(EventName::WIN), 0);
    size_t coins = 0;
    for (int i = 0; i < 105; ++i) {
        App::Step(kBossDt);
        // Keeps the highest number seen, since coins may leave the list while others are still
        // arriving. The manager is looked up on each step and may be absent.
        if (GoldMgr* gold = GoldMgr::Instance()) coins = std::max(coins, gold->golds.size());
    }
    EXPECT_GE(coins, 40u) << "two coins every 0.1 s for 2 s";
    EXPECT_FALSE(ref);
    EXPECT_EQ(BossMgr::Instance()->Boss(), nullptr);
    EXPECT_EQ(Count(EventName::WIN), 1);
    EXPECT_EQ(model->gameState, GAME_STATE::WIN);
    // The boss was destroyed during the loop, so this raw pointer dangles. The Ref is what can
    // still be asked about it.
    b = nullptr;
    App::StepSeconds(1.0, kBossDt);
    EXPECT_EQ(Count(EventName::WIN), 1);
}

// The WIN event is raised about 2 s after the death whatever the game state is, but the state
// becomes WIN just from PLAYING. Until then the director holds the win as pending, and clearing
// the chapter drops it.
TEST_F(HelmetBossTest, AWinRaisedOutsidePlayWaitsForPlayOrIsDropped) {
    enum class Then { TimeStopEnds, Revive, ClearChapterThenRevive };
    for (Then then : {Then::TimeStopEnds, Then::Revive, Then::ClearChapterThenRevive}) {
        model->playerModel->isFirstMeetBoss = then == Then::TimeStopEnds;
        // The short dash cooldown is used just where the time stop is wanted. In the other two
        // cases 99 s keeps the dash away, so the tank's loss alone takes the game out of play.
        HelmetBoss* b = Entered({{1002, then == Then::TimeStopEnds ? 100 : 99000}, {1001, 99000}});
        ASSERT_NE(b, nullptr);
        if (then == Then::TimeStopEnds) {
            ASSERT_TRUE(UntilDashActs(b));
            ASSERT_EQ(model->gameState, GAME_STATE::PAUSE);
        }
        trace.clear();
        b->OnDamage(b->transform()->position(), b->Blood());
        if (then != Then::TimeStopEnds) EventMgr::DispachEvent(EventName::LOSE);  // lost in the death window
        // Long enough for the win to be raised, yet shorter than the roughly 3.2 s time stop, so
        // in the first case the game is still paused when the win arrives.
        App::StepSeconds(2.1, kBossDt);
        ASSERT_EQ(Count(EventName::WIN), 1);
        EXPECT_NE(model->gameState, GAME_STATE::WIN);
        auto* director = GameObject::Find("GameControl")->GetComponent<BattleControl>();
        EXPECT_TRUE(director->WinPending());
        if (then == Then::ClearChapterThenRevive) {
            EventMgr::DispachEvent(EventName::CLEAR_CHAPTER);
            EXPECT_FALSE(director->WinPending());
        }
        if (then != Then::TimeStopEnds) {
            BattleControl::SetGameState(GAME_STATE::PLAYING);  // the settlement's revive
            EventMgr::DispachEvent(EventName::PLAYER_RESURGENCE);
        }
        // Together with the 2.1 s before, this makes 3.3 s, just past the end of the time stop, so
        // the first case returns to play by itself and takes the pending win. After a cleared
        // chapter the same wait must leave the game in PLAYING.
        App::StepSeconds(1.2, kBossDt);
        EXPECT_EQ(model->gameState, then == Then::ClearChapterThenRevive ? GAME_STATE::PLAYING : GAME_STATE::WIN)
            << int(then);
    }
}

}  // namespace
