// A fresh install's first battle on the real start scene: the guide's falling balls spawn,
// fall, and each final death brings the next one.
#include <gtest/gtest.h>

#include "StageFixture.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/balls/DropDownBall.h"
#include "battle/flow/BattleModel.h"
#include "engine/core/App.h"
#include "engine/core/Resources.h"
#include "framework/core/EventMgr.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/NetTime.h"
#include "framework/core/SaveGame.h"

namespace {

class GuideBattle : public ::testing::Test {
protected:
    // SaveGame::netTime is shared by the whole program, so the original is kept here and put back
    // in TearDown.
    std::function<std::string()> savedNet;
    void SetUp() override {
        vt_test::BootHeadless(13, vt_test::CaseDir("data"));
        engine::App::ResetWorld();
        EventMgr::ResetForTests();
        BattleModel::ResetForTests();
        // The ball pool is static and outlives the world. It is emptied so that no ball from an
        // earlier world can be handed out in this one.
        BallMgr::pool.clear();
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});
        savedNet = SaveGame::netTime;
        // Replaces the time source, so the test does not depend on a network.
        SaveGame::netTime = [] { return std::string(); };
    }
    void TearDown() override {
        // Must come first: no save may still be under way when the time source and the world are
        // changed beneath it.
        SaveGame::WaitForSaves();
        SaveGame::netTime = savedNet;
        engine::App::ResetWorld();
        EventMgr::ResetForTests();
        BattleModel::ResetForTests();
        BallMgr::pool.clear();
    }
    static void Step(int n = 1) { engine::App::StepFrames(n, 1.0 / 60.0); }
    // The one live ball, once there is one (up to `frames` frames).
    static BaseBall* AwaitBall(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            BallMgr* m = BallMgr::Instance();
            if (m && m->balls.size() == 1 && m->balls[0]) return m->balls[0].get();
        }
        return nullptr;
    }
};

TEST_F(GuideBattle, TheGuidesBallsFallAndFollowOneAnother) {
    vt_test::LogCapture log;
    ASSERT_TRUE(engine::LoadScene("Scenes/Start.scene"));
    const float xs[] = {-2.5f, 2.5f, 0.0f};
    // One x for each guide step. Killing a ball is what brings the next, so each pass depends on
    // the one before; the limit of 600 frames allows 10 s.
    for (float x : xs) {
        BaseBall* b = AwaitBall(600);
        ASSERT_NE(b, nullptr) << "the guide's ball at x " << x;
        ASSERT_NE(dynamic_cast<DropDownBall*>(b), nullptr);
        EXPECT_NEAR(b->transform()->position().x, x, 0.05f);  // it may have entered a frame already
        const float y0 = b->transform()->position().y;
        Step(60);
        EXPECT_LT(b->transform()->position().y, y0) << "it falls";
        // Damage equal to its whole blood kills it with one hit.
        b->OnDamage(b->blood, b->transform()->position());
        ASSERT_TRUE(b->dead);
    }
    // Three deaths but only two advances, 1 to 2 and 2 to 3: a death at step 3 raises no further
    // step.
    EXPECT_EQ(BallMgr::Instance()->guideSteps, 3);
    for (auto& [type, text] : log.lines) EXPECT_EQ(text.find("no ball template"), std::string::npos) << text;
}

}  // namespace
