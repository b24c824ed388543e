// The stage tab of the main menu in the real window: the map cards, paging to the next map,
// the continue dialog, the award tips and the claim popup, each checked by regions.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <functional>
#include <string>

#include "battle/flow/BattleModel.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "framework/core/EventMgr.h"
#include "framework/core/GameClock.h"
#include "framework/core/NetTime.h"
#include "framework/core/PlayerModel.h"
#include "framework/host/HostSettings.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "gui/StageTabFixture.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/stagemap/StageNodeModule.h"
#include "screens/stagemap/StageNodeView.h"

using namespace engine;

namespace {

using namespace guitest;

// Drives the stage tab by button clicks, lets it run for a set time, then takes a picture and
// counts the pixels of an expected colour inside boxes of the layout. SetUp gives each test the
// same progress and starts it on the first map, so a test that needs the second map has to page
// there itself. The boxes are in layout units but the counts are in window pixels, so the
// thresholds depend on the window's width.
class StageMapGui : public StageTabFixture {
protected:
    void SetUp() override {
        // A failed assert inside OpenStageTab only returns from that function; the wrapper stops
        // SetUp too, before it uses a null `view` or `stage`.
        ASSERT_NO_FATAL_FAILURE(OpenStageTab("vt_gui_stagemap_"));
        BattleModel* model = BattleModel::Instance();

        // Two maps open, the second at level 6, jumps left today, one task done.
        PlayerModel& r = *model->playerModel;
        r.chapter = 205;
        r.adsJumpNumber = 3;
        // The fixture pins the clock, so the jump count carries the same day as "now" whenever the
        // test is run.
        r.adsJumpTime = GameClock::Format(GameClock::Now());
        stage->LoadOtherModel();
        stage->SetCurrGameLevel(0);
        r.mapPassStates[1]->passState[0] = 3;
        stage->Slot(1)->isAccomplish = true;
        // The pass state and the task flag are written straight into the data, so the view is
        // updated after the last of them.
        view->UpdateView();
        Settle();
    }

    // The map card, its pass text and the start button, common to both map shots.
    void ExpectMapTab(const Bitmap& img) {
        EXPECT_GT(Count(img, 0, 60, 260, 56, Yellow), 150) << "the pass text, yellow on its dark strip";
        EXPECT_GT(Count(img, 0, -425, 300, 90, Orange), 4000) << "the start button";
        EXPECT_GT(Count(img, 0, -135, 600, 76, White), 150) << "a task's text";
    }

};

TEST_F(StageMapGui, MapCardsPageWithTheArrows) {
    Bitmap first = Frame();
    // Map 0, cleared: grass on the card, the mode buttons, the right arrow only.
    const int grass = Count(first, 0, 100, 500, 120, Green), sandOnGrass = Count(first, 0, 100, 500, 120, Sand);
    EXPECT_GT(grass, 8000) << "grassland hills";
    EXPECT_GT(grass, 3 * sandOnGrass) << "sand only on the path";
    EXPECT_GT(Count(first, 325, 230, 60, 80, Yellow), 300) << "the right arrow";
    // The mirror image of the right arrow's box; a single yellow pixel of the card's art in it
    // would fail the test.
    EXPECT_EQ(Count(first, -325, 230, 60, 80, Yellow), 0) << "no left arrow on the first map";
    EXPECT_GT(Count(first, -210, -45, 170, 66, Green), 3000) << "the normal mode, lit";
    EXPECT_GT(Count(first, 0, -45, 170, 66, [](Rgb c) { return std::abs(c.r - c.b) < 30 && c.g > 80; }), 3000)
        << "the hard mode, grey";
    ExpectMapTab(first);

    // Invokes the button's handler directly, with no pointer involved; the wait then lets the
    // strip finish moving before the fixed boxes are read.
    Click("BtnRight");
    Settle();
    Bitmap second = Frame();
    const int dunes = Count(second, 0, 100, 500, 120, Sand), cacti = Count(second, 0, 100, 500, 120, Green);
    EXPECT_GT(dunes, 8000) << "desert dunes";
    EXPECT_GT(dunes, 3 * cacti) << "green only on the cacti";
    EXPECT_GT(Count(second, -325, 230, 60, 80, Yellow), 300) << "the left arrow";
    EXPECT_GT(Count(second, 325, 230, 60, 80, Yellow), 300) << "the right arrow";
    // The same box held over 3000 green pixels on the first map, so the limit tells the two apart
    // while forgiving a few strays.
    EXPECT_LT(Count(second, -210, -45, 170, 66, Green), 50) << "no modes on the frontier map";
    ExpectMapTab(second);
}

TEST_F(StageMapGui, ContinueDialog) {
    Click("BtnRight");
    Settle();
    Click("BtnStart");
    // One step instead of Settle: the card and the dimming are expected almost at once after the
    // click.
    App::Step(1.0 / 60.0);
    Bitmap img = Frame();
    EXPECT_GT(Count(img, 0, 40, 560, 360, Cream), 60000) << "the card";
    // This point is left of the card, whose box ends at x -280, and below it, so it shows the menu
    // behind. A sum under 200 means less than 67 a channel on average.
    Rgb dim = At(img, -300, -300);
    EXPECT_LT(dim.r + dim.g + dim.b, 200) << "the menu dimmed behind it";
    EXPECT_GT(Count(img, 0, 110, 540, 90, [](Rgb c) { return c.r < 140 && c.g < 90 && c.b < 60; }), 300)
        << "the question in dark letters";
    EXPECT_GT(Count(img, 140, -60, 200, 80, [](Rgb c) { return c.g > 150 && c.r < 150 && c.b < 120; }), 3000)
        << "the green continue button";
    // The mark lies on the left end of the green button, x 43 to 93 of 40 to 240; its test needs
    // red over 200, which the button's green, with red under 150, can't meet.
    EXPECT_GT(Count(img, 68, -60, 50, 40, [](Rgb c) { return c.r > 200 && c.g < 120 && c.b > 60; }), 200)
        << "the video mark";
    EXPECT_GT(Count(img, -140, -60, 200, 80, Orange), 3000) << "the orange start-over button";
}

TEST_F(StageMapGui, AwardTipsAndTheClaimPopup) {
    // SetUp left this first task undone and marked only slot 1 as accomplished, so this click
    // brings up tips and the later one on BtnAward1 a claim.
    Click("BtnAward0");
    Settle(0.4);
    Bitmap tips = Frame();
    EXPECT_GT(Count(tips, 60, -135, 480, 66, Cream), 12000) << "the tips bubble over the first task";
    EXPECT_GT(Count(tips, 60, -135, 480, 66, [](Rgb c) { return c.r < 160 && c.g < 100 && c.b < 60; }), 100)
        << "the award amounts";
    EXPECT_GT(Count(tips, -270, -131, 84, 84, [](Rgb c) { return c.r > 150 && c.g > 80 && c.b < 90; }), 1000)
        << "the box stays beside it";

    // The third award lands 1.9 s into the claim; the popup closes at 2.9 s.
    Click("BtnAward1");
    // Stops 0.4 s after the last award lands and 0.6 s before the popup closes; a change to either
    // time has to keep this wait between them.
    Settle(2.3);
    Bitmap claim = Frame();
    Rgb dim = At(claim, -300, -300);
    EXPECT_LT(dim.r + dim.g + dim.b, 150);
    EXPECT_GT(Count(claim, 0, 475, 400, 70, Yellow), 500) << "the title";
    EXPECT_GT(Count(claim, 0, -40, 220, 200, [](Rgb c) { return c.r > 150 && c.g > 70 && c.b < 90; }), 8000)
        << "the opened box";
    // The awards, three in a row at y 300: diamonds, gold, fragments.
    auto blue = [](Rgb c) { return c.b > 180 && c.r < 150; };
    // The diamond and the fragment pass the same colour test, so only their places, 230 to either
    // side of the centre, tell them apart.
    EXPECT_GT(Count(claim, -230, 300, 70, 70, blue), 600) << "the diamond";
    EXPECT_GT(Count(claim, 0, 300, 70, 70, [](Rgb c) { return c.r > 220 && c.g > 150 && c.b < 100; }), 800)
        << "the coin";
    EXPECT_GT(Count(claim, 230, 300, 70, 70, blue), 600) << "the fragment";
    // One strip across all three columns, y 185 to 235, which stays clear of the icons' boxes
    // starting at y 265.
    EXPECT_GT(Count(claim, 0, 210, 600, 50, White), 150) << "the amounts under them";
}

}  // namespace
