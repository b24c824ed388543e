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
#include "gui/GuiFixture.h"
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

class HudGui : public GuiFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BeginWindowTest("vt_gui_hud_"));
        // The chests' draws come from the seeded random source, so the award row is the same
        // picture on every run.
        options.hasSeed = true;
        options.seed = 11;
        std::filesystem::create_directories(dir / "data");
        App::Boot(options);
        App::ResetWorld();
        EventMgr::ResetForTests();
        BattleModel::ResetForTests();
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});  // no network request
        HostSettingsData host;
        host.video = {true, 0.5, true};
        HostSettings::Set(host);
        GameClock::SetNow([] { return LocalDateTime{2026, 12, 27, 10, 0, 0}; });
        OpenWindow();

        ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
        BattleModel* model = BattleModel::Instance();
        for (int i = 0; i < 120 && !model->playerModel; ++i) App::Step(1.0 / 60.0);
        ASSERT_TRUE(model->playerModel);
        model->playerModel->isCommonGuide = true;
        for (int i = 0; i < 120 && !UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>(); ++i) App::Step(1.0 / 60.0);
        auto* menu = UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>();
        ASSERT_NE(menu, nullptr);
        view = dynamic_cast<StageNodeView*>(menu->GetNode("StageNodeView"));
        ASSERT_NE(view, nullptr);
        stage = UIModuleMgr::Instance()->GetModule<StageNodeModule>();

        Settle();
    }
    void TearDown() override {
        GameClock::SetNow({});
        HostSettings::ResetForTests();
        App::ResetWorld();
        EventMgr::ResetForTests();
        BattleModel::ResetForTests();
        CloseWindow();
    }
    // Lets the strip and the title come to rest; after 2 s the blinking arrows are fully lit.
    void Settle(double seconds = 2.0) {
        for (int i = 0; i < int(seconds * 60); ++i) App::Step(1.0 / 60.0);
    }
    void Click(std::string_view name) {
        Button* b = view->GetObject<Button>(name);
        ASSERT_NE(b, nullptr) << name;
        b->onClick.Invoke();
    }
    // The screen point of a point of the 750x1334 layout, given from the screen's centre.
    static std::pair<int, int> Layout(float x, float y) {
        const float k = float(W) / 750.0f;
        return {int(W * 0.5f + x * k), int(H * 0.5f + y * k)};
    }
    Rgb At(const Bitmap& img, float x, float y) {
        auto [sx, sy] = Layout(x, y);
        return GuiFixture::At(img, sx, sy);
    }
    // Pixels of a layout box (centre, size) for which `pick` holds.
    int Count(const Bitmap& img, float cx, float cy, float w, float h, const std::function<bool(Rgb)>& pick) {
        auto [x0, y0] = Layout(cx - w / 2, cy - h / 2);
        auto [x1, y1] = Layout(cx + w / 2, cy + h / 2);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pick(GuiFixture::At(img, x, y))) ++n;
        return n;
    }
    static bool Green(Rgb c) { return c.g > 120 && c.g > c.r + 30 && c.g > c.b + 30; }
    static bool Sand(Rgb c) { return c.r > 180 && c.g > 110 && c.b < 130 && c.r > c.b + 80; }
    static bool Yellow(Rgb c) { return c.r > 200 && c.g > 180 && c.b < 140; }
    static bool White(Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; }
    static bool Cream(Rgb c) { return c.r > 230 && c.g > 200 && c.b > 150 && c.b < 240; }
    static bool Orange(Rgb c) { return c.r > 220 && c.g > 110 && c.g < 220 && c.b < 90; }


    void Start() {
        Button* b = view->GetObject<Button>("BtnStart");
        ASSERT_NE(b, nullptr);
        b->onClick.Invoke();
        Settle(1.5);
    }
    static bool Red(Rgb c) { return c.r > 180 && c.g < 120 && c.b < 110; }
    static bool Blue(Rgb c) { return c.b > 170 && c.r < 150; }
    static bool Purple(Rgb c) { return c.r > 100 && c.b > 170 && c.g < 120; }
    static bool Gold(Rgb c) { return c.r > 200 && c.g > 120 && c.b < 110; }
    static bool Pale(Rgb c) { return c.r > 220 && c.g > 190 && c.b < 170; }
    static bool Wood(Rgb c) { return c.r > 150 && c.g > 70 && c.g < 150 && c.b < 90; }
    static bool Dark(Rgb c) { return c.r + c.g + c.b < 160; }

    StageNodeView* view = nullptr;
    StageNodeModule* stage = nullptr;
};

TEST_F(HudGui, BattleHudAndPause) {
    ASSERT_NO_FATAL_FAILURE(Start());
    BattleModel::Instance()->goldCount = 37;
    EventMgr::DispachEvent(EventName::UPDATE_GOLD_PANEL);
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
    BattleModel::Instance()->GetPlayerModel()->diamond = 40;
    EventMgr::DispachEvent(EventName::LOSE);
    Settle(1.5);
    Bitmap revive = Frame();
    EXPECT_GT(Count(revive, 0, -300, 380, 100, Blue), 10000) << "the blue diamond revive button";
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
    EXPECT_GT(Count(award, 0, -250, 580, 130, Blue), 300) << "the diamond award";
}

}  // namespace
