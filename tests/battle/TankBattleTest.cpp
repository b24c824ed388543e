// Whole battles on the real start scene, headless: stage 101 started the way the stage map
// starts it, played by a scripted finger to its win, and lost to a ball that reaches the tank.
#include <gtest/gtest.h>

#include <vector>

#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleModel.h"
#include "battle/flow/StageMgr.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/Player101.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "framework/FrameworkFixture.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/GameControl.h"
#include "framework/core/PlayerModel.h"
#include "framework/resources/AudioMgr.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/stagemap/StageNodeModule.h"

using namespace engine;
using GAME_STATE = BattleModel::GAME_STATE;

namespace {

constexpr double kDt = 1.0 / 60.0;

class TankBattleTest : public vt_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        BulletMgr::pool.Clear();
        PlayerMgr::pool.Clear();
        model = BattleModel::Instance();
    }
    void TearDown() override {
        ScriptedInput::Clear();
        FrameworkTest::TearDown();
        BulletMgr::pool.Clear();
        PlayerMgr::pool.Clear();
    }

    // Boots the start scene with a player who has done the first battle's guide, and waits for
    // the loading screen to hand over to the menu.
    void Boot() {
        ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
        for (int i = 0; i < 120 && !model->playerModel; ++i) App::Step(kDt);
        ASSERT_TRUE(model->playerModel) << "start-up made the player record";
        model->playerModel->isCommonGuide = true;
        App::StepSeconds(1.5, kDt);
        ASSERT_TRUE(GameControl::IsDirectorReady());
        ASSERT_NE(PlayerMgr::Instance(), nullptr);
        ASSERT_NE(BulletMgr::Instance(), nullptr);
        ASSERT_TRUE(BallMgr::instance);
        ASSERT_NE(StageMgr::Instance(), nullptr);
        EventMgr::AddEventListener(EventName::PLAYER_DEAD, this, [this](const EventArg&) { ++deaths; });
        EventMgr::AddEventListener(EventName::KILL_BALL, this, [this](const EventArg&) { ++kills; });
    }
    // The stage map starts the stage, as the player's start button does.
    void StartStage(int id) {
        auto* map = UIModuleMgr::Instance()->GetModule<StageNodeModule>();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->SetCurrGameLevel(id / 100 - 1));
        ASSERT_TRUE(map->EnterStage(id % 100));
        App::Step(kDt);
        ASSERT_EQ(model->gameState, GAME_STATE::PLAYING);
        ASSERT_NE(PlayerMgr::Player(), nullptr);
    }
    Vector2 Screen(float worldX, float worldY) const {
        Vector3 s = Camera::main()->WorldToScreenPoint(Vector3(worldX, worldY, 0.0f));
        return Vector2(s.x, s.y);
    }

    BattleModel* model = nullptr;
    int deaths = 0, kills = 0;
};

TEST_F(TankBattleTest, ScriptedFingerPlaysStage101ToItsWin) {
    Boot();
    // An upgraded tank: fans of five bullets.
    model->playerModel->fireSpeedLevel = 10;
    model->playerModel->firePowerLevel = 6;
    StartStage(101);
    auto* tank = static_cast<Player101*>(PlayerMgr::Player());
    ASSERT_NE(tank, nullptr);
    const int quantity = StageMgr::Instance()->BallQuantity();
    ASSERT_GT(quantity, 0);

    // The finger goes down and sweeps the field from side to side, never lifting.
    InputScript s;
    s.Press(Screen(0.0f, 1.0f)).Wait();
    for (int sweep = 0; sweep < 40; ++sweep) s.Drag(Screen(-3.8f, 1.0f), 120).Wait().Drag(Screen(3.8f, 1.0f), 120).Wait();
    ScriptedInput::Play(s);

    float left = 0, right = 0;
    int bulletsSeen = 0;
    double t0 = Time::timeAsDouble();
    while (model->gameState == GAME_STATE::PLAYING && Time::timeAsDouble() - t0 < 150.0) {
        App::Step(kDt);
        float x = tank->caterpillar->transform()->position().x;
        left = std::min(left, x);
        right = std::max(right, x);
        bulletsSeen = std::max(bulletsSeen, BulletMgr::Instance()->LiveCount());
    }
    EXPECT_EQ(model->gameState, GAME_STATE::HOME) << "the normal stage's win goes home";
    EXPECT_EQ(model->killBalls, quantity);
    EXPECT_EQ(kills, quantity);
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(tank->isOver);
    EXPECT_EQ(tank->status, Player101::stateAni::win);
    EXPECT_LT(left, -3.0f) << "the tank went along with the finger";
    EXPECT_GT(right, 3.0f);
    EXPECT_GT(bulletsSeen, 10);
}

TEST_F(TankBattleTest, BallReachingTheTankLosesTheStage) {
    Boot();
    StartStage(101);
    auto* tank = static_cast<Player101*>(PlayerMgr::Player());
    ASSERT_NE(tank, nullptr);
    int losses = 0;
    EventMgr::AddEventListener(EventName::LOSE, this, [&](const EventArg&) { ++losses; });
    // No finger on the field: nothing is fired, and a ball dropped over the tank falls onto it.
    BallData d;
    d.movingCenter = false;
    d.speedx = 0.0f;
    ASSERT_NE(BallMgr::instance->CreateBall("NormalBall", Vector3(0.0f, 4.0f, 0.0f), 1, 50, &d), nullptr);
    double t0 = Time::timeAsDouble();
    while (model->gameState == GAME_STATE::PLAYING && Time::timeAsDouble() - t0 < 60.0) App::Step(kDt);
    EXPECT_EQ(model->gameState, GAME_STATE::DEAD);
    EXPECT_EQ(deaths, 1) << "\"player_dead\" once";
    EXPECT_GE(losses, 1);
    EXPECT_EQ(tank->status, Player101::stateAni::lose);
    EXPECT_EQ(tank->body->mainTexture(), Resources::Load<Texture2D>(Player101::kLoseTexture));
    // Further contacts change nothing.
    App::StepSeconds(2.0, kDt);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(model->gameState, GAME_STATE::DEAD);
}

}  // namespace

namespace {

class FirstBattleTest : public vt_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        BulletMgr::pool.Clear();
        PlayerMgr::pool.Clear();
    }
    void TearDown() override {
        FrameworkTest::TearDown();
        BulletMgr::pool.Clear();
        PlayerMgr::pool.Clear();
    }
};

// A fresh install: the loading panel hands over straight into level 1 of the first map.
TEST_F(FirstBattleTest, FreshInstallEntersStage101WithItsTank) {
    int starts = 0, cars = 0;
    EventMgr::AddEventListener(EventName::START_CHAPTER, this, [&](const EventArg&) { ++starts; });
    EventMgr::AddEventListener(EventName::UPDATE_CAR, this, [&](const EventArg&) { ++cars; });
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    App::StepSeconds(0.9, kDt);
    EXPECT_EQ(starts, 0) << "nothing starts before the loading panel's second";
    App::StepSeconds(0.3, kDt);
    BattleModel* model = BattleModel::Instance();
    ASSERT_TRUE(model->playerModel);
    EXPECT_FALSE(model->playerModel->isCommonGuide);
    EXPECT_EQ(model->Chapter(), 101);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(cars, 1);
    EXPECT_EQ(model->gameState, GAME_STATE::PLAYING);
    EXPECT_NE(PlayerMgr::Player(), nullptr) << "the tank stands on the field";
}

}  // namespace
