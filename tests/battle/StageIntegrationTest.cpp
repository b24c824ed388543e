// The real start scene on a record whose guide is done: once start-up has handed over, the
// stage map's start of stage 101 puts the stage on and its waves spawn their balls on time.
#include <gtest/gtest.h>

#include <vector>

#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleModel.h"
#include "battle/flow/RenderControl.h"
#include "battle/flow/StageMgr.h"
#include "engine/core/App.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/FileMgr.h"
#include "framework/core/GameControl.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/NetTime.h"
#include "framework/core/SaveGame.h"
#include "framework/core/SerializeMgr.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/hud/BattlePanel.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/stagemap/StageNodeModule.h"
#include "StageFixture.h"

namespace {

using GAME_STATE = BattleModel::GAME_STATE;

class StageIntegrationTest : public ::testing::Test {
protected:
    std::string data;
    std::function<std::string()> savedNet;

    void SetUp() override {
        data = vt_test::CaseDir("data");
        vt_test::BootHeadless(13, data);
        engine::App::ResetWorld();
        EventMgr::ResetForTests();
        BattleModel::ResetForTests();
        // No network: the start-up's time request fails at once, and so do the saves'.
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});
        savedNet = SaveGame::netTime;
        SaveGame::netTime = [] { return std::string(); };

        PlayerModel record = PlayerModel::NewRecord();
        record.isCommonGuide = true;
        GlobalConfig::FilePath = data;
        ASSERT_TRUE(FileMgr::WriteFile("player", SerializeMgr::Serialize(record)));
    }
    void TearDown() override {
        SaveGame::WaitForSaves();
        SaveGame::netTime = savedNet;
        engine::App::ResetWorld();
        EventMgr::ResetForTests();
        BattleModel::ResetForTests();
    }
    static void Step(int n = 1) { engine::App::StepFrames(n, 1.0 / 60.0); }

    // The stage map enters level `level` of map `map`, as its start button does (`mapId`, the
    // map's render index, is the map module's own).
    static void EnterStage(int map, int level, int mapId) {
        auto* module = UIModuleMgr::Instance()->GetModule<StageNodeModule>();
        ASSERT_NE(module, nullptr);
        ASSERT_TRUE(module->SetCurrGameLevel(map));
        ASSERT_EQ(module->mapId[size_t(map)], mapId);
        ASSERT_TRUE(module->EnterStage(level));
    }
};

TEST_F(StageIntegrationTest, StageOneOneSpawnsItsWavesOnTime) {
    vt_test::LogCapture log;
    ASSERT_TRUE(engine::LoadScene("Scenes/Start.scene"));
    for (int i = 0; i < 120 && !GameControl::IsDirectorReady(); ++i) Step();
    ASSERT_TRUE(GameControl::IsDirectorReady());
    BattleModel* model = BattleModel::Instance();
    ASSERT_NE(model->GetPlayerModel(), nullptr);
    EXPECT_TRUE(model->GetPlayerModel()->isCommonGuide);
    EXPECT_EQ(model->Chapter(), 101) << "a new player's current stage";
    EXPECT_NEAR(BattleModel::SCREEN_RIGHT, 4.871f, 0.001f);

    StageMgr* stage = StageMgr::Instance();
    BallMgr* balls = BallMgr::instance.get();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(balls, nullptr);
    const StageJsonData* s101 = nullptr;
    auto it = stage->stageDatas[0].find(101);
    ASSERT_NE(it, stage->stageDatas[0].end());
    s101 = &it->second;
    ASSERT_EQ(s101->Wave.size(), 2u);
    const int firstWave = s101->Wave[0].Quantity, secondWave = s101->Wave[1].Quantity;
    const float secondDelay = float(s101->Wave[1].Delay);

    EnterStage(0, 1, 1);
    EXPECT_EQ(model->gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(stage->BallQuantity(), firstWave + secondWave) << "stage 101 holds level-1 balls only";

    // The first wave starts on the next frame and spawns a ball every 0.5 s.
    const int start = engine::Time::frameCount() + 1;
    std::vector<int> spawnFrames;
    size_t seen = 0;
    const int secondStart = vt_test::FrameDelayReached(start, secondDelay);
    while (engine::Time::frameCount() < secondStart + 30 * secondWave + 5) {
        Step();
        for (; seen < balls->balls.size(); ++seen) {
            spawnFrames.push_back(engine::Time::frameCount());
            BaseBall* b = balls->balls[seen].get();
            ASSERT_NE(b, nullptr);
            engine::Vector3 p = b->transform()->position();
            EXPECT_NEAR(std::fabs(p.x), 5.0f, 1e-4f) << "balls come in at x -5 or 5";
            const BallJsonData* row = balls->FindRow(1001);
            ASSERT_NE(row, nullptr);
            EXPECT_GE(p.y, float(row->MinHigh));
            EXPECT_LE(p.y, float(row->MaxHigh));
            EXPECT_EQ(b->level, 1);
            EXPECT_EQ(b->maxBlood, s101->Wave[seen < size_t(firstWave) ? 0 : 1].BallData[0].BallBlood);
        }
    }
    std::vector<int> expected;
    for (int i = 1; i <= firstWave; ++i) expected.push_back(start + 30 * i);
    for (int i = 1; i <= secondWave; ++i) expected.push_back(secondStart + 30 * i);
    EXPECT_EQ(spawnFrames, expected) << "nothing destroys the balls, so the second wave waits for its delay";
    EXPECT_EQ(model->gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(stage->waveState, WaveState::NULL_);
    for (auto& [type, text] : log.lines) EXPECT_NE(type, engine::LogType::Error) << text;
}

// Every ball of the stage destroyed as it comes: each wave starts on the frame after the
// field empties, and the last death wins the stage once.
TEST_F(StageIntegrationTest, ClearingEveryBallWinsStageOneOneOnce) {
    ASSERT_TRUE(engine::LoadScene("Scenes/Start.scene"));
    for (int i = 0; i < 120 && !GameControl::IsDirectorReady(); ++i) Step();
    ASSERT_TRUE(GameControl::IsDirectorReady());
    int saves = 0;
    EventMgr::AddEventListener(EventName::SAVE_GAME, &saves, [&saves](const EventArg&) { ++saves; });

    EnterStage(0, 1, 1);
    BattleModel* model = BattleModel::Instance();
    StageMgr* stage = StageMgr::Instance();
    BallMgr* balls = BallMgr::instance.get();
    const int quantity = stage->BallQuantity();
    ASSERT_GT(quantity, 0);
    int frames = 0;
    while (model->gameState == GAME_STATE::PLAYING && frames < 60 * 20) {
        Step();
        ++frames;
        // Hits that leave a ball at 0 hit points, as bullets would.
        std::vector<engine::Ref<BaseBall>> live = balls->balls;
        for (auto& b : live)
            if (BaseBall* ball = b.get()) ball->OnDamage(ball->maxBlood, engine::Vector3(0.0f));
    }
    ASSERT_EQ(model->gameState, GAME_STATE::HOME) << "won after " << frames << " frames";
    EXPECT_EQ(model->killBalls, quantity);
    // Two waves of two balls, each ball 0.5 s after the one before, each wave on the frame
    // after the field emptied: well before the second wave's 12 s delay.
    EXPECT_LT(frames, 60 * 3);
    const int savesAtWin = saves;
    Step(60);
    EXPECT_EQ(saves, savesAtWin) << "won once";
    EXPECT_EQ(model->gameState, GAME_STATE::HOME);
}

// A stage the battle cannot play is refused by the stage map's own start: the first battle's
// hand-over goes to the menu instead, and a start from the menu leaves the menu up.
TEST_F(StageIntegrationTest, AStageThatCannotBePlayedIsRefusedWhereItWasAskedFor) {
    PlayerModel record = PlayerModel::NewRecord();  // the first battle is still to come
    ASSERT_TRUE(FileMgr::WriteFile("player", SerializeMgr::Serialize(record)));
    vt_test::LogCapture log;
    ASSERT_TRUE(engine::LoadScene("Scenes/Start.scene"));
    Step();
    StageMgr* stage = StageMgr::Instance();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->CanPlayStage(101, false));
    stage->stageDatas[0].erase(101);  // as if its row had been refused
    EXPECT_FALSE(stage->CanPlayStage(101, false));
    for (int i = 0; i < 120 && !UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>(); ++i) Step();
    BattleModel* model = BattleModel::Instance();
    EXPECT_NE(UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>(), nullptr) << "handed over to the menu";
    EXPECT_NE(model->gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(model->Chapter(), 101);
    int refusals = 0;
    for (auto& [type, text] : log.lines) refusals += text.find("stage start refused: stage 101") != std::string::npos;
    EXPECT_EQ(refusals, 1);

    auto* map = UIModuleMgr::Instance()->GetModule<StageNodeModule>();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->EnterStage(1));
    EXPECT_NE(UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>(), nullptr) << "the menu stays";
    EXPECT_EQ(UIMgr::Instance()->GetActiveUIPanel<BattlePanel>(), nullptr);
    EXPECT_NE(model->gameState, GAME_STATE::PLAYING);
    EXPECT_TRUE(map->EnterStage(2)) << "a playable stage still starts";
    EXPECT_EQ(model->gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(model->Chapter(), 102);
}

}  // namespace
