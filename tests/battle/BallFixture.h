#pragma once
// A battle field with the ball manager and the slow-down manager, the real ball table and
// the real "Ball/NormalBall" template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/balls/BallBuffMgr.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "engine/core/GameObject.h"
#include "framework/core/EventMgr.h"
#include "framework/host/AppMgr.h"
#include "framework/host/HostJni.h"
#include "framework/host/HostSettings.h"
#include "framework/host/SimulatedHost.h"
#include "framework/host/SimulatedHostActivity.h"
#include "support/TestWorld.h"

namespace vt_test {

class BallField : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();  // fresh bus, bridges, host (vibrations per case), pools and model
        BattleControl::SetGameState(BattleModel::GAME_STATE::PLAYING);
        gameMain = engine::GameObject::Create("GameMain");
        mgr = gameMain->AddComponent<BallMgr>();
        buffs = gameMain->AddComponent<BallBuffMgr>();
    }
    void TearDown() override {
        WorldTest::TearDown();
    }

    const std::vector<int>& Vibrations() { return SimulatedHost::Activity().vibrations(); }

    // A normal ball that starts bouncing at once (no side entry), at full time factor.
    BaseBall* Spawn(engine::Vector3 pos, int level, int blood, float vx = 0.03f, float vy = 0.0f) {
        BallData d;
        d.speedx = vx;
        d.speedy = vy;
        d.movingCenter = false;
        BaseBall* b = mgr->CreateBall("NormalBall", pos, level, blood, &d);
        if (b) b->slow = 1.0f;
        return b;
    }

    std::vector<BaseBall*> Live() const {
        std::vector<BaseBall*> out;
        for (auto& r : mgr->balls) out.push_back(r.get());
        return out;
    }

    engine::GameObject* gameMain = nullptr;
    BallMgr* mgr = nullptr;
    BallBuffMgr* buffs = nullptr;
};

}  // namespace vt_test
