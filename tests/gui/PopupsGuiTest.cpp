// The first battle's guide and the board's popups in the real window: the hand over the field
// of a new player's first battle, and the offline, level-up, rating and welfare popups over
// the main menu, checked by regions of the screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "battle/flow/BattleModel.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/NetTime.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/SaveGame.h"
#include "framework/host/AppMgr.h"
#include "framework/ui/UIMgr.h"
#include "gui/GuiFixture.h"
#include "merge/GroupMgr.h"
#include "screens/popups/EvaPanel.h"
#include "screens/popups/GuidePanel.h"
#include "screens/popups/WelfarePanel.h"

using namespace engine;

namespace {

using namespace guitest;

// Boots the game with a fixed seed, loads the start scene, brings up one popup or the first
// battle's guide, and counts pixels by colour in boxes of a screenshot. The guide test loads the
// scene as it is, while the popup tests go through StartPastTheGuide, which first saves a record
// with the guide done. Run moves the game on in fixed steps, so waits are really frame counts. The
// group level and the offline data outlive a test, so TearDown puts back the one and clears the
// other.
class PopupsGui : public GuiFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BeginWindowTest("vt_gui_popups_"));
        std::filesystem::create_directories(dir / "data");
        // The seed has to be in the options before Boot receives them.
        options.hasSeed = true;
        options.seed = 5;
        App::Boot(options);
        // Clears objects and event listeners that an earlier test in the same process may have
        // left.
        App::ResetWorld();
        EventMgr::ResetForTests();
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});
        OpenWindow();
        // The level is static and one test overwrites it, so it is kept here for TearDown.
        savedLevel = GroupMgr::level;
    }
    // GoogleTest calls this even after a fatal failure in SetUp, so it must cope with a
    // half-finished start. The world is reset while the window is still open.
    void TearDown() override {
        GroupMgr::level = savedLevel;
        BattleModel::Instance()->offlineData.clear();
        App::ResetWorld();
        EventMgr::ResetForTests();
        CloseWindow();
    }
    // A player past the guide: the start scene opens the main menu.
    void StartPastTheGuide() {
        // Must come before the save, so that the record is written under this test's own
        // directory.
        GlobalConfig::FilePath = (dir / "data").string();
        auto record = std::make_shared<PlayerModel>();
        record->isCommonGuide = true;
        SaveGame::SetPlayerModel(record);
        // The time source is replaced only for the SaveNow call and then put back, so the save
        // does not call the real one.
        auto net = SaveGame::netTime;
        SaveGame::netTime = [] { return std::string(); };
        SaveGame::SaveNow();
        SaveGame::netTime = net;
        // The record must be fully written before the scene is loaded.
        SaveGame::WaitForSaves();
        // Drops the record held in memory, so that the scene has to start from the saved one.
        SaveGame::SetPlayerModel(nullptr);
        ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
        Run(1.6);
    }
    static void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one. Run(1.6) makes 96 steps.
        for (int i = 0; i < int(seconds * 60.0 + 0.5); ++i) App::Step(1.0 / 60.0);
    }
    // The screen point of a point of the 750x1334 layout, from the screen's centre.
    static Vector2 Layout(float x, float y) {
        // Both axes are scaled by the width alone, and y grows upward. With W at 375, k is 0.5 and
        // x = 225 lands at 187.5 + 112.5 = 300.
        const float k = float(W) / 750.0f;
        return {W * 0.5f + x * k, H * 0.5f + y * k};
    }
    // Pixels in a box of the layout (centre, half sizes) that pass `test`.
    static int Count(const Bitmap& img, Vector2 centre, float hw, float hh, const std::function<bool(Rgb)>& test) {
        // The centre is already in screen pixels while the half sizes are in layout units, so only
        // the latter are scaled. Both edges are included: at k = 1 a half width of 40 covers 81
        // columns. The result is in screen pixels, so halving W would cut the counts to about a
        // quarter and the thresholds would no longer fit.
        const float k = float(W) / 750.0f;
        int n = 0;
        for (int y = int(centre.y - hh * k); y <= int(centre.y + hh * k); ++y)
            for (int x = int(centre.x - hw * k); x <= int(centre.x + hw * k); ++x)
                if (test(At(img, x, y))) ++n;
        return n;
    }
    // The margin of red over blue keeps neutral white out: (240, 240, 240) fails, (250, 235, 205)
    // passes.
    static bool Cream(Rgb c) { return c.r > 225 && c.g > 205 && c.b > 160 && c.r > c.b + 15; }
    static bool White(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }
    static bool Gold(Rgb c) { return c.r > 220 && c.g > 140 && c.b < 110; }
    static bool Blue(Rgb c) { return c.b > 170 && c.b > c.r + 60; }
    static bool Green(Rgb c) { return c.g > 130 && c.g > c.r + 40 && c.g > c.b + 40; }
    static bool GainGreen(Rgb c) { return c.g > 200 && c.r < 120 && c.b > 70 && c.b < 170; }
    static bool Skin(Rgb c) { return c.r > 235 && c.g > 190 && c.g < 235 && c.b > 150 && c.b < 210; }
    template <class T>
    static T* Panel(const char* name) {
        // Gives null both when no object has that name and when it lacks the component, so callers
        // assert on the result before using it.
        Transform* t = UIMgr::Instance()->CanvasTransform()->Find(name);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    int savedLevel = 1;
};

TEST_F(PopupsGui, FirstBattleShowsTheHandOverTheField) {
    // A new player: the loading panel starts the first battle and the guide takes over.
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    Run(2.2);
    GuidePanel* g = Panel<GuidePanel>("GuidePanel");
    ASSERT_NE(g, nullptr) << "the director opened the guide";
    ASSERT_TRUE(g->img_finger);
    // Brings the layout up to date before the finger's position is read, so that the point matches
    // the picture.
    Canvas::ForceUpdateCanvases();
    const Vector3 tip = g->canvas->WorldToScreen(g->img_finger->transform()->position());
    Bitmap img = Shot();
    // The hand hangs below and right of its fingertip.
    const float k = 750.0f / float(W);
    // Here k is layout units per pixel, the inverse of the one in Layout, hence the division. With
    // W at 375 it is 2, and the palm lies 15 pixels right of the tip and 35 below.
    const Vector2 palm{tip.x + 30.0f / k, tip.y - 70.0f / k};
    EXPECT_GT(Count(img, palm, 40, 40, Skin), 200) << "the hand at " << tip.x << "," << tip.y;
    // Over the field: the rest of the screen is not covered by a panel.
    int field = 0;
    // Samples every seventh pixel of the middle row. A cream card such as (240, 215, 180) passes
    // Skin as well, so a panel in the way would lower the count. Getting past 60 takes at least 61
    // samples, which needs W above 440.
    for (int x = 10; x < W - 10; x += 7) field += Skin(At(img, x, H / 2)) ? 0 : 1;
    EXPECT_GT(field, 60);

    // The swipe hint of the third step: the green arrow moving up and the yellow words.
    EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, 3);
    Run(0.5);
    img = Shot();
    auto arrowGreen = [](Rgb c) { return c.g > 200 && c.r < 190 && c.b < 190 && c.g > c.r + 30; };
    auto yellow = [](Rgb c) { return c.r > 220 && c.g > 190 && c.b < 130; };
    EXPECT_GT(Count(img, Layout(225, -330), 60, 220, arrowGreen), 800) << "the arrow";
    EXPECT_GT(Count(img, Layout(0, -90), 320, 45, yellow), 600) << "the hint's words";
    // Reuses the palm point from the first shot and allows no match at all, so nothing else drawn
    // in that box may have a skin tone.
    EXPECT_EQ(Count(img, palm, 40, 40, Skin), 0) << "no hand any more";
}

TEST_F(PopupsGui, OfflinePopupWithCoinAmountsAndTwoButtons) {
    ASSERT_NO_FATAL_FAILURE(StartPastTheGuide());
    // Filled in before the panel opens, so the popup has its amounts from the start.
    BattleModel::Instance()->offlineData = {0, 45, 8100};
    UIMgr::Instance()->OpenPanel("OfflinePanel");
    Run(1.2);
    Bitmap img = Shot();
    EXPECT_GT(Count(img, Layout(-250, 120), 20, 60, Cream), 1500) << "the card";
    EXPECT_GT(Count(img, Layout(0, 180), 40, 40, Gold), 1000) << "the coin";
    EXPECT_GT(Count(img, Layout(-145, -160), 120, 40, Blue), 2000) << "collect";
    EXPECT_GT(Count(img, Layout(-120, -156), 75, 28, White), 80) << "its amount";
    // The video button: green while the host has a video, else grey; its amount readable either way.
    auto grey = [](Rgb c) { return std::abs(c.r - c.g) < 8 && std::abs(c.g - c.b) < 8 && c.r > 60 && c.r < 200; };
    if (AppMgr::Instance()->JudgeAdsLoad(2))
        EXPECT_GT(Count(img, Layout(145, -160), 120, 40, Green), 1500) << "video";
    else
        EXPECT_GT(Count(img, Layout(145, -160), 120, 40, grey), 1500) << "video, greyed";
    EXPECT_GT(Count(img, Layout(170, -156), 75, 28, White), 80) << "its amount";
    EXPECT_GT(Count(img, Layout(0, 20), 280, 50, [](Rgb c) { return c.r < 140 && c.g < 100 && c.b < 60; }), 200)
        << "the brown text";
    EXPECT_GT(Count(img, Layout(0, 20), 280, 50, GainGreen), 30) << "the minutes in green";
}

TEST_F(PopupsGui, LevelUpPopupAfterItsCountUp) {
    ASSERT_NO_FATAL_FAILURE(StartPastTheGuide());
    // Set after the scene has loaded, so that loading cannot replace it, and before the panel
    // opens.
    GroupMgr::level = 9;
    UIMgr::Instance()->OpenPanel("MaxUpPanel");
    Run(6.5);  // merge, rows, 60 frames of counting, then the buttons
    Bitmap img = Shot();
    EXPECT_GT(Count(img, Layout(-280, 200), 15, 60, Cream), 600) << "the card";
    // Blue below 160 keeps this apart from Cream, which needs more than 160, so the card behind a
    // row is not counted.
    auto tan = [](Rgb c) { return c.r > 200 && c.g > 170 && c.g < 215 && c.b > 100 && c.b < 160; };
    for (float y : {60.0f, -40.0f, -140.0f}) {
        EXPECT_GT(Count(img, Layout(-220, y), 30, 30, tan), 400) << "row at " << y;
        EXPECT_GT(Count(img, Layout(110, y), 150, 25, White), 60) << "value at " << y;
        EXPECT_GT(Count(img, Layout(110, y), 150, 25, GainGreen), 30) << "gain at " << y;
    }
    EXPECT_GT(Count(img, Layout(0, 365), 150, 120, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 120; }), 2000)
        << "the light behind the tank";
    // Both buttons in: the get button blue, or grey beside a ready video.
    auto blueOrGrey = [](Rgb c) { return Blue(c) || (std::abs(c.r - c.g) < 8 && std::abs(c.g - c.b) < 8 && c.r > 60); };
    EXPECT_GT(Count(img, Layout(-145, -300), 120, 40, blueOrGrey), 2000) << "the get button";
    EXPECT_GT(Count(img, Layout(-120, -296), 75, 28, White), 60) << "its amount";
}

TEST_F(PopupsGui, RatingPageTwoWithItsStars) {
    ASSERT_NO_FATAL_FAILURE(StartPastTheGuide());
    UIMgr::Instance()->OpenPanel("EvaPanel");
    Run(0.2);
    EvaPanel* p = Panel<EvaPanel>("EvaPanel");
    ASSERT_NE(p, nullptr);
    p->ChangStar1(4);
    Run(0.2);
    Bitmap img = Shot();
    EXPECT_GT(Count(img, Layout(-280, 60), 15, 60, Cream), 600) << "the card";
    for (int i = 0; i < 5; ++i) {
        // The star centres run from -240 to 240 in steps of 120. With four stars chosen, i = 0 to
        // 3 must be gold, and i = 4 at x = 240 may show only a few stray pixels.
        const int gold = Count(img, Layout(-240.0f + i * 120.0f, 150), 30, 30, Gold);
        if (i < 4) EXPECT_GT(gold, 150) << "star " << i + 1 << " lit";
        else EXPECT_LT(gold, 40) << "star 5 dark";
    }
    EXPECT_GT(Count(img, Layout(-145, -110), 120, 40, [](Rgb c) { return c.r > 200 && c.g > 90 && c.g < 200 && c.b < 90; }),
              1500)
        << "suggest";
    EXPECT_GT(Count(img, Layout(145, -110), 120, 40, Blue), 1500) << "later";
    EXPECT_GT(Count(img, Layout(145, -106), 80, 28, White), 60) << "its label";
}

TEST_F(PopupsGui, WelfarePopupWithItsOffer) {
    ASSERT_NO_FATAL_FAILURE(StartPastTheGuide());
    GameObject::Create("GroupMgr")->AddComponent<GroupMgr>();
    UIMgr::Instance()->OpenPanel("WelfarePanel");
    Run(0.2);
    WelfarePanel* p = Panel<WelfarePanel>("WelfarePanel");
    ASSERT_NE(p, nullptr);
    // The offer is named outright, so the coins and the name checked below do not hang on a draw.
    p->ShowOffer(80);  // double earnings
    Run(0.1);
    Bitmap img = Shot();
    EXPECT_GT(Count(img, Layout(-280, 60), 15, 60, Cream), 600) << "the card";
    EXPECT_GT(Count(img, Layout(0, 170), 90, 90, Gold), 1500) << "the coins of the offer";
    EXPECT_GT(Count(img, Layout(0, -190), 150, 40, Green), 2000) << "the free button";
    EXPECT_GT(Count(img, Layout(30, -186), 100, 28, White), 80) << "its label";
    EXPECT_GT(Count(img, Layout(0, 10), 200, 30, [](Rgb c) { return c.r > 170 && c.g < 110 && c.b < 60; }), 80)
        << "the offer's name";
}

}  // namespace
