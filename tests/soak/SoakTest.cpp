// Random battles on the real start scene: every stage of both tables is started the way the
// stage map starts it; a stage the battle cannot play must be refused, any other is played by
// random fingers (drags, lifts, taps, a second finger) and must end, won or lost, within a
// bound of game time. At the end the quit save must read back as the record.
//
// `make test` plays a handful of battles; VT_SOAK_SECONDS=<s> (`make soak`) keeps playing
// stages, every one in a shuffled order and then again, for that much wall time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "battle/flow/BattleModel.h"
#include "battle/flow/StageMgr.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/App.h"
#include "engine/core/Camera.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "framework/FrameworkFixture.h"
#include "framework/NrbfTestSupport.h"
#include "framework/core/FileMgr.h"
#include "framework/core/GameControl.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/SaveGame.h"
#include "framework/core/SerializeMgr.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/stagemap/StageNodeModule.h"

using namespace engine;
using GAME_STATE = BattleModel::GAME_STATE;

namespace {

constexpr double kDt = 0.1;                 // a large frame time: many battles in little time
constexpr double kBattleBound = 900.0;      // game seconds any battle may take
constexpr int kShortBattles = 4;            // battles played in `make test`

struct StageRef {
    int id;
    bool hard;
};

class SoakTest : public vt_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        BulletMgr::pool.Clear();
        PlayerMgr::pool.Clear();
        savedNet = SaveGame::netTime;
        SaveGame::netTime = [] { return std::string(); };
        // A player past the first battle's guide, with some upgrades so battles can be won.
        PlayerModel record = PlayerModel::NewRecord();
        record.isCommonGuide = true;
        record.fireSpeedLevel = 8;
        record.firePowerLevel = 8;
        GlobalConfig::FilePath = dataDir.string();
        ASSERT_TRUE(FileMgr::WriteFile("player", SerializeMgr::Serialize(record)));
    }
    void TearDown() override {
        ScriptedInput::Clear();
        SaveGame::netTime = savedNet;
        FrameworkTest::TearDown();
        BulletMgr::pool.Clear();
        PlayerMgr::pool.Clear();
    }

    Vector2 Screen(float x, float y) const {
        Vector3 s = Camera::main()->WorldToScreenPoint(Vector3(x, y, 0.0f));
        return Vector2(s.x, s.y);
    }

    // A few seconds of random fingers: drags along the tank's row, lifts, taps, and now and
    // then a second finger that comes and goes.
    InputScript RandomFingers(std::mt19937& rng) {
        std::uniform_real_distribution<float> x(-4.5f, 4.5f), y(-0.5f, 3.0f);
        std::uniform_int_distribution<int> frames(1, 25), pick(0, 9);
        InputScript s;
        s.Press(Screen(x(rng), y(rng)));
        for (int step = 0; step < 12; ++step) {
            int what = pick(rng);
            if (what < 6) {
                s.Drag(Screen(x(rng), y(rng)), frames(rng));
            } else if (what == 6) {
                s.Release().Wait(frames(rng)).Press(Screen(x(rng), y(rng)));
            } else if (what == 7) {
                s.Tap(Screen(x(rng), y(rng)), 1).Wait();
            } else if (what == 8) {
                s.Press(Screen(x(rng), y(rng)), 1).Drag(Screen(x(rng), y(rng)), frames(rng), 1).Release(1);
            } else {
                s.Wait(frames(rng));
            }
        }
        return s.Wait().Release();
    }

    // Starts a stage through the stage map's start; true when the battle is on.
    bool Enter(StageNodeModule& map, const StageRef& ref) {
        StageMgr* stage = StageMgr::Instance();
        // The stage map's hard mode is still to come: a hard stage is played from the normal
        // slot, which holds the hard table for that battle.
        stage->stageDatas[0] = ref.hard ? hardTable : normalTable;
        map.currGameLevel = ref.id / 100 - 1;
        return map.EnterStage(ref.id % 100);
    }

    // Plays one stage; returns false when it was refused.
    bool Battle(StageNodeModule& map, const StageRef& ref, std::mt19937& rng) {
        SCOPED_TRACE((ref.hard ? "hard stage " : "normal stage ") + std::to_string(ref.id));
        BattleModel* model = BattleModel::Instance();
        StageMgr* stage = StageMgr::Instance();
        const bool playable = stage->CanPlayStage(ref.id, ref.hard);
        const int chapterBefore = model->Chapter();
        const bool entered = Enter(map, ref);
        EXPECT_EQ(entered, playable);
        if (!entered) {
            EXPECT_NE(model->gameState, GAME_STATE::PLAYING);
            EXPECT_EQ(model->Chapter(), chapterBefore) << "a refused start changes nothing";
            return false;
        }
        EXPECT_EQ(model->gameState, GAME_STATE::PLAYING);
        const double start = Time::timeAsDouble();
        while (model->gameState == GAME_STATE::PLAYING && Time::timeAsDouble() - start < kBattleBound) {
            if (ScriptedInput::idle()) ScriptedInput::Play(RandomFingers(rng));
            App::Step(kDt);
        }
        ScriptedInput::Clear();
        (model->gameState == GAME_STATE::DEAD ? losses : wins) += model->gameState != GAME_STATE::PLAYING;
        EXPECT_NE(model->gameState, GAME_STATE::PLAYING)
            << "still playing after " << kBattleBound << " s: " << model->killBalls << " of "
            << stage->BallQuantity() << " deaths";
        App::StepSeconds(1.0, kDt);  // the result settles
        return true;
    }

    std::function<std::string()> savedNet;
    std::map<int, StageJsonData> normalTable, hardTable;
    int wins = 0, losses = 0;
};

TEST_F(SoakTest, RandomBattlesOnEveryStageEndAndTheSaveReadsBack) {
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    for (int i = 0; i < 200 && !UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>(); ++i) App::Step(1.0 / 30.0);
    ASSERT_TRUE(GameControl::IsDirectorReady());
    ASSERT_NE(UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>(), nullptr);
    StageMgr* stage = StageMgr::Instance();
    auto* map = UIModuleMgr::Instance()->GetModule<StageNodeModule>();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(map, nullptr);
    normalTable = stage->stageDatas[0];
    hardTable = stage->stageDatas[1];
    ASSERT_FALSE(normalTable.empty());
    ASSERT_FALSE(hardTable.empty());

    // Boss stages join once the bosses can be fought.
    std::vector<StageRef> all, playable;
    for (int t = 0; t < 2; ++t)
        for (auto& [id, s] : t ? hardTable : normalTable) {
            if (stage->GetMaxLevelByKey(id / 100) == id % 100) continue;
            all.push_back({id, t == 1});
            if (stage->CanPlayStage(id, t == 1)) playable.push_back({id, t == 1});
        }
    ASSERT_FALSE(playable.empty());

    const char* env = std::getenv("VT_SOAK_SECONDS");
    const double wallSeconds = env ? std::atof(env) : 0.0;
    std::mt19937 rng(env && std::getenv("VT_SOAK_SEED") ? unsigned(std::atoi(std::getenv("VT_SOAK_SEED"))) : 20u);
    int played = 0, refused = 0;
    if (wallSeconds <= 0.0) {
        // Every stage's start is decided, a handful of them are played.
        for (const StageRef& ref : all)
            if (!stage->CanPlayStage(ref.id, ref.hard)) refused += !Battle(*map, ref, rng);
        for (int i = 0; i < kShortBattles; ++i) {
            StageRef ref = playable[std::uniform_int_distribution<size_t>(0, playable.size() - 1)(rng)];
            played += Battle(*map, ref, rng);
            if (HasFailure()) break;
        }
    } else {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        do {
            std::vector<StageRef> order = all;
            std::shuffle(order.begin(), order.end(), rng);
            for (const StageRef& ref : order) {
                if (Battle(*map, ref, rng))
                    ++played;
                else
                    ++refused;
                if (HasFailure() || std::chrono::steady_clock::now() > until) break;
            }
        } while (!HasFailure() && std::chrono::steady_clock::now() < until);
    }
    std::printf("soak: %d battles played (%d won, %d lost), %d starts refused\n", played, wins, losses, refused);
    EXPECT_GT(played, 0);

    // The quit save reads back as the record.
    SaveGame::WaitForSaves();
    App::Quit();
    auto onDisk = SerializeMgr::Deserialize<PlayerModel>(vt_test::ReadBytes((dataDir / "player").string()), true);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(*onDisk, *BattleModel::Instance()->GetPlayerModel());
    EXPECT_TRUE(onDisk->isCommonGuide);
}

}  // namespace
