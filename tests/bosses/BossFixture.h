#pragma once
// The real start scene, headless, with a player who has done the first battle's guide; a
// boss stage started the way the stage map starts it, and a helmet boss made by the boss
// manager the way the stage's spawn makes it. Raised events are traced by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "battle/flow/StageMgr.h"
#include "battle/tank/BasePlayer.h"
#include "battle/tank/BuffMgr.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/PlayerMgr.h"
#include "bosses/BossMgr.h"
#include "bosses/HelmetBoss.h"
#include "bosses/HelmetBossStates.h"
#include "engine/core/App.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "framework/FrameworkFixture.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/GameControl.h"
#include "framework/core/PlayerModel.h"
#include "framework/resources/AudioMgr.h"
#include "framework/ui/UIMgr.h"

namespace vt_test {

inline constexpr double kBossDt = 1.0 / 60.0;

class BossTest : public FrameworkTest {
protected:
    using GAME_STATE = BattleModel::GAME_STATE;

    void SetUp() override {
        FrameworkTest::SetUp();
        BulletMgr::pool.Clear();
        PlayerMgr::pool.Clear();
        BallMgr::pool.clear();
        // A fresh model: the last case's record must not stand in for this one's.
        BattleModel::ResetForTests();
        model = BattleModel::Instance();
    }
    void TearDown() override {
        engine::ScriptedInput::Clear();
        FrameworkTest::TearDown();
        BulletMgr::pool.Clear();
        PlayerMgr::pool.Clear();
        BallMgr::pool.clear();
        BattleModel::ResetForTests();
        BuffMgr::RemoveAllBuff(true);
    }

    void Boot() {
        ASSERT_TRUE(engine::LoadScene("Scenes/Start.scene"));
        for (int i = 0; i < 120 && !model->playerModel; ++i) engine::App::Step(kBossDt);
        ASSERT_TRUE(model->playerModel) << "start-up made the player record";
        model->playerModel->isCommonGuide = true;
        engine::App::StepSeconds(1.5, kBossDt);
        ASSERT_TRUE(GameControl::IsDirectorReady());
        ASSERT_NE(BossMgr::Instance(), nullptr) << "the start scene has the boss manager";
        for (std::string_view e : {EventName::KILL_BALL, EventName::BOSS_DEAD, EventName::GAME_PAUSE, EventName::WIN,
                                   EventName::BALL_DEAD, EventName::BALL_HIT_GROUND, EventName::LOSE,
                                   EventName::PLAYER_DEAD})
            EventMgr::AddEventListener(e, &listener, [this, e](const EventArg& a) {
                trace.push_back(std::string(e));
                if (e == EventName::KILL_BALL) killShares.push_back(a.AsFloat(-1.0f));
            });
    }
    // What the stage map does to start a stage.
    void StartStage(int id) {
        model->SetChapter(id);
        UIMgr::Instance()->ClosePanel();  // the main menu
        UIMgr::Instance()->OpenPanel("BattlePanel");
        EventMgr::DispachEvent(EventName::START_CHAPTER);
        EventMgr::DispachEvent(EventName::UPDATE_CAR);
        if (AudioMgr* audio = AudioMgr::Instance()) audio->StartMusic();
        engine::App::Step(kBossDt);
        ASSERT_EQ(model->gameState, GAME_STATE::PLAYING);
        ASSERT_NE(PlayerMgr::Player(), nullptr);
    }
    // Stage 110 with its waves stopped at wave 1 and an empty field, and a boss of `blood` hit
    // points made at the top as the stage makes it; one frame so its set-up has run.
    HelmetBoss* BossStage(int blood = 200) {
        StartStage(110);
        StageMgr* stage = StageMgr::Instance();
        stage->StopAllCoroutines();
        stage->waveState = WaveState::NULL_;
        stage->waveCount = 1;
        BallMgr::instance->Clear();
        engine::GameObject* o = BossMgr::Instance()->CreateBoss("HelmetBoss", engine::Vector3(0.0f, 14.0f, 0.0f), blood);
        if (!o) return nullptr;
        engine::App::Step(kBossDt);
        trace.clear();
        killShares.clear();
        return o->GetComponent<HelmetBoss>();
    }
    // Runs the entry to its end (the boss in Idle); false if it never gets there.
    bool Enter(HelmetBoss* boss) {
        for (int i = 0; i < 400 && boss->bossState != HelmetBossIdle::Instance(); ++i) engine::App::Step(kBossDt);
        return boss->bossState == HelmetBossIdle::Instance();
    }
    // Steps until `done` or `seconds` of game time have passed; true when `done`.
    template <class F>
    bool StepUntil(F done, double seconds) {
        const double t0 = engine::Time::timeAsDouble();
        while (!done()) {
            if (engine::Time::timeAsDouble() - t0 > seconds) return false;
            engine::App::Step(kBossDt);
        }
        return true;
    }
    int Count(std::string_view e) const {
        int n = 0;
        for (const auto& t : trace) n += t == e;
        return n;
    }
    engine::GameObject* Tank() const {
        BasePlayer* p = PlayerMgr::Player();
        return p ? p->player.get() : nullptr;
    }
    BaseBall* Ball(engine::Vector3 pos, int level, int blood) {
        BallData d;
        d.movingCenter = false;
        d.speedx = 0.0f;
        return BallMgr::instance->CreateBall("NormalBall", pos, level, blood, &d);
    }
    engine::Vector2 Screen(float worldX, float worldY) const {
        engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(engine::Vector3(worldX, worldY, 0.0f));
        return engine::Vector2(s.x, s.y);
    }

    BattleModel* model = nullptr;
    int listener = 0;
    std::vector<std::string> trace;
    std::vector<float> killShares;
};

}  // namespace vt_test
