// Buffs on the real tank: timing, restarts, the ends of a stage, the freeze's floating
// balls, the fire increase, and the manager's lists across a tank change.
#include <gtest/gtest.h>

#include <cmath>

#include "BuffFixture.h"
#include "battle/flow/BattleControl.h"
#include "battle/buffs/FrozenBuff.h"
#include "battle/buffs/ShieldBuff.h"
#include "battle/tank/ShieldView.h"
#include "battle/tank/PlayerView.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Steps of 1/60 would round at each addition, so a ten-second sum could land on either side of the
// limit and the boundary checks would be unreliable.
constexpr double kDt64 = 1.0 / 64.0;  // exact in binary: 640 frames are exactly 10 s

class BuffTest : public vt_test::BuffField {
protected:
    // The base class sets up the managers first, then the tank is made. A failed ASSERT here makes
    // gtest skip the test body, so the tests may use tank without a check.
    void SetUp() override {
        BuffField::SetUp();
        ASSERT_NE(MakeTank(), nullptr);
    }
};

// The limit is strict: 640 frames add up to 10 s and the shield is still listed, the 641st brings
// 10.015625 s and ends it.
TEST_F(BuffTest, ShieldEndsOnlyPastTenSecondsAndRidesOnTheBody) {
    BuffMgr::AddBuff("ShieldBuff");
    ShieldBuff* shield = Buff<ShieldBuff>();
    ASSERT_NE(shield, nullptr);
    ASSERT_TRUE(shield->shield);
    EXPECT_EQ(shield->shield->transform()->parent(), tank->caterpillar->transform()) << "tank 101 moves its body";
    EXPECT_EQ(shield->shield->transform()->localPosition(), Vector3(0, 1, 0));
    EXPECT_NE(shield->shield->GetComponent<ShieldView>(), nullptr);
    EXPECT_EQ(shield->shield->GetComponent<ShieldView>()->shieldType, ShieldView::ShieldType::PLAYER_SHIELD);

    Step(640, kDt64);
    EXPECT_TRUE(BuffMgr::BuffExit("ShieldBuff")) << "exactly 10 s is not past 10 s";
    Step(1, kDt64);
    EXPECT_FALSE(BuffMgr::BuffExit("ShieldBuff"));
    // The buff leaves the list first; its object and component are checked one frame later, when
    // their removal has gone through.
    Step(1, kDt64);
    EXPECT_EQ(Count("BuffShield2(Clone)"), 0);
    EXPECT_EQ(Buff<ShieldBuff>(), nullptr);
    // The pickup is the single report, so the expiry must not add a second entry.
    EXPECT_EQ(reports.acquired, std::vector<std::string>{"ShieldBuff"});
}

// The second pickup comes at 5 s and sets the timer back to zero. The shield is still there 640
// frames later, 15 s after the first pickup, and ends on the next frame, so the durations neither
// run side by side nor add up to 20 s.
TEST_F(BuffTest, SecondShieldRestartsTheSameShield) {
    BuffMgr::AddBuff("ShieldBuff");
    ShieldBuff* first = Buff<ShieldBuff>();
    Step(320, kDt64);
    BuffMgr::AddBuff("ShieldBuff");
    EXPECT_EQ(Buff<ShieldBuff>(), first);
    EXPECT_EQ(tank->gameObject()->GetComponents<ShieldBuff>().size(), 1u);
    EXPECT_EQ(Count("BuffShield2(Clone)"), 1);
    Step(640, kDt64);
    EXPECT_TRUE(BuffMgr::BuffExit("ShieldBuff"));
    Step(1, kDt64);
    EXPECT_FALSE(BuffMgr::BuffExit("ShieldBuff"));
    EXPECT_EQ(reports.acquired.size(), 2u) << "a restart is a pickup for the tasks too";
}

// One way of ending the buffs: isForce goes to RemoveAllBuff, helpersStay says whether
// SeperateBuff and its helper must survive it.
struct RemoveAllCase {
    bool isForce;
    bool helpersStay;
};
class RemoveAllTest : public BuffTest, public ::testing::WithParamInterface<RemoveAllCase> {};

TEST_P(RemoveAllTest, ForceDecidesWhetherThePermanentBuffStays) {
    BallBuffMgr::iceDebuffDic.clear();
    BaseBall* ball = Ball(Vector3(3, 5, 0), 0.0f);
    ASSERT_NE(ball, nullptr);
    BuffMgr::AddBuff("ShieldBuff");
    BuffMgr::AddBuff("FrozenBuff");
    BuffMgr::AddBuff("SeperateBuff");
    // This frame lets the freeze reach the ball, so the checks after the removal start from a ball
    // that is really held and snow that is really there.
    Step();
    ASSERT_EQ(Count("a_xuehua(Clone)"), 1);
    ASSERT_FALSE(ball->canMove);

    BuffMgr::RemoveAllBuff(GetParam().isForce);
    Step();
    EXPECT_FALSE(BuffMgr::BuffExit("ShieldBuff"));
    EXPECT_FALSE(BuffMgr::BuffExit("FrozenBuff"));
    EXPECT_TRUE(ball->canMove) << "the freeze's end frees the balls";
    EXPECT_EQ(Count("a_xuehua(Clone)"), 0);
    EXPECT_EQ(Count("BuffShield2(Clone)"), 0);
    // SeperateBuff is the permanent one: without force it stays as the single list entry with its
    // one helper, with force the list ends up empty.
    EXPECT_EQ(BuffMgr::BuffExit("SeperateBuff"), GetParam().helpersStay);
    EXPECT_EQ(Count("Player4(Clone)"), GetParam().helpersStay ? 1 : 0);
    EXPECT_EQ(BuffMgr::Instance()->buffs.size(), GetParam().helpersStay ? 1u : 0u);
}
INSTANTIATE_TEST_SUITE_P(Ends, RemoveAllTest,
                         ::testing::Values(RemoveAllCase{false, true}, RemoveAllCase{true, false}));

// A falling ball does not go on falling: thrown at -0.05 from height 5, it is above its start
// after 10 frames. The rising one gains 0.7125 in 60 frames, far less than the 3.0 that a constant
// 0.1 at half rate would give, so its float loses speed.
TEST_F(BuffTest, FrozenBallsFloatAtTheSpeedTheyHad) {
    // Finger down: full rate. Pressed a frame ahead, so the tank has lowered the flag.
    ScriptedInput::Play(InputScript().Press(Screen(0.0f)));
    Step();
    ASSERT_FALSE(model->MouseUping);
    BaseBall* falling = Ball(Vector3(-3, 5, 0), -0.05f);
    BaseBall* rising = Ball(Vector3(3, 5, 0), 0.1f);
    ASSERT_TRUE(falling && rising);
    BuffMgr::AddBuff("FrozenBuff");
    EXPECT_TRUE(BuffMgr::BuffExit("FrozenBuff"));
    Step(10);
    EXPECT_NEAR(falling->transform()->position().y, 5.12125f, 1e-4f);
    Step(50);
    EXPECT_NEAR(rising->transform()->position().y, 5.7125f, 1e-4f);
    // The ball was created with a sideways speed of 0.03, so an exact match shows that x was not
    // touched at all.
    EXPECT_EQ(falling->transform()->position().x, -3.0f) << "no sideways motion while frozen";
}

// One frame moves the ball by speed 0.1 times 0.5 times the slow factor 0.2, from 5 to 5.01. The
// move uses the speed from before gravity, and gravity is then added in full, not scaled by the
// slow factor.
TEST_F(BuffTest, FreezeSlowsToAFifthWithTheFingerLiftedAndHoldsInPause) {
    Step();
    ASSERT_TRUE(model->MouseUping) << "no finger on the field";
    BaseBall* b = Ball(Vector3(0, 5, 0), 0.1f);
    BuffMgr::AddBuff("FrozenBuff");
    Step();
    EXPECT_NEAR(b->transform()->position().y, 5.0f + 0.1f * 0.5f * 0.2f, 1e-6f);
    EXPECT_NEAR(b->speedy, 0.1f + BattleModel::GRAVITY, 1e-6f);
    BattleControl::SetGameState(GAME_STATE::PAUSE);
    const float before = b->transform()->position().y;
    Step();
    EXPECT_GT(b->transform()->position().y, before) << "the freeze keeps working in a pause";
}

TEST_F(BuffTest, BallsSpawnedInTheFreezeFloatAndAllMoveAgainAtItsEnd) {
    BaseBall* old = Ball(Vector3(-3, 6, 0), 0.0f);
    BuffMgr::AddBuff("FrozenBuff");
    Step(30);
    BaseBall* late = Ball(Vector3(3, 6, 0), -0.08f);
    // The late ball joins a freeze that is already running. At -0.08 a frame it would soon be far
    // below 5.8 if the freeze held only the balls present at the pickup.
    Step(120);
    EXPECT_FALSE(late->canMove);
    EXPECT_GT(late->transform()->position().y, 5.8f) << "a late ball floats too instead of falling";
    EXPECT_FALSE(old->canMove);
    // Ten more seconds pass the limit for certain, because the timer already ran during the frames
    // above.
    StepSeconds(10.0);
    EXPECT_FALSE(BuffMgr::BuffExit("FrozenBuff"));
    EXPECT_TRUE(old->canMove);
    EXPECT_TRUE(late->canMove);
    EXPECT_EQ(Count("a_xuehua(Clone)"), 0);
}

// A restart replaces the snow object instead of keeping it; the count of one shows that the old
// snow does not linger beside the new.
TEST_F(BuffTest, FreezeRenewsItsSnowOnARestart) {
    BuffMgr::AddBuff("FrozenBuff");
    Step();
    GameObject* first = Buff<FrozenBuff>()->particleFrozen.get();
    BuffMgr::AddBuff("FrozenBuff");
    Step();
    EXPECT_NE(Buff<FrozenBuff>()->particleFrozen.get(), first);
    EXPECT_EQ(Count("a_xuehua(Clone)"), 1);
}

TEST_F(BuffTest, ATankChangeEndsTheOldTanksFreezeAndFireIncrease) {
    BaseBall* b = Ball(Vector3(3, 6, 0), 0.0f);
    BuffMgr::AddBuff("FrozenBuff");
    BuffMgr::AddBuff("FireIncreaseBuff");
    Step(5);
    ASSERT_FALSE(b->canMove);
    ASSERT_NE(MakeTank(), nullptr);
    // The lists must be empty as soon as the new tank is made, before any frame runs. The ball,
    // the snow and the damage are checked after two more frames.
    EXPECT_FALSE(BuffMgr::BuffExit("FrozenBuff"));
    EXPECT_FALSE(BuffMgr::BuffExit("FireIncreaseBuff"));
    EXPECT_TRUE(BuffMgr::Instance()->buffs.empty());
    Step(2);
    EXPECT_TRUE(b->canMove) << "no ball stays frozen for good";
    EXPECT_EQ(Count("a_xuehua(Clone)"), 0);
    EXPECT_FLOAT_EQ(model->Damage(), 1.0f);
}

TEST_F(BuffTest, FireIncreaseDoublesTheDamageAndSwapsTheOlderViewsBullet) {
    // The view is added before the pickup so that the buff has a bullet texture to swap.
    auto* view = tank->gameObject()->AddComponent<PlayerView>();
    auto* strong = Resources::Load<Texture2D>("Bullet/bullet_1_2");
    auto* plain = Resources::Load<Texture2D>("Bullet/bullet_1");
    BuffMgr::AddBuff("FireIncreaseBuff");
    EXPECT_FLOAT_EQ(model->Damage(), 2.0f);
    EXPECT_EQ(view->texture, strong);
    StepSeconds(5.0);
    BuffMgr::AddBuff("FireIncreaseBuff");  // doubles again; one end halves once
    EXPECT_FLOAT_EQ(model->Damage(), 4.0f);
    // Counted from the second pickup, 10.1 s is just past the limit. Damage goes 1, 2, 4 and back
    // to 2, while the texture returns to the plain one.
    StepSeconds(10.1);
    EXPECT_FALSE(BuffMgr::BuffExit("FireIncreaseBuff"));
    EXPECT_FLOAT_EQ(model->Damage(), 2.0f);
    EXPECT_EQ(view->texture, plain);
}

TEST_F(BuffTest, UnknownBuffAndNoTankChangeNothing) {
    {
        // The capture has its own scope, so the message about the unknown name cannot mix with the
        // one expected for the missing tank.
        vt_test::LogCapture log;
        BuffMgr::AddBuff("NoSuchBuff");
        EXPECT_TRUE(log.Contains("NoSuchBuff"));
        EXPECT_TRUE(BuffMgr::Instance()->buffs.empty());
    }
    PlayerMgr::RemovePlayer(tank->gameObject());
    // The fixture's pointer is cleared with the removal because Buff() would otherwise look up
    // components on a tank that is gone.
    tank = nullptr;
    Step();
    vt_test::LogCapture log;
    BuffMgr::AddBuff("ShieldBuff");
    EXPECT_TRUE(log.Contains("no tank"));
    EXPECT_FALSE(BuffMgr::BuffExit("ShieldBuff"));
    EXPECT_EQ(Count("BuffShield2(Clone)"), 0);
    // This covers both halves: neither the unknown name nor the pickup without a tank reaches the
    // task check.
    EXPECT_EQ(reports.acquired, std::vector<std::string>{}) << "nothing was granted";
}

}  // namespace
