// The GM panel in a real window over the main menu, as a development run shows it: the small
// button, then the editing area with its eight labelled fields and two buttons.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "GuiFixture.h"
#include "battle/flow/BattleModel.h"
#include "battle/tank/PlayerMgr.h"
#include "debug/GmPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/InputField.h"
#include "framework/core/EventMgr.h"
#include "framework/core/GameClock.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/NetTime.h"
#include "framework/core/PlayerModel.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/menu/MainMenuPanel.h"

using namespace engine;

namespace {

using namespace guitest;

// Builds a UI world in a real window, opens the main menu with developer tools on, and checks the
// GM panel and the test panel by counting pixels of a given colour in boxes of the screenshot.
// SetUp makes the canvas from JSON, brings the managers up and leaves the panel in `gm`. The tests
// name places in layout units measured from the screen centre, which Layout, Count and Area turn
// into window pixels. The clock, the test flag and the player model are global state, so TearDown
// puts them back before the window closes.
class GmPanelGui : public GuiFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BeginWindowTest("vt_gui_gm_"));
        std::filesystem::create_directories(dir / "data");
        options.platform = 0;
        options.devTools = true;
        App::Boot(options);
        App::ResetWorld();
        EventMgr::ResetForTests();
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});
        OpenWindow();
        // A fixed noon in place of the real clock, so nothing that asks GameClock varies from run
        // to run.
        GameClock::SetNow([] { return LocalDateTime{2025, 3, 5, 12, 0, 0}; });
        // The canvas and its camera share layer 5, and cullingMask 32 is 1 << 5, so this camera
        // draws only that layer. BuildFromJson gives a template that Instantiate copies; the
        // fixture keeps the template itself and deletes it in TearDown.
        proto_ = BuildFromJson(nlohmann::json::parse(R"({ "name": "UILayer", "layer": 5, "rect": {},
            "components": [ { "type": "Canvas", "renderMode": 1, "worldCamera": "Camera", "planeDistance": 100 },
                            { "type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [750, 1334] } ],
            "children": [ { "name": "Camera", "layer": 5, "position": [0, 0, -100],
                "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 5, "depth": 1,
                                  "clearFlags": 2, "backgroundColor": [0, 0, 0, 1], "cullingMask": 32 } ] } ] })"),
                               true, "test");
        Instantiate(proto_, nullptr, false)->set_name("UILayer");
        UIMgr::Instance()->Init();
        GameObject::Create("PlayerMgr")->AddComponent<PlayerMgr>();
        BattleModel::Instance()->playerModel = std::make_shared<PlayerModel>(PlayerModel::NewRecord());
        UIModuleMgr::Instance()->Init();
        UIModuleMgr::Instance()->LoadOtherModel();
        // What start-up does with --dev-tools.
        GlobalConfig::IsTest = true;
        UIMgr::Instance()->OpenPanel<MainMenuPanel>(true);
        // One second of world time in ten steps, for the menu to finish opening before the panel
        // is looked up.
        for (int i = 0; i < 10; ++i) App::Step(0.1);
        // The panel is expected right under the menu; failing that, the whole canvas is searched
        // and the last one found is taken.
        Transform* t = UIMgr::Instance()->CanvasTransform()->Find("MainMenuPanel(Clone)/GmPanel");
        if (!t)
            for (GmPanel* p : UIMgr::Instance()->CanvasTransform()->gameObject()->GetComponentsInChildren<GmPanel>())
                t = p->transform();
        ASSERT_NE(t, nullptr) << "the menu opened the GM panel";
        gm = t->gameObject()->GetComponent<GmPanel>();
    }
    // Also runs when SetUp stopped early; `proto_` is then still null and deleting it does
    // nothing.
    void TearDown() override {
        GlobalConfig::IsTest = false;
        GameClock::SetNow(nullptr);
        BattleModel::Instance()->playerModel.reset();
        App::ResetWorld();
        EventMgr::ResetForTests();
        delete proto_;
        CloseWindow();
    }
    // Layout units to window pixels, y upwards. The scale is 540 / 750 = 0.72, so the GM button's
    // centre at (211, 598) lands at about (422, 911).
    static Vector2 Layout(float x, float y) {
        const float k = float(W) / 750.0f;
        return {W * 0.5f + x * k, H * 0.5f + y * k};
    }
    template <class P>
    int Count(const Bitmap& img, float cx, float cy, float w, float h, P pred) {
        // Corners are cut to whole pixels and the right and top edges are left out.
        Vector2 a = Layout(cx - w / 2, cy - h / 2), b = Layout(cx + w / 2, cy + h / 2);
        int n = 0;
        for (int y = int(a.y); y < int(b.y); ++y)
            for (int x = int(a.x); x < int(b.x); ++x)
                if (pred(At(img, x, y))) ++n;
        return n;
    }
    // Screen pixels in a layout box of w x h.
    static float Area(float w, float h) { return w * h * (float(W) / 750.0f) * (float(W) / 750.0f); }
    static bool Light(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
    static bool Dark(Rgb c) { return c.r < 60 && c.g < 70 && c.b < 90; }
    static bool Amber(Rgb c) { return c.r > 200 && c.g > 150 && c.b < 120; }
    static bool Green(Rgb c) { return c.g > 140 && c.g > c.r + 40 && c.g > c.b + 40; }
    static bool Red(Rgb c) { return c.r > 170 && c.r > c.g + 70 && c.r > c.b + 70; }

    GameObject* proto_ = nullptr;
    GmPanel* gm = nullptr;
};

TEST_F(GmPanelGui, TheButtonOpensALegibleEditingArea) {
    // Closed: only the small amber-lettered button on the top bar.
    Bitmap closed = Shot();
    // Offsets from the top right corner of the 750 x 1334 layout, whose half size is 375 x 667.
    const float gx = 375 - 164, gy = 667 - 69;
    EXPECT_GT(Count(closed, gx, gy, 60, 36, Amber), 40) << "\"GM\" in amber";
    ASSERT_TRUE(gm->panel);
    EXPECT_FALSE(gm->panel->activeSelf());

    gm->ClickGM();
    if (Transform* f = gm->transform()->Find("Panel/InputGold"))
        f->gameObject()->GetComponent<InputField>()->set_text("88888");
    Bitmap open = Frame();
    // The card is dark over the whole editing area, between and beside the rows.
    EXPECT_GT(Count(open, 0, 20 + 390, 560, 40, Dark), Area(560, 40) * 0.6f) << "dark card under the title";
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        // Rows go down by 88 units from y = 320 to y = -296. The label box ends at x = -40 and the
        // field box starts at x = -10, so neither counts the other's pixels.
        const float y = 20 + 300 - 88.0f * row;
        EXPECT_GT(Count(open, -160, y, 240, 44, Light), 60) << "the label is drawn in light letters";
        EXPECT_GT(Count(open, 130, y, 280, 60, Dark), Area(280, 60) * 0.5f) << "the field is a dark box";
    }
    // The same height as row 0, over the left part of its field, where the text begins.
    EXPECT_GT(Count(open, 60, 20 + 300, 200, 40, Light), 60) << "typed digits show in the gold field";
    // Area(230, 90) is about 10,730 pixels, so some 4,290 must be green; the rest leaves room for
    // the caption and rounded edges.
    EXPECT_GT(Count(open, -150, 20 - 410, 230, 90, Green), Area(230, 90) * 0.4f) << "the set button";
    EXPECT_GT(Count(open, 150, 20 - 410, 230, 90, Red), Area(230, 90) * 0.4f) << "the clear button";
    EXPECT_GT(Count(open, -150, 20 - 410, 120, 50, Light), 80) << "its caption";
}

}  // namespace

namespace {

TEST_F(GmPanelGui, TheTestPanelShowsItsFieldAndButton) {
    // Opened by name over the menu SetUp left open; the panel is found under its plain name,
    // without "(Clone)".
    UIMgr::Instance()->OpenPanel("TestPanel");
    Transform* t = UIMgr::Instance()->CanvasTransform()->Find("TestPanel");
    ASSERT_NE(t, nullptr);
    t->Find("InputBall")->gameObject()->GetComponent<InputField>()->set_text("7");
    Bitmap img = Frame();
    EXPECT_GT(Count(img, 0, 70, 300, 36, Light), 150) << "the label";
    EXPECT_GT(Count(img, 0, -10, 320, 60, Dark), Area(320, 60) * 0.5f) << "the field";
    // A small box at the field's left end, apart from the label above, so only the typed digit can
    // supply the light pixels.
    EXPECT_GT(Count(img, -150, -10, 50, 50, Light), 20) << "the typed number";
    EXPECT_GT(Count(img, 0, -120, 220, 80, Green), Area(220, 80) * 0.4f) << "the button";
}

}  // namespace
