// The main menu in a real window: the shop tab, the upgrades after a draw, the settings
// fold-out and the lottery mid-spin, each checked by regions of its screenshot.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "GuiFixture.h"
#include "battle/flow/BattleModel.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "framework/core/EventMgr.h"
#include "framework/core/GameClock.h"
#include "framework/core/NetTime.h"
#include "framework/core/PlayerModel.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/upgrade/UpgradeNodeModule.h"
#include "screens/upgrade/UpgradeNodeView.h"

using namespace engine;

namespace {

using namespace guitest;

class MenuGui : public GuiFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BeginWindowTest("vt_gui_menu_"));
        std::filesystem::create_directories(dir / "data");
        options.platform = 0;  // videos answer at once
        App::Boot(options);
        App::ResetWorld();
        EventMgr::ResetForTests();
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});
        OpenWindow();
        GameClock::SetNow([] { return LocalDateTime{2025, 3, 5, 12, 0, 0}; });
        proto_ = BuildFromJson(nlohmann::json::parse(R"({ "name": "UILayer", "layer": 5, "rect": {},
            "components": [ { "type": "Canvas", "renderMode": 1, "worldCamera": "Camera", "planeDistance": 100 },
                            { "type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [750, 1334] } ],
            "children": [ { "name": "Camera", "layer": 5, "position": [0, 0, -100],
                "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 5, "depth": 1,
                                  "clearFlags": 2, "backgroundColor": [0, 0, 0, 1], "cullingMask": 32 } ] } ] })"),
                               true, "test");
        GameObject* ui = Instantiate(proto_, nullptr, false);
        ui->set_name("UILayer");
        UIMgr::Instance()->Init();
        GameObject::Create("PlayerMgr")->AddComponent<PlayerMgr>();
        auto r = std::make_shared<PlayerModel>(PlayerModel::NewRecord());
        r->gold = 12345;
        r->diamond = 678;
        r->tankFragment = {0, 120, 0, 40, 0};
        BattleModel::Instance()->playerModel = r;
        UIModuleMgr::Instance()->Init();
        UIModuleMgr::Instance()->LoadOtherModel();
        UIMgr::Instance()->OpenPanel<MainMenuPanel>(true);
        menu = UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>();
        ASSERT_NE(menu, nullptr);
        Wait(1.0);
    }
    void TearDown() override {
        GameClock::SetNow(nullptr);
        BattleModel::Instance()->playerModel.reset();
        App::ResetWorld();
        EventMgr::ResetForTests();
        delete proto_;
        CloseWindow();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) App::Step(1.0 / 60.0);
    }
    // Long waits in coarse frames: every frame is drawn in the window.
    void Wait(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) App::Step(0.1);
    }
    static Vector2 Layout(float x, float y) {
        const float k = float(W) / 750.0f;
        return {W * 0.5f + x * k, H * 0.5f + y * k};
    }
    // Pixels in a layout box (centre, size) for which `pred` holds.
    template <class P>
    int Count(const Bitmap& img, float cx, float cy, float w, float h, P pred) {
        Vector2 a = Layout(cx - w / 2, cy - h / 2), b = Layout(cx + w / 2, cy + h / 2);
        int n = 0;
        for (int y = int(a.y); y < int(b.y); ++y)
            for (int x = int(a.x); x < int(b.x); ++x)
                if (pred(At(img, x, y))) ++n;
        return n;
    }
    // Distinct brightness levels in a box: a shaded button has many, a flat one a few.
    int Shades(const Bitmap& img, float cx, float cy, float w, float h) {
        bool seen[64] = {};
        Count(img, cx, cy, w, h, [&](Rgb c) {
            seen[(c.r + c.g + c.b) / 12] = true;
            return true;
        });
        int n = 0;
        for (bool s : seen) n += s;
        return n;
    }
    static bool White(Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; }
    static bool Gold(Rgb c) { return c.r > 200 && c.g > 130 && c.b < 110; }

    GameObject* proto_ = nullptr;
    MainMenuPanel* menu = nullptr;
};

TEST_F(MenuGui, ShopTabShowsItsThreeDealsUnderTheHighlightedTab) {
    menu->JumpPanel(0);
    Wait(4.0);
    Bitmap img = Shot();
    // The highlight sits under the shop tab (left), not under the stage tab.
    EXPECT_GT(Count(img, -250, -580, 180, 100, Gold), 800);
    EXPECT_LT(Count(img, 0, -580, 180, 100, Gold), 300);
    // Counter digits in white on the dark pills.
    EXPECT_GT(Count(img, -185, 597, 140, 44, White), 60) << "gold digits";
    EXPECT_GT(Count(img, 75, 597, 140, 44, White), 40) << "diamond digits";
    // Three cards: blue, orange and green.
    EXPECT_GT(Count(img, 200, 255, 200, 60, [](Rgb c) { return c.b > 150 && c.b > c.r + 40; }), 1500);
    EXPECT_GT(Count(img, 200, -10, 200, 60, [](Rgb c) { return c.r > 200 && c.g > 120 && c.b < 100; }), 1500);
    EXPECT_GT(Count(img, 200, -275, 200, 60, [](Rgb c) { return c.g > 150 && c.g > c.r + 30 && c.g > c.b + 30; }), 1500);
    // Shaded buttons, not one flat colour.
    EXPECT_GT(Shades(img, 150, 255 - 70, 200, 60), 6);
    // The Chinese card titles: white strokes on the cards.
    EXPECT_GT(Count(img, 110, 255 + 72, 300, 40, White), 150);
}

TEST_F(MenuGui, UpgradesAfterADrawAndTheLotteryMidSpin) {
    menu->JumpPanel(2);
    Wait(5.0);
    auto* view = dynamic_cast<UpgradeNodeView*>(menu->GetNode("UpgradeNodeView"));
    ASSERT_NE(view, nullptr);
    view->ClickUpgrade();
    Steps(30);
    Bitmap spin = Shot();
    // The lottery board (violet) with its three slots over a darkened tab.
    EXPECT_GT(Count(spin, 0, 190, 500, 40, [](Rgb c) { return c.b > 90 && c.r > 40 && c.g < c.b - 30; }), 3000);
    EXPECT_GT(Count(spin, 0, 190, 300, 60, [](Rgb c) { return c.r > 200 && c.g > 180 && c.b < 160; }), 200) << "the board's yellow title";
    Wait(6.0);
    Bitmap img = Shot();
    EXPECT_FALSE(view->IsLotteryRunning());
    // Highlight under the upgrade tab (right).
    EXPECT_GT(Count(img, 250, -580, 180, 100, Gold), 800);
    // Five cream rows.
    for (int k = 0; k < 5; ++k)
        EXPECT_GT(Count(img, 0, 60 - 90 * k, 400, 40, [](Rgb c) { return c.r > 220 && c.g > 190 && c.b > 140 && c.b < 235; }),
                  2000)
            << "row " << k;
    // The green upgrade button, shaded.
    EXPECT_GT(Shades(img, 0, -410, 280, 90), 6);
    // The tank card is blue and holds a tank picture.
    EXPECT_GT(Count(img, 150, 290, 300, 60, [](Rgb c) { return c.b > 100 && c.b > c.r + 30; }), 2000);
}

TEST_F(MenuGui, SettingsFoldOutShowsThreeSwitches) {
    menu->ClickSet();
    Steps(90);
    Bitmap img = Shot();
    // The cream panel under the gear with the Chinese labels and the switches.
    EXPECT_GT(Count(img, 215, 337, 250, 250, [](Rgb c) { return c.r > 220 && c.g > 190 && c.b > 140; }), 5000);
    // Switches on (green tracks): every switch of a new record is on.
    EXPECT_GT(Count(img, 273, 300, 100, 240, [](Rgb c) { return c.g > 140 && c.g > c.r + 40 && c.g > c.b + 40; }), 900);
    EXPECT_GT(Count(img, 153, 300, 100, 240, [](Rgb c) { return c.r < 140 && c.g < 110 && c.b < 80; }), 100) << "labels";
}

}  // namespace
