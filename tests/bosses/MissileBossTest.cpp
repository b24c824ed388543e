// The big skill on a boss stage: with no ball left the missiles go for the boss, and each
// lands its damage on the boss's hit points once.
#include <gtest/gtest.h>

#include <vector>

#include "BossFixture.h"
#include "battle/skills/GuidedMissile.h"
#include "battle/skills/GuidedMissileSkill.h"
#include "battle/skills/SkillMgr.h"

namespace {

class MissileBossTest : public vt_test::BossTest {};

TEST_F(MissileBossTest, WithTheFieldEmptyTheMissilesHitTheBoss) {
    Boot();
    HelmetBoss* boss = BossStage(100000);
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(Enter(boss));
    SkillMgr* skills = SkillMgr::Instance();
    ASSERT_NE(skills, nullptr);
    skills->ActiveSkillAvailableEneray = 1;
    const float score = model->TotalScore;
    ASSERT_TRUE(skills->UseActiveSkill());
    auto* launcher = dynamic_cast<GuidedMissileSkill*>(skills->activeSkill.get());
    ASSERT_NE(launcher, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !launcher->muzzleList.empty(); }, 1.0));
    ASSERT_EQ(launcher->muzzleList.size(), 5u);
    // The boss throws balls of its own now and then: the field is kept empty throughout.
    BallMgr::instance->Clear();
    engine::App::Step(vt_test::kBossDt);  // their first search
    for (auto& m : launcher->muzzleList) EXPECT_EQ(m->target.get(), boss->gameObject()) << "no ball: the boss";
    const int damage = launcher->muzzleList.front()->damage;
    auto allSpent = [&] {
        BallMgr::instance->Clear();
        for (auto& m : launcher->muzzleList)
            if (m && !m->isDead) return false;
        return true;
    };
    ASSERT_TRUE(StepUntil(allSpent, 6.0));
    EXPECT_FLOAT_EQ(boss->Blood(), 100000.0f - 5.0f * float(damage));
    EXPECT_FLOAT_EQ(model->TotalScore, score + 5.0f * float(damage));
}

}  // namespace
