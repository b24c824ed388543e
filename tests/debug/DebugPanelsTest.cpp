// The test panel's spawn by kind number, and the editor's debug component.
#include <gtest/gtest.h>

#include <cmath>

#include "DebugFixture.h"
#include "battle/balls/BallLevelConfig.h"
#include "battle/balls/MucusBall.h"
#include "battle/balls/ShieldBall.h"
#include "debug/DebugPanel.h"
#include "debug/TestPanel.h"

using engine::Vector3;

namespace {

// Works the panel as a user would: it is opened through UIMgr, then each case types into its field
// and invokes the button's click event, so parsing and spawning are reached through the panel's
// own binding.
class TestPanelTest : public vt_test::DebugField {
protected:
    void SetUp() override {
        DebugField::SetUp();
        panel = OpenPanel<TestPanel>("TestPanel");
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->text_ball);
        ASSERT_TRUE(panel->btn_set);
    }
    // Types `text` and presses the set button.
    void Set(const char* text) {
        panel->text_ball->set_text(text);
        panel->btn_set->onClick.Invoke();
    }
    TestPanel* panel = nullptr;
};

// 12 still spawns a ball, so 13 is the first number past the kinds. Empty and too-large input is
// dropped silently, unlike the malformed input below, which gets a tip.
TEST_F(TestPanelTest, NothingForEmptyOrPastTheKinds) {
    for (const char* text : {"", "13", "400"}) {
        SCOPED_TRACE(text);
        Set(text);
        EXPECT_TRUE(LiveBalls().empty());
        EXPECT_TRUE(Tips(panel->transform()).empty());
    }
}

TEST_F(TestPanelTest, RefusesWhatIsNoKindNumberWithATip) {
    for (const char* text : {"-1", "x", "1.5"}) {
        SCOPED_TRACE(text);
        Set(text);
        EXPECT_TRUE(LiveBalls().empty());
    }
    // No frame is stepped between the three presses, so the tips pile up: one for each refusal.
    EXPECT_EQ(Tips(panel->transform()).size(), 3u);
}

TEST_F(TestPanelTest, SpawnsTheKindAtItsNumber) {
    struct Case {
        const char* text;
        const char* kind;
    };
    for (const Case& c : {Case{"0", "NormalBall"}, Case{"9", "ShieldBall"}, Case{"12", "MucusBall"}}) {
        SCOPED_TRACE(c.text);
        // Each round starts with no balls, so the size check counts this press alone.
        balls->Clear();
        Set(c.text);
        std::vector<BaseBall*> live = LiveBalls();
        ASSERT_EQ(live.size(), 1u);
        EXPECT_EQ(live[0]->type, c.kind);
        EXPECT_EQ(live[0]->level, 1);
        EXPECT_GE(live[0]->blood, 200);
        EXPECT_LE(live[0]->blood, 299);
        EXPECT_NEAR(live[0]->transform()->position().x, 0.0f, 1e-4f);
        EXPECT_NEAR(live[0]->transform()->position().y, 6.0f, 1e-4f);
    }
    // Clearing happens at the start of a round, so the ball from the last case, 12, is still live
    // here.
    EXPECT_NE(LiveBalls()[0]->GetComponent<MucusBall>(), nullptr);
}

class DebugPanelTest : public vt_test::DebugField {};

TEST_F(DebugPanelTest, ReadsTheRecordAndWritesItBack) {
    record->chapter = 7;
    record->gold = 321;
    auto* go = engine::GameObject::Create("GameControl");
    // The record is filled first because the panel reads the chapter while it is being added,
    // before a frame runs.
    DebugPanel* d = go->AddComponent<DebugPanel>();
    EXPECT_EQ(d->chapter, 8);
    const auto& sizes = ConfigMgr::Instance()->Get<BallLevelConfig>();
    ASSERT_FALSE(sizes.empty());
    // Gravity enters by magnitude: a negative product under the root would give NaN.
    EXPECT_FLOAT_EQ(d->minFallTime, std::sqrt(sizes[0].oppositeHigh * 120.0f * std::fabs(BattleModel::GRAVITY)));
    EXPECT_GT(d->minFallTime, 0.0f);
    EXPECT_EQ(d->gold, 0) << "the gold is read on the first frame";
    Step();
    EXPECT_EQ(d->gold, 321);
    EXPECT_EQ(DebugPanel::TestChapter, 8);
    EXPECT_EQ(d->hp, float(model->ColorMax()));

    d->chapter = 20;
    d->gold = 5;
    model->killBalls = 4;
    d->Refresh();
    EXPECT_EQ(record->chapter, 21);
    EXPECT_EQ(model->Chapter(), 20);
    EXPECT_EQ(model->killBalls, 0) << "through the stage setter";
    EXPECT_EQ(DebugPanel::TestChapter, 20);
    EXPECT_EQ(record->gold, 5);
}

TEST_F(DebugPanelTest, AddsTheChosenBuffAndBall) {
    MakeTank();
    DebugPanel* d = engine::GameObject::Create("GameControl")->AddComponent<DebugPanel>();
    d->buffId = BUFF_TYPE::FireIncreaseBuff;
    d->AddBuff();
    // The buff is chosen by enum value but looked up by name, so this also checks that the two
    // agree.
    EXPECT_TRUE(BuffMgr::BuffExit("FireIncreaseBuff"));
    d->ballId = BALL_TYPE::ShieldBall;
    d->AddBall();
    std::vector<BaseBall*> live = LiveBalls();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_NE(live[0]->GetComponent<ShieldBall>(), nullptr);
    EXPECT_EQ(live[0]->level, 1);
    // This route gives a fixed 50 hit points, where the test panel's spawn lands between 200 and
    // 299.
    EXPECT_EQ(live[0]->blood, 50);
}

}  // namespace
