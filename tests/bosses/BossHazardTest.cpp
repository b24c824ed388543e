// The boss hazards on the real start scene: bullets against them, their strikes near the
// tank's body, the ice wall's and the fireball's timelines, the cloud's counted hit points and
// its strikes, and who removes them.
#include "BossFixture.h"

#include <cmath>

#include "battle/tank/BulletBase.h"
#include "battle/tank/BulletType.h"
#include "bosses/BaseBossSkill.h"
#include "bosses/BossSkillBlastFireBall.h"
#include "bosses/BossSkillIceWall.h"
#include "bosses/BossSkillThunderCloud.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "framework/resources/EffectMgr.h"
#include "support/TestWorld.h"

using namespace vt_test;
using engine::App;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// Puts the wall, fireball and cloud templates into the booted battle scene and checks them frame
// by frame. A test makes a hazard from its template path, forces the few fields it depends on,
// steps the app by kBossDt, then compares blood, positions, effects and counted events with
// expected values. The field is emptied first, so that what gets counted comes from the test's own
// hazard. Landing and death destroy a hazard during a frame, so tests that wait for either hold a
// Ref, which turns false once the object is gone.
constexpr const char* kWall = "BossSkills/BossSkillIceWall/BossSkillIceWall";
constexpr const char* kFireBall = "BossSkills/BossSkillBlastFireBall/BossSkillBlastFireBall";
constexpr const char* kCloud = "BossSkills/BossSkillThunderCloud/BossSkillThunderCloud";

// The tank's body is parked at x 2 while its root stays behind, so a test can tell which of the
// two a strike is measured from. Make and Bullet hand back null when the template or the bullet
// cannot be had.
class BossHazardTest : public BossTest {
protected:
    // The order matters: Field starts a stage and moves the tank, so the scene has to be booted
    // before it runs.
    void SetUp() override {
        BossTest::SetUp();
        Boot();
        Field();
    }
    // Stage 110 with its waves stopped and an empty field; the tank's body off its root.
    void Field() {
        // Starting the stage comes first, because the steps after it undo what a start sets going:
        // the wave coroutines, the wave state, the balls and the recorded events.
        StartStage(110);
        StageMgr::Instance()->StopAllCoroutines();
        StageMgr::Instance()->waveState = WaveState::NULL_;
        BallMgr::Instance()->Clear();
        BodyAt(2.0f);
        // Events recorded while the stage started are dropped, so a later Count(EventName::LOSE)
        // begins at 0.
        trace.clear();
    }
    // Changes x alone and keeps the body's y and z. Without a tank it silently does nothing.
    void BodyAt(float x) {
        if (!Tank()) return;
        Vector3 p = Tank()->transform()->position();
        p.x = x;
        Tank()->transform()->set_position(p);
    }
    template <class T>
    T* Make(const char* path, Vector3 at) {
        // The loaded object is the shared template; the test gets a fresh instance with no
        // rotation, so a child's local offset can simply be added to the wall's position.
        auto* tpl = engine::Resources::Load<GameObject>(path);
        if (!tpl) return nullptr;
        return engine::Instantiate(tpl, at, engine::Quat::Identity())->template GetComponent<T>();
    }
    GameObject* Bullet(Vector3 at, int power) {
        BulletBase* b = BulletMgr::CreateBullet(BulletType::NormalBullet, 1.0f, 0.0f);
        if (!b) return nullptr;
        b->transform()->set_position(at);
        // The bullet's own target x is set to the x it is placed at, so position and target agree
        // from the first frame.
        b->SetDesX(at.x);
        b->FirePower = power;
        return b->gameObject();
    }
    // The effect manager's count of live explosions, from now on (each lives about 2 s).
    void CountExplosions() { base_ = EffectMgr::Instance()->explosionCount; }
    // A difference of live explosions, not a running total: once one ends, the result falls again.
    // Read it soon after CountExplosions, well within an explosion's life.
    int ExplosionsSince() const { return EffectMgr::Instance()->explosionCount - base_; }

    int base_ = 0;
};

TEST_F(BossHazardTest, BulletsAreStoppedAndHurtOnlyLabelledOrVulnerableHazards) {
    struct Case {
        bool label, invincible;
        int bloodAfter;  // from 100, after one bullet of power 7
    };
    // One bullet of power 7 takes 100 to 93 if the hazard has a label or is vulnerable. The first
    // row, with neither, is the one combination that keeps its 100.
    const Case cases[] = {{false, true, 100}, {true, true, 93}, {false, false, 93}, {true, false, 93}};
    for (const Case& c : cases) {
        auto* cloud = Make<BossSkillThunderCloud>(kCloud, Vector3(-1.0f, 6.0f, 0.0f));
        ASSERT_NE(cloud, nullptr);
        // The raw pointer is taken before the reset below, which drops the cloud's link to the
        // label. The test can then still read the text and see that nobody wrote to it.
        engine::TextMesh* label = cloud->textMesh.get();
        ASSERT_NE(label, nullptr) << "the cloud's template has its label";
        if (!c.label) cloud->textMesh.reset();
        cloud->IsInvincible = c.invincible;
        cloud->set_MaxBlood(100);
        cloud->set_Blood(100);
        // Read after the blood is set. In the unlabelled cases the link is already cut by then, so
        // this is the text that has to stay unchanged.
        const std::string shown = label->text;
        App::Step(kBossDt);
        cloud->IsInvincible = c.invincible;  // its own timeline keeps it so for 3 s anyway
        // The bullet starts about 0.361 from the cloud's centre (the root of 0.09 + 0.04), a
        // little more than the 0.35 allowed below. An effect left at the centre of a cloud that
        // has not moved would therefore fail the distance check.
        const Vector3 at = cloud->transform()->position() + Vector3(0.3f, -0.2f, 0.0f);
        GameObject* bullet = Bullet(at, 7);
        ASSERT_NE(bullet, nullptr);
        // The bullet is still read after it stops being live, so the test counts on the stopped
        // bullet's object staying in existence for the next line.
        ASSERT_TRUE(StepUntil([&] { return !BulletMgr::IsLive(bullet); }, 0.1)) << "hazards stop bullets";
        EXPECT_TRUE(bullet->GetComponent<BulletBase>()->dead);
        EXPECT_EQ(cloud->Blood(), c.bloodAfter) << c.label << c.invincible;
        if (c.label) EXPECT_EQ(label->text, "93");
        else EXPECT_EQ(label->text, shown) << "an unlabelled hazard writes no label";
        engine::ParticleSystem* hit = cloud->hitedEffectPS.get();
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit->isPlaying()) << "the hit effect plays on a surviving hazard";
        EXPECT_LT(engine::Vec3::Distance(cloud->hitedEffect->transform()->position(), at), 0.35f)
            << "at the bullet";
        // A hit of zero or less must change nothing: it neither hurts nor, as plain subtraction of
        // -3 would, heals to 96.
        for (int damage : {0, -3}) {
            cloud->OnDamage(at, damage);
            EXPECT_EQ(cloud->Blood(), c.bloodAfter) << damage;
        }
        // The destruction needs the following frame to complete; without that step the old cloud
        // would still be there when the next case makes its own.
        engine::Destroy(cloud->gameObject());
        App::Step(kBossDt);
    }
}

// These two carry no label and stay invincible here, so a hit of 500 may show its effect but must
// not remove them. This is the first row of the cloud's table, seen on the other hazards.
TEST_F(BossHazardTest, UnlabelledWallAndFireBallShowTheHitAndKeepGoing) {
    auto* wall = Make<BossSkillIceWall>(kWall, Vector3(0.0f, 7.0f, 0.0f));
    auto* fire = Make<BossSkillBlastFireBall>(kFireBall, Vector3(3.0f, 9.0f, 0.0f));
    ASSERT_TRUE(wall && fire);
    EXPECT_FALSE(wall->textMesh);
    EXPECT_FALSE(fire->textMesh);
    App::StepSeconds(0.6, kBossDt);  // unfolded
    Ref<GameObject> w(wall->gameObject()), f(fire->gameObject());
    // The casts give both pointers the common base type, which the braced list needs to have a
    // single element type.
    for (BaseBossSkill* h : {static_cast<BaseBossSkill*>(wall), static_cast<BaseBossSkill*>(fire)}) {
        GameObject* bullet = Bullet(h->transform()->position() - Vector3(0.0f, 0.4f, 0.0f), 500);
        ASSERT_TRUE(StepUntil([&] { return !BulletMgr::IsLive(bullet); }, 0.1));
        EXPECT_TRUE(h->hitedEffectPS->isPlaying());
    }
    // A destruction asked for by a hit shows in the Ref after the next frame, so survival is
    // judged one frame later.
    App::Step(kBossDt);
    EXPECT_TRUE(w);
    EXPECT_TRUE(f);
}

// Three causes of death arrive within one frame: two hits of 300 on 10 blood and the chapter's
// clearing. The object still exists between them, so the hazard itself has to remember that it has
// already burst.
TEST_F(BossHazardTest, AHazardDiesOnce) {
    auto* cloud = Make<BossSkillThunderCloud>(kCloud, Vector3(0.0f, 6.0f, 0.0f));
    ASSERT_NE(cloud, nullptr);
    cloud->set_Blood(10);
    App::Step(kBossDt);
    Ref<GameObject> o(cloud->gameObject());
    CountExplosions();
    cloud->OnDamage(cloud->transform()->position(), 300);
    cloud->OnDamage(cloud->transform()->position(), 300);
    EventMgr::DispachEvent(EventName::CLEAR_CHAPTER);
    EXPECT_EQ(ExplosionsSince(), 1);
    App::Step(kBossDt);
    EXPECT_FALSE(o);
    // Counted again after the object is really gone, to catch a second explosion set off by the
    // destruction itself.
    EXPECT_EQ(ExplosionsSince(), 1);
}

// Where the fireball lands or the cloud strikes, along x from the tank's body.
TEST_F(BossHazardTest, StrikesHitTheTankBodyWithinTheirRadius) {
    enum class Kind { FireBall, Cloud };
    struct Case {
        Kind kind;
        float dx;
        // The last flag tells whether the game ends up DEAD, not whether the LOSE event was sent;
        // the two differ while the game is paused.
        bool shield, playing, loses;
    };
    // The dx values bracket the reach: 1.5 for the fireball (1.49 hits, 1.51 misses) and 0.5 for
    // the cloud (0.49 hits, -0.51 misses). A shield does not avert the loss.
    const Case cases[] = {
        {Kind::FireBall, 1.49f, false, true, true},  {Kind::FireBall, -1.49f, false, true, true},
        {Kind::FireBall, 1.51f, false, true, false}, {Kind::FireBall, 0.0f, true, true, true},
        {Kind::FireBall, 0.0f, false, false, false}, {Kind::Cloud, 0.49f, false, true, true},
        {Kind::Cloud, -0.51f, false, true, false},   {Kind::Cloud, 0.0f, true, true, true},
        {Kind::Cloud, 0.0f, false, false, false},
    };
    for (const Case& c : cases) {
        Field();
        const float root = PlayerMgr::Player()->transform()->position().x;
        const float body = Tank()->transform()->position().x;
        // With the body at x 2 and the root near 0, a fireball at dx 1.49 falls at x 3.49. That is
        // within 1.5 of the body but far outside it from the root, so the wrong reference point
        // would show.
        ASSERT_GT(std::fabs(root - body), 1.9f) << "the root stays behind: only the body counts";
        if (c.shield) BuffMgr::AddBuff("ShieldBuff");
        if (c.kind == Kind::FireBall) {
            auto* f = Make<BossSkillBlastFireBall>(kFireBall, Vector3(0.0f, 1.0f, 0.0f));
            // These two values make the next frame go straight to the fall, skipping the rise and
            // the wait that the timeline test covers.
            f->ignitionTime = -1.0f;
            f->tenesmusTime = 0.0f;
            App::Step(kBossDt);  // the fall starts over a random x
            ASSERT_EQ(f->phase(), BossSkillBlastFireBall::Phase::Falling);
            Vector3 p = f->transform()->position();
            // The randomly chosen x is checked against the screen's edges before it is replaced by
            // the case's own.
            EXPECT_GE(p.x, BattleModel::SCREEN_LEFT);
            EXPECT_LE(p.x, BattleModel::SCREEN_RIGHT);
            p.x = body + c.dx;
            f->transform()->set_position(p);
            Ref<GameObject> ref(f->gameObject());
            // The game is paused only after the fall has begun. The fireball is still expected to
            // come down within the second allowed.
            if (!c.playing) BattleControl::SetGameState(GAME_STATE::PAUSE);
            ASSERT_TRUE(StepUntil([&] { return !ref; }, 1.0)) << "it lands";
        } else {
            auto* cloud = Make<BossSkillThunderCloud>(kCloud, Vector3(body + c.dx, 6.0f, 0.0f));
            App::Step(kBossDt);
            // One frame has run before these fields are forced, so the cloud's own start-up cannot
            // overwrite them. The timer stands 0.001 short of its limit, and the next frame
            // carries it over.
            cloud->IsInvincible = false;
            cloud->canLightningStroke = true;
            cloud->lightningStrokeTime = cloud->lightningStrokeCD - 0.001f;
            if (!c.playing) BattleControl::SetGameState(GAME_STATE::PAUSE);
            App::Step(kBossDt);
            EXPECT_FALSE(cloud->canLightningStroke) << "it struck";
        }
        // Both paused rows have dx 0, so their strike does hit and LOSE is sent, although the
        // state stays PAUSE. A paused row that misses would need a different expectation here.
        EXPECT_EQ(Count(EventName::LOSE), c.loses || !c.playing ? 1 : 0) << int(c.kind) << " " << c.dx;
        EXPECT_EQ(model->gameState, c.loses ? GAME_STATE::DEAD : c.playing ? GAME_STATE::PLAYING : GAME_STATE::PAUSE)
            << int(c.kind) << " " << c.dx << " the director ignores it outside play";
        // Undoes the case in full: buffs, hazards, game state and a tank that may be dead. The
        // closing frame lets the destroyed objects go before the next Field.
        BuffMgr::RemoveAllBuff(true);
        EventMgr::DispachEvent(EventName::CLEAR_CHAPTER);
        BattleControl::SetGameState(GAME_STATE::PLAYING);
        EventMgr::DispachEvent(EventName::PLAYER_RESURGENCE);
        App::Step(kBossDt);
    }
}

TEST_F(BossHazardTest, IceWallFreezesThenFallsAndItsSmokeGoesByItself) {
    auto* wall = Make<BossSkillIceWall>(kWall, Vector3(1.0f, 6.5f, 0.0f));
    ASSERT_NE(wall, nullptr);
    wall->SetFrozenTime(0.25f);
    wall->SetUnfreezeTime(4.0f);
    ASSERT_GE(wall->balls.size(), 3u);
    // The loops below use one index for both lists, so there must be at least one ice effect for
    // each block.
    ASSERT_GE(wall->effIce.size(), wall->balls.size());
    auto* tpl = engine::Resources::Load<GameObject>(kWall);
    std::vector<Vector3> places;
    std::vector<engine::Quaternion> turns;
    for (auto& b : wall->balls) {
        // The places come from the template because the instance's blocks start gathered at the
        // centre and only later reach these offsets.
        places.push_back(Vector3(1.0f, 6.5f, 0.0f) + tpl->transform()->Find(b->name())->localPosition());
        turns.push_back(b->transform()->rotation());
    }
    const engine::Color water = wall->balls[0]->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color();
    const engine::Color frozen = wall->material->color();
    // If the two colours were equal, the checks before and after freezing would pass without
    // proving anything.
    ASSERT_NE(water, frozen);
    Ref<GameObject> ref(wall->gameObject());
    const double t0 = engine::Time::timeAsDouble();

    App::Step(kBossDt);
    // After one frame a block may have covered less than a fifth of its way out.
    EXPECT_LT(engine::Vec3::Distance(wall->balls[0]->transform()->position(), Vector3(1.0f, 6.5f, 0.0f)),
              engine::Vec3::Distance(places[0], Vector3(1.0f, 6.5f, 0.0f)) * 0.2f)
        << "the blocks start at the centre";
    App::StepSeconds(0.2, kBossDt);
    // Only a little over 0.2 s have passed, short of the 0.25 set above, so the block still has
    // its water colour and its ice effect is silent.
    EXPECT_EQ(wall->balls[0]->GetComponent<engine::MeshRenderer>()->material()->color(), water);
    EXPECT_FALSE(wall->effIce[0]->GetComponent<engine::ParticleSystem>()->isEmitting());
    App::StepSeconds(0.1, kBossDt);  // 0.3 s
    for (size_t i = 0; i < wall->balls.size(); ++i) {
        EXPECT_EQ(wall->balls[i]->GetComponent<engine::MeshRenderer>()->material()->color(), frozen) << i;
        EXPECT_TRUE(wall->effIce[i]->GetComponent<engine::ParticleSystem>()->isEmitting()) << i;
    }
    // The value -1 marks the freeze as done, so the timer cannot fire a second time.
    EXPECT_EQ(wall->freezeTime, -1.0f);
    App::StepSeconds(0.3, kBossDt);  // unfolded by 0.5 s
    for (size_t i = 0; i < wall->balls.size(); ++i)
        EXPECT_LT(engine::Vec3::Distance(wall->balls[i]->transform()->position(), places[i]), 1e-3f) << i;

    // Compares each block's rotation with the one recorded at the start; anything beyond 0.01
    // counts as shaking.
    const auto still = [&] {
        for (size_t i = 0; i < wall->balls.size(); ++i)
            if (engine::Quat::Angle(wall->balls[i]->transform()->rotation(), turns[i]) > 0.01f) return false;
        return true;
    };
    // The flag gathers over both waits, so a shake in one single frame is enough to set it.
    bool shook = false;
    // StepUntil must run out here: its limit is what is left of the 4 s, less two frames of
    // margin. The condition also samples the blocks each frame, so the wait doubles as the watch
    // for a shake.
    ASSERT_FALSE(StepUntil(
        [&] {
            shook |= !still();
            return wall->transform()->position().y < 6.5f;
        },
        4.0 - (engine::Time::timeAsDouble() - t0) - 2 * kBossDt))
        << "no fall before 4 s";
    EXPECT_FALSE(wall->effIce.empty());  // read while the wall still exists: its landing destroys it
    float lastY = 6.5f;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The Ref has to be asked first, because the landing destroys the wall and reading its
            // position afterwards would use a dead object.
            if (!ref) return true;
            shook |= !still();
            EXPECT_LE(wall->transform()->position().y, lastY);
            lastY = wall->transform()->position().y;
            return false;
        },
        3.0));
    // The fall was moved up to 4 s, ahead of the 7 s at which a wall left to its defaults starts
    // shaking.
    EXPECT_FALSE(shook) << "it fell before its shake was due";
    // The landing smoke stays, then goes by itself once played.
    GameObject* smog = GameObject::Find("effSmog");
    ASSERT_NE(smog, nullptr);
    EXPECT_TRUE(smog->activeInHierarchy());
    // Having no parent is what lets the smoke outlive the wall that made it.
    EXPECT_EQ(smog->transform()->parent(), nullptr);
    EXPECT_NEAR(smog->transform()->position().y, 0.0f, 0.3f);
    EXPECT_NEAR(smog->transform()->position().x, 1.0f, 1e-3f);
    Ref<GameObject> smogRef(smog);
    ASSERT_TRUE(StepUntil([&] { return !smogRef; }, 4.0)) << "the smoke removes itself";
}

TEST_F(BossHazardTest, IceWallShakesOnceFromSevenSecondsAndFallsAtTen) {
    auto* wall = Make<BossSkillIceWall>(kWall, Vector3(-1.0f, 7.0f, 0.0f));
    ASSERT_NE(wall, nullptr);
    const double t0 = engine::Time::timeAsDouble();
    // A negative unfreezeReadyTime marks the shake as started. It comes at 7 s, three seconds
    // before the fall at 10 s, both measured from the moment the wall is made.
    ASSERT_TRUE(StepUntil([&] { return wall->unfreezeReadyTime < 0.0f; }, 8.0));
    EXPECT_NEAR(engine::Time::timeAsDouble() - t0, 7.0, 0.03);
    EXPECT_TRUE(engine::Tweens::IsTweening(wall->balls[0]->transform()));
    ASSERT_TRUE(StepUntil([&] { return wall->IsFalling(); }, 4.0));
    EXPECT_NEAR(engine::Time::timeAsDouble() - t0, 10.0, 0.03);
    EXPECT_FALSE(wall->effIce[0]->GetComponent<engine::ParticleSystem>()->isEmitting()) << "the ice stops at the fall";
}

TEST_F(BossHazardTest, FireBallRisesOutOfViewWaitsThenFallsAndItsExplosionGoesByItself) {
    auto* f = Make<BossSkillBlastFireBall>(kFireBall, Vector3(1.0f, 9.0f, 0.0f));
    ASSERT_NE(f, nullptr);
    // Puts the body near the left side, so that the loss expected at the end depends on where the
    // random fall comes down.
    BodyAt(-4.0f);
    engine::ParticleSystem* trail = f->effSmokeTrail->GetComponent<engine::ParticleSystem>();
    App::StepSeconds(1.95, kBossDt);
    EXPECT_EQ(f->transform()->position().y, 9.0f);
    EXPECT_FALSE(trail->isEmitting());
    App::StepSeconds(0.1, kBossDt);
    EXPECT_TRUE(trail->isEmitting()) << "ignition at 2 s";
    EXPECT_GT(f->transform()->position().y, 9.0f);
    App::StepSeconds(3.0, kBossDt);
    const float waiting = f->transform()->position().y;
    // The waiting height is given as a range, since the rise ends in whole frames and may
    // overshoot one unit above the top.
    EXPECT_GE(waiting, BattleModel::SCREEN_TOP + 1.0f);
    EXPECT_LT(waiting, BattleModel::SCREEN_TOP + 1.2f);
    App::StepSeconds(4.9, kBossDt);  // 9.95 s
    EXPECT_EQ(f->transform()->position().y, waiting) << "it waits out of view";
    EXPECT_EQ(f->transform()->position().x, 1.0f);
    Ref<GameObject> ref(f->gameObject());
    ASSERT_TRUE(StepUntil([&] { return f->phase() == BossSkillBlastFireBall::Phase::Falling; }, 0.1));
    const float x = f->transform()->position().x;
    EXPECT_GE(x, BattleModel::SCREEN_LEFT);
    EXPECT_LE(x, BattleModel::SCREEN_RIGHT);
    ASSERT_TRUE(StepUntil([&] { return !ref; }, 2.0));
    // The expected result is worked out from the random x. With the body at -4, a fall at x -3 is
    // 1 away and loses, while one at x 0 is 4 away and does not.
    EXPECT_EQ(Count(EventName::LOSE), std::fabs(x + 4.0f) <= 1.5f ? 1 : 0);
    GameObject* boom = GameObject::Find("effNukeVerticalExplosionFire");
    ASSERT_NE(boom, nullptr);
    EXPECT_TRUE(boom->activeInHierarchy());
    EXPECT_NEAR(boom->transform()->position().y, 0.0f, 0.5f);
    Ref<GameObject> boomRef(boom);
    ASSERT_TRUE(StepUntil([&] { return !boomRef; }, 4.0)) << "the explosion removes itself";
}

TEST_F(BossHazardTest, CloudHitPointsAreATenthOfTheBossCountedUp) {
    struct Case {
        int boss, cloud;
    };
    // The tenth is cut to a whole number, not rounded: 2468 gives 246, 1999 gives 199 and 1005
    // gives 100.
    for (const Case& c : {Case{2468, 246}, Case{1999, 199}, Case{1000, 100}, Case{1005, 100}}) {
        Field();
        HelmetBoss* b = BossStage(c.boss);
        ASSERT_NE(b, nullptr);
        BaseBall* weak = Ball(Vector3(-2.0f, 6.0f, 0.0f), 1, 10);
        b->thunderCloudTarget = weak->gameObject();
        // Entering this state swaps the target: thunderCloudTarget holds the weak ball before the
        // call and the cloud made in its place after it.
        b->BossChangeState(HelmetBossThunderCloud::Instance());
        auto* cloud = b->thunderCloudTarget->GetComponent<BossSkillThunderCloud>();
        ASSERT_NE(cloud, nullptr) << "the cloud took the weak ball's place";
        EXPECT_TRUE(weak->dead);
        EXPECT_EQ(cloud->transform()->position().x, -2.0f);
        EXPECT_EQ(cloud->MaxBlood(), c.cloud) << c.boss;
        EXPECT_LT(cloud->Blood(), c.cloud / 10) << "the count starts low";
        App::StepSeconds(2.95, kBossDt);
        EXPECT_EQ(cloud->Blood(), c.cloud);
        EXPECT_EQ(cloud->textMesh->text, std::to_string(c.cloud));
        EXPECT_NEAR(cloud->transform()->position().y, 12.0f, 0.05f) << "rising to its height";
        // Clearing the boss does not take the cloud along, so the chapter event is sent as well
        // before the next case.
        BossMgr::Instance()->ClearBoss();
        EventMgr::DispachEvent(EventName::CLEAR_CHAPTER);
        App::Step(kBossDt);
    }
}

TEST_F(BossHazardTest, AHitDuringTheCountKillsOnlyWhenItReachesZero) {
    // A hit of 300 during the count destroys the cloud with one explosion.
    auto* cloud = Make<BossSkillThunderCloud>(kCloud, Vector3(0.0f, 6.0f, 0.0f));
    cloud->OnInitBlood(246);
    App::StepSeconds(0.5, kBossDt);
    ASSERT_TRUE(cloud->IsCounting());
    Ref<GameObject> ref(cloud->gameObject());
    CountExplosions();
    // The cloud is still counting up, but it has a label, so the hit counts; 300 is more than the
    // full 246 and kills at any point of the count.
    GameObject* bullet = Bullet(cloud->transform()->position(), 300);
    ASSERT_TRUE(StepUntil([&] { return !BulletMgr::IsLive(bullet); }, 0.1));
    App::Step(kBossDt);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ExplosionsSince(), 1);

    // A hit of 5 past 100 is overwritten by the count.
    cloud = Make<BossSkillThunderCloud>(kCloud, Vector3(0.0f, 6.0f, 0.0f));
    cloud->OnInitBlood(246);
    // Waiting for more than 100 makes sure that a hit of 5 cannot kill.
    ASSERT_TRUE(StepUntil([&] { return cloud->Blood() > 100; }, 2.0));
    const int before = cloud->Blood();
    cloud->OnDamage(cloud->transform()->position(), 5);
    EXPECT_EQ(cloud->Blood(), before - 5);
    // The count carries on from its own progress, so the 5 lost points are gone from sight when it
    // ends at the full 246.
    App::StepSeconds(3.0, kBossDt);
    EXPECT_EQ(cloud->Blood(), 246);
    EXPECT_EQ(cloud->textMesh->text, "246");
    EXPECT_FALSE(cloud->IsCounting());
}

TEST_F(BossHazardTest, CloudChargesAndStrikesOnItsTimesAtTheXWhereItWasMade) {
    auto* cloud = Make<BossSkillThunderCloud>(kCloud, Vector3(-1.5f, 6.0f, 0.0f));
    ASSERT_NE(cloud, nullptr);
    const double t0 = engine::Time::timeAsDouble();
    std::vector<double> charges, strikes;
    std::vector<size_t> losesAt;
    bool charged = false;
    ASSERT_FALSE(StepUntil(
        [&] {
            const double t = engine::Time::timeAsDouble() - t0;
            // The tank drives under the cloud and away: 0.6 beside it for the first strike,
            // under it for the second, and the third finds it 0.6 to the other side.
            BodyAt(t < 15.0 ? -0.9f : t < 23.0 ? -1.5f : -2.1f);
            // A change of the flag is an event: turning on is the charge, turning off is the
            // strike. The loss count is noted at each strike, after the frame in which it
            // happened.
            if (cloud->canLightningStroke != charged) {
                (cloud->canLightningStroke ? charges : strikes).push_back(t);
                charged = cloud->canLightningStroke;
                if (!charged) losesAt.push_back(size_t(Count(EventName::LOSE)));
            }
            EXPECT_EQ(cloud->transform()->position().x, -1.5f);
            return false;
        },
        27.5));
    ASSERT_EQ(charges.size(), 3u);
    ASSERT_EQ(strikes.size(), 3u);
    // The cycle is 8 s, with the strike 3 s after its charge: 8 and 11, 16 and 19, 24 and 27.
    const double wantCharges[] = {8.0, 16.0, 24.0}, wantStrikes[] = {11.0, 19.0, 27.0};
    // Each timer restarts from 0, dropping what its last frame ran past: up to a frame a
    // timer, so the times may trail by a frame or two per cycle.
    for (size_t i = 0; i < 3; ++i) {
        // The allowance grows with each cycle as the lag adds up: 0.055 s for the first and 0.125
        // s for the third.
        EXPECT_NEAR(charges[i], wantCharges[i], 0.02 + 0.035 * double(i + 1)) << i;
        EXPECT_NEAR(strikes[i], wantStrikes[i], 0.02 + 0.035 * double(i + 1)) << i;
    }
    // These are running totals. At 0.6 to either side the tank is outside the cloud's reach of
    // 0.5, so the count rises at the second strike alone.
    EXPECT_EQ(losesAt, (std::vector<size_t>{0, 1, 1})) << "only the strike over the tank's body";
    EXPECT_FALSE(cloud->IsInvincible);
}

TEST_F(BossHazardTest, OnlyClearChapterRemovesTheHazards) {
    HelmetBoss* b = BossStage(500);
    ASSERT_NE(b, nullptr);
    std::vector<Ref<GameObject>> live;
    live.emplace_back(Make<BossSkillIceWall>(kWall, Vector3(0.0f, 7.0f, 0.0f))->gameObject());
    live.emplace_back(Make<BossSkillBlastFireBall>(kFireBall, Vector3(2.0f, 8.0f, 0.0f))->gameObject());
    live.emplace_back(Make<BossSkillThunderCloud>(kCloud, Vector3(-2.0f, 6.0f, 0.0f))->gameObject());
    App::Step(kBossDt);
    // A hit worth all of the boss's blood kills it at once; 2.3 s later the boss is gone and the
    // game is won.
    b->OnDamage(b->transform()->position(), b->Blood());  // the boss's death and its sweep
    App::StepSeconds(2.3, kBossDt);
    ASSERT_EQ(BossMgr::Instance()->Boss(), nullptr);
    ASSERT_EQ(model->gameState, GAME_STATE::WIN);
    for (auto& r : live) EXPECT_TRUE(r) << "still there after the boss's death";
    StartStage(110);  // a stage start
    App::Step(kBossDt);
    for (auto& r : live) EXPECT_TRUE(r) << "and after a stage start";
    // The base is taken just before the event, so explosions from the boss's death are not
    // credited to the hazards.
    CountExplosions();
    EventMgr::DispachEvent(EventName::CLEAR_CHAPTER);
    App::Step(kBossDt);
    for (auto& r : live) EXPECT_FALSE(r) << "gone with the stage";
    // Exactly one explosion for three hazards: the wall and the fireball are removed without one.
    EXPECT_EQ(ExplosionsSince(), 1) << "the cloud bursts";
    // Names whatever still carries the tag, including objects that the three Refs do not cover.
    for (GameObject* o : GameObject::FindGameObjectsWithTag("bossSkill")) ADD_FAILURE() << o->name();
}

}  // namespace
