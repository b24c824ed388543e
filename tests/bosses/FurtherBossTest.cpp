// The beltway, dragon-claw, jack and giant-stone bosses on the real start scene, made by the
// boss manager on stage 110: their set-up from the lists, throws, bombs and chains, spawns,
// the stone's shrinking and burst, and what is left when the boss goes.
#include "BossFixture.h"

#include <algorithm>
#include <cmath>

#include "bosses/BeltwayBoss.h"
#include "bosses/BossSkillBombs.h"
#include "bosses/DragonClawBoss.h"
#include "bosses/FurtherBoss.h"
#include "bosses/GiantStoneBoss.h"
#include "bosses/JackBoss.h"
#include "engine/animation/Animation.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/ConfigMgr.h"

using namespace vt_test;
using engine::App;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// Checks the bosses in two layers. The first tests feed plain numbers to static functions for
// quotas, throws, rings, sizes and the track, without the scene fixture. The others boot the
// scene, let Make create a boss on a cleared stage, wait with EnterTo until its entry has
// finished, then overwrite its timers and counts so that one behaviour runs alone. A held finger
// means full speed and a lifted one makes the timers five times slower, so Make leaves it held.
// The beltway's bombs come from static pools, and their return is judged by where they are parked.
TEST(FurtherBossKit, BallQuotaRow) {
    std::vector<BossConfig> rows25(25);
    // Each row has its own count, so the quota returned tells which row was picked: 121 means
    // index 21.
    for (int i = 0; i < 25; ++i) rows25[size_t(i)].ballCount = 100 + i;
    BossConfig own;
    own.ballCount = 5;
    const std::vector<BossConfig>& real = ConfigMgr::Instance()->Get<BossConfig>();
    struct Case {
        int stage;
        const std::vector<BossConfig>* rows;
        const BossConfig* own;
        int quota;
    };
    const std::vector<BossConfig> none;
    // The expected values fit row stage / 5 - 1: stage 110 gives index 21 and stage 5 gives index
    // 0. When no row fits, as for stage 4 or a list that yields none, the boss's own row decides,
    // and without that the quota is 0.
    for (const Case& c : {Case{110, &rows25, &own, 121}, Case{110, &rows25, nullptr, 121},
                          Case{110, &real, &own, 5}, Case{110, &none, nullptr, 0}, Case{4, &rows25, &own, 5},
                          Case{5, &rows25, nullptr, 100}})
        EXPECT_EQ(further_boss::BallQuota(c.stage, *c.rows, c.own), c.quota) << "stage " << c.stage;
}

TEST(FurtherBossKit, LaunchVelocityReachesTheAimUnderGravity) {
    struct Case {
        Vector3 from, to;
        float t;
    };
    for (const Case& c : {Case{{-3.5f, 7.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 2.0f},
                          Case{{2.0f, 9.0f, 0.0f}, {-4.0f, 1.0f, 0.5f}, 2.0f}, Case{{0, 0, 0}, {1, 3, 0}, 0.5f}}) {
        const Vector3 v = BossSkillBomb::LaunchVelocity(c.from, c.to, c.t);
        // Plays the throw forward under gravity and expects to arrive at the aim. In the first
        // case gravity takes 0.5 * 9.81 * 4 = 19.62 in 2 s, so the upward speed must be (19.62 -
        // 7) / 2 = 6.31.
        const Vector3 at = c.from + v * c.t + Vector3(0.0f, -0.5f * 9.81f * c.t * c.t, 0.0f);
        EXPECT_NEAR(at.x, c.to.x, 1e-4f);
        EXPECT_NEAR(at.y, c.to.y, 1e-4f);
        EXPECT_NEAR(at.z, c.to.z, 1e-4f);
    }
    // A flight time of 0 would mean dividing by zero; the expected answer is no velocity at all.
    EXPECT_EQ(BossSkillBomb::LaunchVelocity({0, 0, 0}, {1, 1, 0}, 0.0f), Vector3(0.0f)) << "no flight time";
}

TEST(FurtherBossKit, WarningRingShare) {
    struct Case {
        float left, max, share;
    };
    // The share is (max - left) / (max - 1), held at 1 for the last second: 2.5 left of 4 gives
    // 1.5 / 3 = 0.5. Fuses of one second or less count as full from the start.
    for (const Case& c : {Case{4.0f, 4.0f, 0.0f}, Case{2.5f, 4.0f, 0.5f}, Case{1.0f, 4.0f, 1.0f},
                          Case{0.2f, 4.0f, 1.0f}, Case{1.0f, 1.0f, 1.0f}, Case{0.5f, 1.0f, 1.0f},
                          Case{0.3f, 0.5f, 1.0f}}) {
        const float s = BossSkillTimebomb::RingShare(c.left, c.max);
        // With 1 s left of 1 s the plain formula would be 0 / 0, so not-a-number is looked for by
        // name.
        EXPECT_FALSE(std::isnan(s)) << c.left << " of " << c.max;
        EXPECT_NEAR(s, c.share, 1e-5f) << c.left << " of " << c.max;
    }
}

TEST(FurtherBossKit, StoneSizeIsItsTenthClampedToOneToTen) {
    struct Case {
        float blood;
        int size;
    };
    // The size is the number of whole tenths left plus one, kept between 1 and 10. Of 200, a tenth
    // is 20: 150 holds seven, giving 8, and 59 holds two, giving 3. Full blood would give 11 and
    // is cut to 10, while blood below 0 stays at 1.
    for (const Case& c : {Case{200, 10}, Case{199, 10}, Case{150, 8}, Case{141, 8}, Case{59, 3}, Case{1, 1},
                          Case{0, 1}, Case{-30, 1}, Case{-500, 1}, Case{400, 10}})
        EXPECT_EQ(GiantStoneBoss::SizeFor(c.blood, 200.0f), c.size) << c.blood;
}

TEST(FurtherBossKit, TrackIsAnEasedCurveBetweenTheWalls) {
    // Ease takes a time from 0 to 2 and returns a share from 0 to 1, cubic at both ends: half of
    // 0.5 cubed is 0.0625, and 1.5 mirrors it at 0.9375.
    EXPECT_FLOAT_EQ(BeltwayBoss::Ease(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(BeltwayBoss::Ease(1.0f), 0.5f);
    EXPECT_FLOAT_EQ(BeltwayBoss::Ease(2.0f), 1.0f);
    EXPECT_FLOAT_EQ(BeltwayBoss::Ease(0.5f), 0.0625f);
    EXPECT_FLOAT_EQ(BeltwayBoss::Ease(1.5f), 0.9375f);
    // The two inner points sit higher than the ends, so the track arches. The curve touches its
    // end points but passes below the inner ones.
    const Vector3 p0(-3.5f, 7, 0), p1(-1.75f, 9, 0), p2(1.75f, 9, 0), p3(3.5f, 7, 0);
    EXPECT_EQ(BeltwayBoss::Bezier(p0, p1, p2, p3, 0.0f), p0);
    EXPECT_EQ(BeltwayBoss::Bezier(p0, p1, p2, p3, 1.0f), p3);
    const Vector3 mid = BeltwayBoss::Bezier(p0, p1, p2, p3, 0.5f);
    EXPECT_NEAR(mid.x, 0.0f, 1e-5f);
    EXPECT_NEAR(mid.y, 8.5f, 1e-5f);  // (7 + 3*9 + 3*9 + 7) / 8
}

// Unlike the hazard fixture, SetUp only boots the scene; the stage is started by Make, so that
// each call begins with a fresh field.
class FurtherBossTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        Boot();
    }
    // Stage 110 with its waves stopped and an empty field, and the named boss made at the top.
    template <class T>
    T* Make(const char* name, int blood = 200) {
        // The stage is started before the rest, since the stops, the clearing and the buff all act
        // on the running stage.
        StartStage(110);
        StageMgr* stage = StageMgr::Instance();
        stage->StopAllCoroutines();
        stage->waveState = WaveState::NULL_;
        stage->waveCount = 1;
        BallMgr::Instance()->Clear();
        BuffMgr::AddBuff("ShieldBuff");  // the balls around must not end the battle
        // The boss comes in above the field and still has its entry to run, so a test that needs
        // the resting state calls EnterTo next.
        GameObject* o = BossMgr::Instance()->CreateBoss(name, Vector3(0.0f, 14.0f, 0.0f), blood);
        if (!o) return nullptr;
        App::Step(kBossDt);
        Finger(true);
        // Cleared last, so that neither the stage's start nor the boss's creation shows up in the
        // counts.
        trace.clear();
        killShares.clear();
        return o->GetComponent<T>();
    }
    // Being in state S is not enough: canStateUpdate must be set too, which is when the state's
    // timers may run. After 3 s it gives up and returns false. Callers put the call in extra
    // parentheses because the comma between the template arguments would split the macro's
    // argument.
    template <class T, class S>
    bool EnterTo(T* b) {
        return StepUntil([b] { return b->bossState == S::Instance() && b->canStateUpdate; }, 3.0);
    }
    static int Live() { return further_boss::LiveBalls(); }
    // A finger held on the field (full speed) or lifted (slow motion); the tank's body stays.
    void Finger(bool held) {
        engine::ScriptedInput::Play(held ? engine::InputScript().Press(Screen(0.0f, 1.0f))
                                         : engine::InputScript().Release());
        // The scripted input takes effect in a frame, so one is run before the state is checked.
        App::Step(kBossDt);
        // MouseUping is the opposite of held. A failed ASSERT here leaves this helper only; the
        // calling test goes on.
        ASSERT_EQ(model->MouseUping, !held);
    }
    // A parked ball far out of the way, just to fill the quota.
    void Fill(int n) {
        // Balls stand 0.3 apart from x -4 at height 3: three of them lie at -4, -3.7 and -3.4.
        for (int i = 0; i < n; ++i) Ball(Vector3(-4.0f + float(i) * 0.3f, 3.0f, 0.0f), 1, 1000);
    }
    // Drop tests every 2 s (10 s with the finger lifted); the one that finds the bottom at or
    // below the ground bursts the stone, judged before that drop's move.
    void SinksAndBurstsOnce(bool lifted) {
        auto* s = Make<GiantStoneBoss>("GiantStoneBoss", 200);
        ASSERT_TRUE(s && (EnterTo<GiantStoneBoss, GiantStoneIdle>(s)));
        // The Ref is what can be asked after the burst, when the manager has destroyed the stone
        // and the raw pointer must not be used.
        Ref<GiantStoneBoss> keep(s);
        Finger(!lifted);
        // Bottom 0.5 above the ground: this drop test moves it, the next one bursts.
        s->transform()->set_position(Vector3(0.0f, 5.5f, 0.0f));
        // Restarting the timer together with t0 makes the drops fall on whole multiples of the
        // interval.
        s->_dropTime = 0.0f;
        const double t0 = engine::Time::timeAsDouble();
        // The drop has begun once y is a little under 5.5; the limit of 12 s covers the 10 s
        // interval of a lifted finger.
        ASSERT_TRUE(StepUntil([s] { return s->transform()->position().y < 5.45f; }, 12.0));
        const double every = lifted ? 10.0 : 2.0;
        EXPECT_NEAR(engine::Time::timeAsDouble() - t0, every, 0.1) << "lifted " << lifted;
        ASSERT_TRUE(StepUntil([s] { return s->_burst; }, 12.0));
        EXPECT_NEAR(engine::Time::timeAsDouble() - t0, 2.0 * every, 0.1);
        // The first drop moved the stone one unit, from 5.5 to 4.5. With a radius of 5 its bottom
        // is then 0.5 below the ground, so the next test bursts it where it stands.
        EXPECT_NEAR(s->transform()->position().y, 4.5f, 0.05f) << "judged before that drop's move";
        EXPECT_EQ(Count(EventName::LOSE), 0) << "the loss comes 2 s later";
        // Long enough for another drop test even at the slow 10 s pace, so a stone that burst
        // twice would show a second loss.
        App::StepSeconds(14.0, kBossDt);
        EXPECT_EQ(Count(EventName::LOSE), 1) << "one burst";
        EXPECT_FALSE(keep.get()) << "the manager cleared it";
        EXPECT_EQ(BossMgr::Instance()->Boss(), nullptr);
    }
    // New balls are added at the end of the list, so everything from the remembered size onwards
    // is new. This holds as long as no ball is removed in between, since that would shift the
    // indexes.
    std::vector<BaseBall*> BallsAfter(size_t first) {
        std::vector<BaseBall*> out;
        for (size_t i = first; i < BallMgr::Instance()->balls.size(); ++i) out.push_back(BallMgr::Instance()->balls[i].get());
        return out;
    }
};

// ---------------------------------------------------------------------------------------
// Beltway

class BeltwayTest : public FurtherBossTest {
protected:
    // Returns null both when the boss could not be made and when it did not reach idle, so one
    // check in the test is enough.
    BeltwayBoss* Entered() {
        BeltwayBoss* b = Make<BeltwayBoss>("BeltwayBoss", 500);
        if (!b || !(EnterTo<BeltwayBoss, BeltwayBossIdle>(b))) return nullptr;
        return b;
    }
    // A bomb from the boss's pool placed at `at`, live and on the boss's list, not moving.
    template <class B>
    B* Place(BeltwayBoss* boss, const Vector3& at) {
        const bool time = std::is_same_v<B, BossSkillTimebomb>;
        // The pools are static members shared by beltway bosses, and they have to exist before
        // this call, so a boss must have been made first.
        GameObject* o = (time ? BeltwayBoss::TimebombPool : BeltwayBoss::TriggerBombPool)->Pop();
        B* bomb = o->GetComponent<B>();
        o->transform()->set_position(at);
        (time ? boss->Timebombs : boss->TriggerBombs).emplace_back(o);
        bomb->startPoint = o->transform();
        bomb->endPoint = at;
        bomb->beltwayBoss = boss;
        bomb->isDead = false;
        // The fuse length is set before Init and made 100 s long, so the bomb blows when the test
        // says so and not by itself. The choice is made at compile time, as only the time bomb's
        // branch sets a fuse.
        if constexpr (std::is_same_v<B, BossSkillTimebomb>) {
            bomb->set_CountDownMax(100.0f);
            bomb->Init();
        } else {
            bomb->Init();
        }
        // Set after Init, so that no throwing speed worked out there remains and the bomb stays
        // where it was placed.
        bomb->_speed = Vector3(0.0f);
        bomb->time = 2.0f;
        return bomb;
    }
    // Bombs given back to their pool are put far outside the field, so a large x tells a returned
    // bomb from a live one.
    static bool Parked(const engine::Component* c) { return c->transform()->position().x > 9000.0f; }
};

TEST_F(BeltwayTest, SetUpFromTheStagesRowAndEntryToTheLeftEndOfTheTrack) {
    BeltwayBoss* b = Make<BeltwayBoss>("BeltwayBoss", 500);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->_isTimebomb) << "row 110: time bombs on";
    EXPECT_FALSE(b->IsTriggerBomb()) << "row 110: trigger bombs off";
    EXPECT_NEAR(b->_timebombTime, 2.0f, 0.05f) << "the row's start, counted from the first frame";
    // The cooldown is drawn from the row's range, so only its limits can be checked.
    EXPECT_GE(b->_timebombCD, 4.0f);
    EXPECT_LE(b->_timebombCD, 6.0f);
    EXPECT_EQ(b->_countDownMin, 2.0f);
    EXPECT_EQ(b->_countDownMax, 3.0f);
    ASSERT_TRUE((EnterTo<BeltwayBoss, BeltwayBossIdle>(b)));
    EXPECT_NEAR(b->transform()->position().x, BattleModel::SCREEN_LEFT + 1.5f, 0.05f);
    EXPECT_NEAR(b->transform()->position().y, 7.0f, 0.05f);
    ASSERT_NE(BeltwayBoss::TimebombPool, nullptr);
    ASSERT_NE(BeltwayBoss::ExplodePool, nullptr);
    ASSERT_NE(BeltwayBoss::TriggerBombPool, nullptr);

    // One crossing takes 2 s: tilted one way on the way out, back the other way past the
    // middle, then the far end and the way back.
    b->_isTimebomb = false;
    // Close to 0.85 s into a crossing of 2 s, still before the middle, the tilt is nearly complete
    // in the outward direction.
    App::StepSeconds(0.85, kBossDt);
    EXPECT_GT(b->_rotationLerpT, 0.9f);
    // This flag turns over at the far end. The limit of 1.3 s on top of the 0.85 s leaves a little
    // room beyond the 2 s crossing.
    ASSERT_TRUE(StepUntil([b] { return !b->_isPositionLerpZeroToOne; }, 1.3));
    EXPECT_NEAR(b->transform()->position().x, BattleModel::SCREEN_RIGHT - 1.5f, 0.05f);
    EXPECT_LT(b->_rotationLerpT, 0.5f);
    // One second is half a crossing: Ease(1) is 0.5, and the curve at 0.5 lies at x 0 and height
    // 8.5, as worked out in the track test.
    App::StepSeconds(1.0, kBossDt);
    EXPECT_NEAR(b->transform()->position().x, 0.0f, 0.2f) << "the middle of the way back, within a frame's travel";
    EXPECT_NEAR(b->transform()->position().y, 8.5f, 0.05f);
}

TEST_F(BeltwayTest, ThrowsEveryCooldownSlowedByTheLiftedFingerAimedAtTheTanksRoot) {
    BeltwayBoss* b = Entered();
    ASSERT_NE(b, nullptr);
    GameObject* body = Tank();
    ASSERT_NE(body, nullptr);
    // Body and root are pulled apart, at x 2 and x 0, so that the aim shows which of them was
    // used.
    body->transform()->set_position(Vector3(2.0f, body->transform()->position().y, 0.0f));
    const float rootX = PlayerMgr::Player()->transform()->position().x;
    ASSERT_EQ(rootX, 0.0f);
    for (bool lifted : {false, true}) {
        Finger(!lifted);
        b->_timebombCD = 2.5f;
        b->_timebombTime = 0.0f;
        b->_countDownMin = b->_countDownMax = 1000.0f;  // no blasts while the throws are timed
        std::vector<double> at;
        const size_t before = b->Timebombs.size();
        const double t0 = engine::Time::timeAsDouble();
        size_t seen = before;
        // Three throws with the finger lifted take 37.5 s, so the 45 s guard ends the loop only if
        // throws fail to come.
        while (at.size() < 3 && engine::Time::timeAsDouble() - t0 < 45.0) {
            App::Step(kBossDt);
            // A throw shows as growth of the list. That works because the long fuses keep any bomb
            // from leaving it meanwhile.
            if (b->Timebombs.size() > seen) {
                seen = b->Timebombs.size();
                at.push_back(engine::Time::timeAsDouble() - t0);
            }
        }
        ASSERT_EQ(at.size(), 3u) << "lifted " << lifted;
        // Five times slower with the finger lifted: 2.5 s becomes 12.5 s.
        const double every = lifted ? 12.5 : 2.5;
        EXPECT_NEAR(at[0], every, 0.05) << "lifted " << lifted;
        EXPECT_NEAR(at[1] - at[0], every, 0.05) << "lifted " << lifted;
        EXPECT_NEAR(at[2] - at[1], every, 0.05) << "lifted " << lifted;
        auto* bomb = b->Timebombs.back()->GetComponent<BossSkillTimebomb>();
        EXPECT_EQ(bomb->endPoint.x, 0.0f) << "the root, not the body at x 2";
        EXPECT_EQ(b->bossState, BeltwayBossIdle::Instance());
    }
}

TEST_F(BeltwayTest, FuseGrowsTheRingThenBlowsAndAZeroFrameNeverGivesNaN) {
    BeltwayBoss* b = Entered();
    ASSERT_NE(b, nullptr);
    b->_countDownMin = b->_countDownMax = 4.0f;
    // Puts the timer at its limit, so the throw comes in the next frame and its moment is known.
    b->_timebombTime = b->_timebombCD;
    ASSERT_TRUE(StepUntil([b] { return !b->Timebombs.empty(); }, 0.1));
    ASSERT_EQ(b->Timebombs.size(), 1u);
    // Stops further throws, leaving one bomb whose fuse can be followed.
    b->_isTimebomb = false;
    Ref<GameObject> o = b->Timebombs[0];
    auto* bomb = o->GetComponent<BossSkillTimebomb>();
    engine::Transform* ring = o->transform()->Find("SkillIndicator");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(bomb->CountDownMax(), 4.0f);
    const double t0 = engine::Time::timeAsDouble() - kBossDt;  // thrown in that frame
    // Steps up to a time since the throw, not by a length, so rounding from one call does not add
    // up in the next. The tiny margin avoids an extra frame when the sum falls just short.
    auto until = [&](double s) {
        while (engine::Time::timeAsDouble() - t0 < s - 1e-9) App::Step(kBossDt);
    };
    until(1.5);
    // The ring is full at 2.5. After 1.5 s of a 4 s fuse the share is 1.5 / 3, which gives 1.25.
    EXPECT_NEAR(ring->localScale().x, 1.25f, 0.03f) << "half grown at 1.5 s";
    until(3.0);
    EXPECT_NEAR(ring->localScale().x, 2.5f, 0.03f);
    until(3.5);
    EXPECT_FLOAT_EQ(ring->localScale().x, 2.5f) << "full for the last second";
    EXPECT_FALSE(bomb->isDead);
    until(3.95);
    EXPECT_FALSE(bomb->isDead);
    until(4.05);
    // The blast is pinned between 3.95 s and 4.05 s; afterwards the bomb is parked and off the
    // boss's list.
    EXPECT_TRUE(bomb->isDead) << "blown at 4 s";
    EXPECT_TRUE(Parked(bomb));
    EXPECT_TRUE(b->Timebombs.empty());

    // A one-second fuse through a frame of no time.
    Place<BossSkillTimebomb>(b, Vector3(3.0f, 5.0f, 0.0f))->set_CountDownMax(1.0f);
    auto* one = b->Timebombs.back()->GetComponent<BossSkillTimebomb>();
    // A frame of no time leaves the full second on the fuse, the very case where the ring's
    // formula would divide zero by zero.
    App::Step(0.0);
    const float s = one->transform()->Find("SkillIndicator")->localScale().x;
    EXPECT_FALSE(std::isnan(s));
    EXPECT_FLOAT_EQ(s, 2.5f);
}

TEST_F(BeltwayTest, BlastsChainByTheirReachToTheOtherBombsCollider) {
    BeltwayBoss* b = Entered();
    ASSERT_NE(b, nullptr);
    b->_isTimebomb = false;
    Tank()->transform()->set_position(Vector3(100.0f, 0.0f, 0.0f));  // out of every blast
    b->_triggerBombCD = 1e9f;  // a trigger bomb's blast allows the next: none here
    struct Case {
        bool firstIsTime, otherIsTime;
        float gap;  // from the first bomb's centre to the other's collider
        bool goes;
    };
    // Rows lie close to the edge of the reach: a time bomb's blast gets to a collider 1.2 away but
    // not 1.3, while a trigger bomb's still gets to one 2.9 away.
    for (const Case& c : {Case{true, true, 1.2f, true}, Case{true, false, 1.3f, false},
                          Case{false, true, 2.9f, true}, Case{true, true, 1.3f, false}}) {
        const Vector3 at(-2.0f, 6.0f, 0.0f);
        BossSkillBomb* first = c.firstIsTime ? static_cast<BossSkillBomb*>(Place<BossSkillTimebomb>(b, at))
                                             : Place<BossSkillTriggerBomb>(b, at);
        // The other bomb's collider radius is added to the gap, because the reach is measured to
        // its surface. A gap of 1.2 to a time bomb puts the centres 1.6 apart.
        const float radius = c.otherIsTime ? 0.4f : 0.5f;
        const Vector3 there = at + Vector3(c.gap + radius, 0.0f, 0.0f);
        BossSkillBomb* other = c.otherIsTime ? static_cast<BossSkillBomb*>(Place<BossSkillTimebomb>(b, there))
                                             : Place<BossSkillTriggerBomb>(b, there);
        first->Explode();
        EXPECT_TRUE(Parked(first));
        // The chained blast comes 0.1 s after the first: nothing yet at 0.05 s, and gone by 0.15
        // s.
        App::StepSeconds(0.05, kBossDt);
        EXPECT_FALSE(Parked(other)) << "not before 0.1 s; gap " << c.gap;
        App::StepSeconds(0.1, kBossDt);
        EXPECT_EQ(Parked(other), c.goes) << "gap " << c.gap;
        // A bomb that was not reached is given back by hand, so that the next case and the final
        // empty lists are not disturbed by it.
        if (!c.goes) other->ReturnToPool();
    }
    EXPECT_TRUE(b->Timebombs.empty());
    EXPECT_TRUE(b->TriggerBombs.empty());
}

TEST_F(BeltwayTest, ABlastLosesOnceForATankWithTwoCollidersAndReachesSeparations) {
    BeltwayBoss* b = Entered();
    ASSERT_NE(b, nullptr);
    b->_isTimebomb = false;
    GameObject* body = Tank();
    body->transform()->set_position(Vector3(1.0f, 2.0f, 0.0f));
    // The second collider gives the blast two hits on the same tank, and the loss must still be
    // sent once.
    auto* second = body->AddComponent<engine::SphereCollider>();
    second->isTrigger = true;
    second->radius = 0.3f;
    GameObject* part = GameObject::Create("separation");
    part->transform()->set_position(Vector3(1.0f, 3.2f, 0.0f));
    part->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    // The piece is registered with the battle control as well as placed in the blast's range, 0.6
    // above the bomb.
    BattleControl::Separations.emplace_back(part);
    Ref<GameObject> reached;
    EventMgr::AddEventListener(EventName::SEPARATION_DAED, &listener,
                               [&](const EventArg& a) { reached = dynamic_cast<GameObject*>(a.AsObject()); });
    // The results are read without a frame in between, so the blast has to search and send its
    // events within the call.
    Place<BossSkillTimebomb>(b, Vector3(1.0f, 2.6f, 0.0f))->Explode();
    EXPECT_EQ(Count(EventName::LOSE), 1);
    EXPECT_EQ(reached.get(), part);
}

TEST_F(BeltwayTest, AThrownTriggerBombBlocksTheNextUntilItBlows) {
    BeltwayBoss* b = Entered();
    ASSERT_NE(b, nullptr);
    Tank()->transform()->set_position(Vector3(100.0f, 0.0f, 0.0f));
    b->_isTimebomb = false;
    b->set_IsTriggerBomb(true);
    b->_triggerBombCD = 0.5f;
    b->_triggerBombTime = 0.0f;
    ASSERT_TRUE(StepUntil([b] { return !b->TriggerBombs.empty(); }, 1.0));
    // The throw itself switches the flag off, and that is what holds back the next one.
    EXPECT_FALSE(b->IsTriggerBomb());
    Ref<GameObject> first = b->TriggerBombs[0];
    // Six cooldowns of 0.5 s pass without a second bomb.
    App::StepSeconds(3.0, kBossDt);
    ASSERT_EQ(b->TriggerBombs.size(), 1u) << "none while the first waits";
    EXPECT_LT(first->transform()->position().y, 0.0f) << "landed and resting";
    first->GetComponent<BossSkillTriggerBomb>()->Explode();
    EXPECT_TRUE(b->IsTriggerBomb());
    // The cooldown ran out long ago while throwing was blocked, so the next bomb follows almost at
    // once and not after another full 0.5 s.
    App::StepSeconds(0.1, kBossDt);
    ASSERT_EQ(b->TriggerBombs.size(), 1u) << "the next as soon as the first is gone";
}

TEST_F(BeltwayTest, DestroyedBossReturnsEachBombOnceAndAPendingBlastNeverComes) {
    BeltwayBoss* b = Entered();
    ASSERT_NE(b, nullptr);
    b->_isTimebomb = false;
    Tank()->transform()->set_position(Vector3(100.0f, 0.0f, 0.0f));
    // A blast parked in its pool: a detonation that still ran would take it.
    GameObject* blast = BeltwayBoss::ExplodePool->Pop();
    BeltwayBoss::ExplodePool->Push(blast);
    // Counted with one blast known to be idle: a detonation that still ran would take it out and
    // leave the number lower.
    const int blasts = BeltwayBoss::ExplodePool->Count();
    std::vector<Ref<GameObject>> bombs;
    auto* t1 = Place<BossSkillTimebomb>(b, Vector3(-3.0f, 6.0f, 0.0f));
    Place<BossSkillTimebomb>(b, Vector3(0.0f, 6.0f, 0.0f));
    Place<BossSkillTriggerBomb>(b, Vector3(3.0f, 6.0f, 0.0f));
    // The Refs are copied, since the boss's own lists are not to be relied on once it has been
    // cleared.
    for (auto& r : b->Timebombs) bombs.push_back(r);
    for (auto& r : b->TriggerBombs) bombs.push_back(r);
    // Taken after the bombs were placed, so the expected rise is two and one. A bomb returned
    // twice would give a higher number.
    const int timeIdle = BeltwayBoss::TimebombPool->Count(), triggerIdle = BeltwayBoss::TriggerBombPool->Count();
    // Starts the delayed blast; the boss is cleared in the same frame, before the delay has run.
    t1->Detonate();
    BossMgr::Instance()->ClearBoss();
    // Past the detonation's 0.1 s, while a blast it made would still be playing.
    App::StepSeconds(0.15, kBossDt);
    EXPECT_EQ(BeltwayBoss::TimebombPool->Count(), timeIdle + 2);
    EXPECT_EQ(BeltwayBoss::TriggerBombPool->Count(), triggerIdle + 1);
    for (auto& r : bombs) {
        ASSERT_TRUE(r.get()) << "the pools keep their bombs outside the boss";
        EXPECT_TRUE(r->GetComponent<BossSkillBomb>()->isDead);
        EXPECT_TRUE(Parked(r->GetComponent<BossSkillBomb>()));
    }
    EXPECT_EQ(BeltwayBoss::ExplodePool->Count(), blasts) << "the pending detonation died with its bomb";
    EXPECT_EQ(Count(EventName::LOSE), 0);
}

TEST_F(BeltwayTest, DeathClearsTheBallsWithoutCoinsOrWin) {
    BeltwayBoss* b = Entered();
    ASSERT_NE(b, nullptr);
    Fill(3);
    int animEnd = 0;
    EventMgr::AddEventListener(EventName::BOSS_DEAD_ANIM_END, &listener, [&](const EventArg&) { ++animEnd; });
    // The boss has 500 blood, so 600 kills it in one hit; the balls are gone before any further
    // frame.
    b->OnDamage(Vector3(0.0f), 600.0f);
    EXPECT_EQ(Count(EventName::BOSS_DEAD), 1);
    EXPECT_EQ(Live(), 0);
    // The end of the animation is pinned between 1.9 s and 2.1 s after the death.
    App::StepSeconds(1.9, kBossDt);
    EXPECT_EQ(animEnd, 0);
    App::StepSeconds(0.2, kBossDt);
    EXPECT_EQ(animEnd, 1);
    EXPECT_EQ(Count(EventName::WIN), 0);
    EXPECT_NEAR(b->transform()->Find("zhadan")->localScale().x, 0.0f, 1e-4f);
}


TEST_F(BeltwayTest, ATriggerBombGoesOnTheTanksOrATimeBombsTouchOnly) {
    BeltwayBoss* b = Entered();
    ASSERT_NE(b, nullptr);
    b->_isTimebomb = false;
    b->_triggerBombCD = 1e9f;
    GameObject* body = Tank();
    body->transform()->set_position(Vector3(100.0f, 0.0f, 0.0f));
    // Three kinds of contact: the tank and a time bomb must set the trigger bomb off, and a
    // foreign collider in the same spot must not.
    enum Toucher { TANK, TIMEBOMB, STRANGER };
    struct Case {
        Toucher who;
        bool goes;
    };
    for (const Case& c : {Case{TANK, true}, Case{TIMEBOMB, true}, Case{STRANGER, false}}) {
        const Vector3 at(2.0f, 4.0f, 0.0f);
        auto* trigger = Place<BossSkillTriggerBomb>(b, at);
        trigger->transform()->set_position(Vector3(2.0f, -0.5f, 0.0f));  // resting low
        // A frame with the bomb already resting low, so that the contact tested comes from the
        // toucher moving in.
        App::Step(kBossDt);
        GameObject* stranger = nullptr;
        const Vector3 onIt(2.0f, -0.5f, 0.0f);
        if (c.who == TANK) {
            body->transform()->set_position(onIt - Vector3(0.0f, 0.75f, 0.0f));
        } else if (c.who == TIMEBOMB) {
            auto* t = Place<BossSkillTimebomb>(b, onIt + Vector3(0.3f, 0.0f, 0.0f));
            t->isDead = true;  // parked in place: only the trigger bomb acts
        } else {
            stranger = GameObject::Create("stranger");
            stranger->transform()->set_position(onIt);
            stranger->AddComponent<engine::SphereCollider>()->isTrigger = true;
        }
        App::StepSeconds(0.3, kBossDt);
        EXPECT_EQ(Parked(trigger), c.goes) << int(c.who);
        // The loss count also shows the tank is close enough to be caught by the blast it set off.
        EXPECT_EQ(Count(EventName::LOSE), c.who == TANK ? 1 : 0) << "the tank in the blast";
        body->transform()->set_position(Vector3(100.0f, 0.0f, 0.0f));
        if (!c.goes) trigger->ReturnToPool();
        for (auto r : b->Timebombs) r->GetComponent<BossSkillBomb>()->ReturnToPool();
        if (stranger) engine::Destroy(stranger);
        trace.clear();
    }
}

TEST_F(BeltwayTest, AHitTintsTheBombRedForAFrame) {
    BeltwayBoss* b = Entered();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->_material, nullptr);
    b->OnDamage(Vector3(0.0f), 10.0f);
    App::Step(kBossDt);
    EXPECT_EQ(b->_material->color(), engine::Color(1, 0, 0, 1));
    // The tint lasts a single frame: one step later the colour is plain white again.
    App::Step(kBossDt);
    EXPECT_EQ(b->_material->color(), engine::Color(1, 1, 1, 1));
}

// ---------------------------------------------------------------------------------------
// Giant stone

TEST_F(FurtherBossTest, GiantStoneShrinksByTenthsAndSplintersOnItsOutline) {
    auto* s = Make<GiantStoneBoss>("GiantStoneBoss", 200);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE((EnterTo<GiantStoneBoss, GiantStoneIdle>(s)));
    // Splinters fill up to this quota. With the two balls added below, there is room for four more
    // over the whole test.
    s->_createBallCount = 6;
    s->_splitBallCount = 3;
    s->_splitBallLevelMin = s->_splitBallLevelMax = 1;
    s->_dropCD = 1000.0f;  // no sinking here
    Fill(2);
    struct Hit {
        float to;
        int size;
        std::vector<std::pair<float, float>> offsets;
    };
    // Splinters lie on the outline the stone had before the hit: the first three are 5 away and
    // the last is 4 away, half the sizes 10 and 8. Going from 150 to 141 keeps size 8, so nothing
    // splits off. The last hit makes one ball instead of three, because five of the six allowed
    // are already there.
    const Hit hits[] = {
        {150, 8, {{-3.518f, -3.553f}, {0.0f, -5.0f}, {3.518f, -3.553f}}},
        {141, 8, {}},
        {59, 3, {{0.0f, -4.0f}}},
    };
    for (const Hit& h : hits) {
        const size_t first = BallMgr::Instance()->balls.size();
        // The centre is noted before the hit, so the shake cannot shift the offsets being
        // measured.
        const Vector3 p = s->transform()->position();
        // The damage is worked out as a difference, so each row can name the blood it wants to end
        // with.
        s->OnDamage(Vector3(0.0f), s->Blood() - h.to);
        EXPECT_EQ(s->Blood(), h.to);
        EXPECT_FLOAT_EQ(s->transform()->localScale().x, float(h.size)) << h.to;
        EXPECT_FLOAT_EQ(s->_radius, float(h.size) / 2.0f);
        EXPECT_FLOAT_EQ(s->_shake, 0.2f);
        const auto made = BallsAfter(first);
        ASSERT_EQ(made.size(), h.offsets.size()) << h.to;
        for (size_t k = 0; k < made.size(); ++k) {
            const Vector3 d = made[k]->transform()->position() - p;
            EXPECT_NEAR(d.x, h.offsets[k].first, 0.002f) << h.to << " ball " << k;
            EXPECT_NEAR(d.y, h.offsets[k].second, 0.002f) << h.to << " ball " << k;
            EXPECT_EQ(made[k]->transform()->position().z, 0.0f);
        }
        App::Step(kBossDt);
    }
    // The jitter fades out in 0.2 s.
    App::StepSeconds(0.3, kBossDt);
    EXPECT_EQ(s->transform()->position().x, 0.0f);

    // Past 0: the smallest stone (not a zero or flipped scale), the share beyond 1, the field cleared.
    killShares.clear();
    s->OnDamage(Vector3(0.0f), 89.0f);
    // 59 less 89 leaves -30, which is not clamped. The share reported is therefore 230 / 200 =
    // 1.15.
    EXPECT_EQ(s->Blood(), -30.0f);
    EXPECT_FLOAT_EQ(s->transform()->localScale().x, 1.0f);
    ASSERT_EQ(killShares.size(), 1u);
    EXPECT_NEAR(killShares[0], 1.15f, 1e-5f);
    EXPECT_EQ(Count(EventName::BOSS_DEAD), 1);
    EXPECT_EQ(Live(), 0);
}

// With the finger held, the moving drop comes at about 2 s and the bursting one at about 4 s.
TEST_F(FurtherBossTest, GiantStoneSinksAndBurstsOnceAtTheGround) { SinksAndBurstsOnce(false); }

// Here the same two drops come at about 10 s and 20 s, each still inside the helper's 12 s waits.
TEST_F(FurtherBossTest, GiantStoneDropsFiveTimesFartherApartWithTheFingerLifted) { SinksAndBurstsOnce(true); }


TEST_F(FurtherBossTest, GiantStoneHitEffectTurnsToTheBulletInItsColour) {
    auto* s = Make<GiantStoneBoss>("GiantStoneBoss", 200);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->_hitedEffect.get());
    ASSERT_TRUE(s->_hitedEffectPS.get());
    EXPECT_FALSE(s->_hitedEffectPS->isPlaying()) << "made stopped";
    const Vector3 bullet(1.0f, 11.0f, 0.0f);
    // Called directly, without damage, so that neither shrinking nor shaking moves the stone while
    // the effect's place is compared.
    s->PlayHited(bullet);
    const engine::Color c = s->_hitedEffectPS->main.startColor;
    EXPECT_NEAR(c.r, 219.0f / 255.0f, 1e-4f);
    EXPECT_NEAR(c.g, 96.0f / 255.0f, 1e-4f);
    EXPECT_NEAR(c.b, 84.0f / 255.0f, 1e-4f);
    EXPECT_FLOAT_EQ(s->_hitedEffect->transform()->localScale().x, 2.0f) << "radius 5: the largest";
    const Vector3 p = s->_hitedEffect->transform()->position();
    EXPECT_NEAR(p.x, bullet.x, 1e-3f);
    EXPECT_NEAR(p.y, bullet.y, 1e-3f);
    EXPECT_TRUE(s->_hitedEffectPS->isPlaying());
}

TEST_F(FurtherBossTest, JackFlashesRedAndPlaysItsHitClip) {
    auto* j = Make<JackBoss>("JackBoss", 200);
    ASSERT_NE(j, nullptr);
    ASSERT_TRUE((EnterTo<JackBoss, JackBossIdle>(j)));
    ASSERT_NE(j->_material, nullptr);
    ASSERT_TRUE(j->anim.get());
    j->OnDamage(Vector3(0.0f), 5.0f);
    // Colour and clip are read after one frame, while the flash is still on; half a second later
    // both have to be back to normal.
    App::Step(kBossDt);
    EXPECT_EQ(j->_material->color(), engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(j->anim->IsPlaying("Damage"));
    App::StepSeconds(0.5, kBossDt);
    EXPECT_EQ(j->_material->color(), engine::Color(1, 1, 1, 1));
    EXPECT_TRUE(j->anim->IsPlaying("Idle")) << "back to idle after the hit clip";
}

// ---------------------------------------------------------------------------------------
// Jack and dragon claw

TEST_F(FurtherBossTest, JackFansBallsUpToItsQuota) {
    auto* j = Make<JackBoss>("JackBoss", 200);
    ASSERT_NE(j, nullptr);
    ASSERT_TRUE((EnterTo<JackBoss, JackBossIdle>(j)));
    EXPECT_NEAR(j->transform()->position().y, 9.25f, 0.01f);
    // Five allowed and three already there leave room for two balls.
    j->_createBallCount = 5;
    j->_createBallCD = 0.5f;
    j->_createBallTime = 0.0f;
    Fill(3);
    const size_t first = BallMgr::Instance()->balls.size();
    const Vector3 p = j->transform()->position();
    ASSERT_TRUE(StepUntil([] { return Live() == 5; }, 2.0));
    auto made = BallsAfter(first);
    ASSERT_EQ(made.size(), 2u);
    // Offsets are taken from a point 0.5 below the boss. Two balls split the lower half circle
    // into thirds of 60 degrees, so at a distance of about 3 the first sits near (-1.5, -2.6).
    const Vector3 a = made[0]->transform()->position() - Vector3(p.x, p.y - 0.5f, 0.0f);
    const Vector3 c = made[1]->transform()->position() - Vector3(p.x, p.y - 0.5f, 0.0f);
    EXPECT_NEAR(a.x, -1.49f, 0.1f) << "a third of the way round from the left";
    EXPECT_NEAR(a.y, -2.60f, 0.1f);
    EXPECT_NEAR(a.x, -c.x, 0.1f) << "mirror images";
    EXPECT_NEAR(a.y, c.y, 0.1f);
    ASSERT_TRUE(StepUntil([j] { return j->bossState == JackBossIdle::Instance() && j->canStateUpdate; }, 1.0));
    // The timer starts again when the spawning ends, not when it begins, so the time spent
    // spawning is not part of the cooldown.
    EXPECT_LT(j->_createBallTime, 0.1f) << "the timer restarts at the routine's end";
    // Four cooldowns of 0.5 s pass, and with the quota reached the list must not grow.
    App::StepSeconds(2.0, kBossDt);
    EXPECT_EQ(BallMgr::Instance()->balls.size(), first + 2) << "at the quota none";
}

TEST_F(FurtherBossTest, DragonClawFollowsTheRootThenStampsUpToItsQuota) {
    auto* d = Make<DragonClawBoss>("DragonClawBoss", 200);
    ASSERT_NE(d, nullptr);
    // Stamping is switched off so that it cannot interrupt the walk back above the tank.
    d->_isTread = false;
    ASSERT_TRUE((EnterTo<DragonClawBoss, DragonClawBossIdle>(d)));
    EXPECT_NEAR(d->transform()->position().y, 11.5f, 0.01f);
    // Three units to the side of the root is far enough to make idle give way to following.
    d->transform()->set_position(Vector3(3.0f, 11.5f, 0.0f));
    ASSERT_TRUE(StepUntil([d] { return d->bossState == DragonClawBossFollow::Instance(); }, 0.1));
    ASSERT_TRUE(StepUntil([d] { return d->bossState == DragonClawBossIdle::Instance(); }, 3.0));
    EXPECT_NEAR(d->transform()->position().x, 0.0f, 0.05f) << "above the tank's root";

    struct Case {
        int live, quota, perStamp, spawned;
    };
    // A stamp makes three balls unless the quota leaves less room: four of six leaves two, and six
    // of six leaves none.
    for (const Case& c : {Case{4, 6, 3, 2}, Case{6, 6, 3, 0}}) {
        BallMgr::Instance()->Clear();
        Fill(c.live);
        d->_createBallCount = c.quota;
        d->_treadCreateBallCount = c.perStamp;
        d->_treadCreateBallLevelMin = d->_treadCreateBallLevelMax = 1;
        d->_isTread = true;
        // With no cooldown the stamp starts in the very next frame.
        d->_treadCD = 0.0f;
        const size_t first = BallMgr::Instance()->balls.size();
        const float h = d->transform()->position().y;
        App::Step(kBossDt);
        ASSERT_EQ(d->bossState, DragonClawBossTread::Instance());
        // Switched off again during the stamp, so that a second one does not follow and spoil the
        // count or the height.
        d->_isTread = false;
        App::StepSeconds(2.05, kBossDt);
        EXPECT_NEAR(d->transform()->position().y, 2.3f, 0.01f) << "down on the ground";
        EXPECT_EQ(BallsAfter(first).size(), size_t(c.spawned)) << c.live << " of " << c.quota;
        for (BaseBall* ball : BallsAfter(first)) EXPECT_EQ(ball->transform()->position().z, 0.0f);
        ASSERT_TRUE(StepUntil([d] { return d->canStateUpdate; }, 3.5));
        // Compared with the height noted before the stamp, since the boss has to return to where
        // it hovered.
        EXPECT_NEAR(d->transform()->position().y, h, 0.01f) << "back up";
    }
}

TEST_F(FurtherBossTest, WithoutAStageRowNothingSpawnsNoBombsButTheStoneStillSinks) {
    StartStage(110);
    // Set after the stage has started and before the boss is made, so the boss looks up its rows
    // under this number. Make is not used here, because it would start stage 110 again.
    model->chapter = 4242;  // no row of any boss list
    StageMgr::Instance()->StopAllCoroutines();
    StageMgr::Instance()->waveState = WaveState::NULL_;
    BallMgr::Instance()->Clear();
    BuffMgr::AddBuff("ShieldBuff");
    GameObject* o = BossMgr::Instance()->CreateBoss("BeltwayBoss", Vector3(0.0f, 14.0f, 0.0f), 100);
    App::Step(kBossDt);
    Finger(true);
    auto* belt = o->GetComponent<BeltwayBoss>();
    EXPECT_FALSE(belt->_isTimebomb);
    EXPECT_FALSE(belt->IsTriggerBomb());
    // Longer than the 6 s upper limit of the cooldown seen on stage 110, so a throw would have had
    // time to come.
    App::StepSeconds(8.0, kBossDt);
    EXPECT_TRUE(belt->Timebombs.empty());
    EXPECT_TRUE(belt->TriggerBombs.empty());
    BossMgr::Instance()->ClearBoss();

    for (const char* name : {"JackBoss", "DragonClawBoss"}) {
        BossMgr::Instance()->CreateBoss(name, Vector3(0.0f, 14.0f, 0.0f), 100);
        App::StepSeconds(8.0, kBossDt);
        EXPECT_EQ(Live(), 0) << name;
        // One boss is cleared before the next is made, so balls counted later cannot come from an
        // earlier one.
        BossMgr::Instance()->ClearBoss();
    }
    auto* s = BossMgr::Instance()->CreateBoss("GiantStoneBoss", Vector3(0.0f, 14.0f, 0.0f), 100)->GetComponent<GiantStoneBoss>();
    App::Step(kBossDt);
    EXPECT_EQ(s->_createBallCount, 0);
    App::StepSeconds(3.2, kBossDt);
    EXPECT_LT(s->transform()->position().y, 15.0f) << "it sinks all the same";
    // From 100 blood this leaves 40, four whole tenths and so size 5. The shrinking would normally
    // split off balls, but a quota of 0 leaves no room for them.
    s->OnDamage(Vector3(0.0f), 60.0f);
    EXPECT_FLOAT_EQ(s->transform()->localScale().x, 5.0f);
    EXPECT_EQ(Live(), 0);
}

}  // namespace
