// The skills and the feedback on the real start scene: the combo panel opened once start-up
// has read the panel table, the camera shaking on a death, the battle panel crediting a dead
// ball's energy to the big skill 0.5 s later, and a swipe's missiles clearing the field.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/feedback/CameraControl.h"
#include "battle/feedback/ComboSystem.h"
#include "battle/flow/BattleModel.h"
#include "battle/flow/RenderControl.h"
#include "battle/skills/GuidedMissile.h"
#include "battle/skills/GuidedMissileSkill.h"
#include "battle/skills/SkillMgr.h"
#include "battle/tank/Player101.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/App.h"
#include "engine/core/Camera.h"
#include "engine/core/Resources.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/FileMgr.h"
#include "framework/core/GameControl.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/NetTime.h"
#include "framework/core/SaveGame.h"
#include "framework/core/SerializeMgr.h"
#include "framework/ui/UIMgr.h"
#include "StageFixture.h"

namespace {

using GAME_STATE = BattleModel::GAME_STATE;

// Boots the game headless with its own data folder and resets the world, events and battle model
// on both sides of a test, since these are shared by the whole process.
class SkillBattleTest : public ::testing::Test {
protected:
    std::string data;
    // The network time hook is static, so the original is kept here and put back in TearDown.
    std::function<std::string()> savedNet;

    void SetUp() override {
        data = vt_test::CaseDir("data");
        vt_test::BootHeadless(13, data);
        engine::App::ResetWorld();
        EventMgr::ResetForTests();
        BattleModel::ResetForTests();
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});
        savedNet = SaveGame::netTime;
        // Replaced by a function that returns at once, so saving doesn't depend on a network.
        SaveGame::netTime = [] { return std::string(); };
        PlayerModel record = PlayerModel::NewRecord();
        record.isCommonGuide = true;
        // The folder must be set before the record is written, and both before the scene loads, so
        // that start-up finds this player.
        GlobalConfig::FilePath = data;
        ASSERT_TRUE(FileMgr::WriteFile("player", SerializeMgr::Serialize(record)));
    }
    void TearDown() override {
        // Pending saves are finished first, while the replaced hook is still in place and the
        // world still exists.
        SaveGame::WaitForSaves();
        SaveGame::netTime = savedNet;
        engine::App::ResetWorld();
        EventMgr::ResetForTests();
        BattleModel::ResetForTests();
    }
    // Fixed frames of 1/60 s turn frame counts into times: 30 steps are half a second.
    static void Step(int n = 1) { engine::App::StepFrames(n, 1.0 / 60.0); }
    // The chapter is chosen and the battle panel opened before START_CHAPTER goes out, so both are
    // there when the event's handlers run.
    static void EnterFirstStage() {
        if (RenderControl* render = RenderControl::Instance()) render->InitRender(1);
        BattleModel::Instance()->SetChapter(101);
        UIMgr::Instance()->OpenPanel("BattlePanel");
        EventMgr::DispachEvent(EventName::START_CHAPTER);
        EventMgr::DispachEvent(EventName::UPDATE_CAR);
    }
    static int OpenedPanels(std::string_view name) {
        int n = 0;
        // Matches part of the name, because an instantiated panel may carry a suffix, and skips
        // empty stack entries.
        for (auto& p : UIMgr::Instance()->PanelStack())
            if (p && p->gameObject()->name().find(name) != std::string::npos) ++n;
        return n;
    }
};

// One continuous run through start-up, a ball's death and a swipe skill; each part builds on the
// state the previous one left.
TEST_F(SkillBattleTest, ADeadBallShakesCountsAndFillsTheBarAndASwipesMissilesFly) {
    vt_test::LogCapture log;
    ASSERT_TRUE(engine::LoadScene("Scenes/Start.scene"));
    // Start-up takes several frames; the limit of 120, or 2 s, turns a hang into a failed
    // assertion.
    for (int i = 0; i < 120 && !GameControl::IsDirectorReady(); ++i) Step();
    ASSERT_TRUE(GameControl::IsDirectorReady());
    auto* combo = engine::GameObject::Find("GameMain")->GetComponent<ComboSystem>();
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->PanelOpened());
    EXPECT_EQ(OpenedPanels("ComboPanel"), 1);
    engine::Camera* cam = BattleModel::Instance()->MainCamera.get();
    ASSERT_NE(cam, nullptr);
    auto* shake = cam->gameObject()->GetComponent<CameraControl>();
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->originalPos, engine::Vector3(0.0f, 5.0f, -15.0f)) << "rest is the battle view";

    EnterFirstStage();
    SkillMgr* skills = SkillMgr::Instance();
    ASSERT_NE(skills, nullptr);
    ASSERT_TRUE(skills->HasActiveSkill());
    BallMgr* balls = BallMgr::Instance();
    // Balls appear some time after the stage starts, so up to 2 s are allowed for the first one.
    for (int i = 0; i < 120 && balls->balls.empty(); ++i) Step();
    ASSERT_FALSE(balls->balls.empty());
    BaseBall* ball = balls->balls.front().get();
    // Read before the kill, so the later comparison doesn't touch a ball that may be gone.
    const int energy = ball->dragEnergy;
    ASSERT_GT(energy, 0);
    // Below the maximum, one ball can't fill the bar, so the energy must later equal this amount
    // exactly.
    ASSERT_LT(energy, skills->ActiveSkillMaxEnergy);

    // Damage equal to the full blood kills in a single hit, and the combo counts it within the
    // call, before any step.
    ball->OnDamage(ball->maxBlood, engine::Vector3(0.0f));
    EXPECT_EQ(combo->ComboCount(), 1);
    Step();
    EXPECT_NE(cam->transform()->localPosition(), shake->originalPos) << "the death jolts the camera";
    EXPECT_EQ(skills->ActiveSkillEnergy, 0) << "the star is still flying";
    // With the step above this makes 31 frames, about 0.517 s: just past the 0.5 s delay, and long
    // enough for the shake to settle at rest.
    Step(30);
    EXPECT_EQ(skills->ActiveSkillEnergy, energy);
    EXPECT_EQ(cam->transform()->localPosition(), shake->originalPos);

    // A charge spent: five missiles, gone again with the loss's clearing.
    skills->ActiveSkillAvailableEneray = 1;
    ASSERT_TRUE(skills->UseActiveSkill());
    // A third of a second, enough for all five missiles to be launched.
    Step(20);
    auto* launcher = dynamic_cast<GuidedMissileSkill*>(skills->activeSkill.get());
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->muzzleList.size(), 5u);
    EventMgr::DispachEvent(EventName::LOSE);
    Step();
    // The list keeps its entries; what is checked is that each reference has gone empty.
    for (auto& m : launcher->muzzleList) EXPECT_FALSE(m);
    // The capture was opened before the scene was loaded, so an error anywhere in the run fails
    // the test and prints its text.
    for (auto& [type, text] : log.lines) EXPECT_NE(type, engine::LogType::Error) << text;
}

}  // namespace
