// The battle HUD, the pause overlay and the two result windows in the real window, each
// checked by regions.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <functional>
#include <string>

#include "battle/flow/BattleModel.h"
#include "battle/flow/StageMgr.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/GameClock.h"
#include "framework/core/NetTime.h"
#include "framework/core/PlayerModel.h"
#include "framework/host/HostSettings.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "gui/StageTabFixture.h"
#include "screens/hud/BattlePanel.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/results/BossSettlementPanel.h"
#include "screens/results/SettlementModule.h"
#include "screens/results/SettlementPanel.h"
#include "screens/stagemap/StageNodeModule.h"
#include "screens/stagemap/StageNodeView.h"

using namespace engine;

namespace {

using namespace guitest;

// Drives the game from the stage tab into a battle and on to its result windows, then judges each
// screen by counting pixels of an expected colour inside a region of a screenshot. The tests fire
// button callbacks, events and panel methods directly, let time pass with Settle and then take a
// Frame. Model values are written before the event that should show them. A test may carry on from
// the state its earlier steps left, so the order of steps matters.
class HudGui : public StageTabFixture {
protected:
    // A fatal failure inside a helper only leaves that helper. The macro makes SetUp stop too, so
    // Settle is not run on a tab that failed to open.
    void SetUp() override {
        // The chests' draws come from the seeded random source, so the award row is the same
        // picture on every run.
        ASSERT_NO_FATAL_FAILURE(OpenStageTab("vt_gui_hud_", 11));
        Settle();
    }

    // Runs the start button's listeners without any pointer input. The ASSERT returns from Start
    // alone, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Start() {
        Button* b = view->GetObject<Button>("BtnStart");
        ASSERT_NE(b, nullptr);
        b->onClick.Invoke();
        Settle(1.5);
    }
    // The colour tests are not exclusive: (210, 130, 60) passes both Gold and Wood. The region
    // checked has to narrow down what is being counted.
    static bool Red(Rgb c) { return c.r > 180 && c.g < 120 && c.b < 110; }
    static bool Blue(Rgb c) { return c.b > 170 && c.r < 150; }
    static bool Purple(Rgb c) { return c.r > 100 && c.b > 170 && c.g < 120; }
    static bool Gold(Rgb c) { return c.r > 200 && c.g > 120 && c.b < 110; }
    static bool Pale(Rgb c) { return c.r > 220 && c.g > 190 && c.b < 170; }
    static bool Wood(Rgb c) { return c.r > 150 && c.g > 70 && c.g < 150 && c.b < 90; }
    static bool Dark(Rgb c) { return c.r + c.g + c.b < 160; }

};

TEST_F(HudGui, BattleHudAndPause) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // The model is changed before the event goes out, so a listener that reads it during the
    // dispatch finds 37.
    BattleModel::Instance()->goldCount = 37;
    EventMgr::DispachEvent(EventName::UPDATE_GOLD_PANEL);
    // The cast gives null for a missing panel as well as for one of another type, so one assert
    // covers both.
    auto* hud = dynamic_cast<BattlePanel*>(UIMgr::Instance()->GetPanel("BattlePanel"));
    ASSERT_NE(hud, nullptr);
    hud->progress_ball->set_value(0.5f);
    hud->OnAddAvailableEneray();
    Bitmap img = Frame();
    EXPECT_GT(Count(img, 0, 547, 300, 20, Green), 800) << "the stage bar, half filled";
    EXPECT_GT(Count(img, -238, 547, 60, 40, White), 25) << "the current stage's label";
    EXPECT_GT(Count(img, -250, 457, 60, 60, Gold), 600) << "the gold coin";
    EXPECT_GT(Count(img, -205, 457, 60, 40, Pale), 60) << "the gold count";
    EXPECT_GT(Count(img, 310, 457, 70, 70, Blue), 1200) << "the pause button";
    EXPECT_GT(Count(img, -280, -517, 80, 80, Yellow), 300) << "the skill's bolt";

    hud->Btn_Pause->onClick.Invoke();
    Bitmap pause = Frame();
    // Adds red and green only, so a blue tint does not count: (50, 60, 200) gives 110 and passes.
    EXPECT_LT(At(pause, -300, -400).r + At(pause, -300, -400).g, 120) << "the battle dimmed";
    EXPECT_GT(Count(pause, 0, 60, 480, 260, Cream), 40000) << "the card";
    EXPECT_GT(Count(pause, 0, 120, 100, 100, Orange), 2000) << "the pause mark";
    EXPECT_GT(Count(pause, 0, -200, 500, 60, White), 300) << "the tap-to-continue line";
}

TEST_F(HudGui, StageResultWonAndDiamondRevive) {
    ASSERT_NO_FATAL_FAILURE(Start());
    BattleModel::Instance()->goldCount = 25;
    EventMgr::DispachEvent(EventName::WIN);
    Settle(1.5);
    Bitmap won = Frame();
    EXPECT_GT(Count(won, 0, 420, 400, 24, Green), 3000) << "the full stage bar";
    EXPECT_GT(Count(won, 262, 420, 80, 80, Gold), 1500) << "the next stage's badge lit";
    EXPECT_GT(Count(won, 0, 120, 560, 320, Cream), 50000) << "the centre card, in place";
    EXPECT_GT(Count(won, 0, -300, 380, 100, Green), 12000) << "the green next button";
    EXPECT_GT(Count(won, -20, -292, 300, 50, White), 400) << "its text";

    UIMgr::Instance()->ClosePanel();
    UIModuleMgr::Instance()->GetModule<SettlementModule>()->ClickButton();  // next stage
    Settle(1.0);
    // Set before LOSE is sent, so a window built in response already finds the 40 diamonds.
    BattleModel::Instance()->GetPlayerModel()->diamond = 40;
    EventMgr::DispachEvent(EventName::LOSE);
    Settle(1.5);
    Bitmap revive = Frame();
    EXPECT_GT(Count(revive, 0, -300, 380, 100, Blue), 10000) << "the blue diamond revive button";
    // The shot comes 1.5 s after the loss, so the bar must still have green left by then.
    EXPECT_GT(Count(revive, 0, -336, 280, 14, Green), 500) << "the countdown bar";
    EXPECT_GT(Count(revive, -150, 60, 100, 100, Yellow), 1000) << "the gold to keep";
}

TEST_F(HudGui, ChapterResultChestsAndAward) {
    stage->SetCurrGameLevel(0);
    ASSERT_TRUE(stage->EnterStage(10));
    Settle(1.0);
    UIMgr::Instance()->OpenWindow("BossSettlementPanel", true);
    Settle(9.0);  // 4 s of tasks, the 2 s header, then the chests come out
    auto* panel = UIMgr::Instance()->GetActiveUIPanel<BossSettlementPanel>();
    ASSERT_NE(panel, nullptr);
    Bitmap chests = Frame();
    EXPECT_GT(Count(chests, 0, 380, 400, 140, Red), 8000) << "the victory ribbon";
    EXPECT_GT(Count(chests, -200, 0, 140, 140, Wood), 2500) << "the left chest";
    EXPECT_GT(Count(chests, 200, 0, 140, 140, Wood), 2500) << "the right chest";

    panel->ClickAwardBox(1);
    Settle(2.8);  // every award out, before they fly off
    Bitmap award = Frame();
    // The drawn levels come first, so where gold and diamonds land in the row varies.
    EXPECT_GT(Count(award, 0, -250, 580, 130, Gold), 1000) << "the gold award";
    // Uses the same box as the gold check. No pixel can count for both, since Gold needs blue
    // below 110 and Blue needs it above 170.
    EXPECT_GT(Count(award, 0, -250, 580, 130, Blue), 300) << "the diamond award";
}

}  // namespace
