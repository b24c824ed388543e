#pragma once
// The tank's field with balls: the tank fixture plus the ball manager on "GameMain", a record
// past the first-battle guide, and spies for the HUD's skill panel and the task check.
#include <gtest/gtest.h>

#include <vector>

#include "TankFixture.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/skills/SkillEnergyPanel.h"
#include "framework/core/TaskCheck.h"

namespace vt_test {

// Stands in for the HUD panel: counts what the skill manager tells it.
class SpySkillPanel : public engine::MonoBehaviour, public SkillEnergyPanel {
    VT_COMPONENT(SpySkillPanel)
public:
    int added = 0, reduced = 0, redrawn = 0;
    void OnAddAvailableEneray() override { ++added; }
    void OnReduceAvailableEneray() override { ++reduced; }
    void OnUpdateSkillPanel() override { ++redrawn; }
};

class SpyTaskCheck : public TaskCheck {
public:
    std::vector<int> bigSkills;
    void CheckBigSkill(int skillId) override { bigSkills.push_back(skillId); }
};

class SkillField : public TankTest {
protected:
    void SetUp() override {
        TankTest::SetUp();
        BallMgr::pool.clear();
        SkillMgr::pool.Clear();
        record->isCommonGuide = true;
        balls = engine::GameObject::Find("GameMain")->AddComponent<BallMgr>();
        TaskCheck::Install(&taskSpy);
    }
    void TearDown() override {
        TaskCheck::Uninstall(&taskSpy);
        TankTest::TearDown();
        BallMgr::pool.clear();
        SkillMgr::pool.Clear();
    }

    // A level-`level` ball standing still at `pos`.
    BaseBall* Ball(engine::Vector3 pos, int level = 1, int blood = 1000) {
        BallData d;
        d.movingCenter = false;
        BaseBall* b = balls->CreateBall("NormalBall", pos, level, blood, &d);
        if (!b) return nullptr;
        b->canMove = false;
        b->speedx = b->speedy = 0.0f;
        return b;
    }
    TankJsonData& Row() { return tanks->tankDic.at(101).at(0); }

    BallMgr* balls = nullptr;
    SpyTaskCheck taskSpy;
};

}  // namespace vt_test
