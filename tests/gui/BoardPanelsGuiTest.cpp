// The board's overlay, car shop and guide in the real window, checked by regions of the
// screenshot: the gold counter, the battle bar, the round toggles, the shop's rows and the
// guide's dark veil with its clear hole.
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
#include "engine/ui/RectTransform.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/GameClock.h"
#include "merge/GroupMgr.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/NetTime.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/SaveGame.h"
#include "framework/ui/UIMgr.h"
#include "gui/GuiFixture.h"
#include "screens/board/CarShopPanel.h"
#include "screens/board/GroupGuidePanel.h"
#include "screens/board/HomePanel.h"

using namespace engine;

namespace {

using namespace guitest;

class BoardPanelsGui : public GuiFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BeginWindowTest("vt_gui_boardpanels_"));
        std::filesystem::create_directories(dir / "data");
        options.hasSeed = true;
        options.seed = 5;
        App::Boot(options);
        App::ResetWorld();
        EventMgr::ResetForTests();
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});
        OpenWindow();
    }
    void TearDown() override {
        App::ResetWorld();
        EventMgr::ResetForTests();
        CloseWindow();
    }
    // A player past the guide with some gold: the start scene opens the main menu.
    void StartPastTheGuide(int gold, int level) {
        GlobalConfig::FilePath = (dir / "data").string();
        auto record = std::make_shared<PlayerModel>();
        record->isCommonGuide = true;
        record->gold = gold;
        record->level = level;
        SaveGame::SetPlayerModel(record);
        auto net = SaveGame::netTime;
        SaveGame::netTime = [] { return std::string(); };
        SaveGame::SaveNow();
        SaveGame::netTime = net;
        SaveGame::WaitForSaves();
        SaveGame::SetPlayerModel(nullptr);
        ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
        Run(1.6);
    }
    // The board as the older flow returned to it: board scene beside the start scene, the main
    // menu window closed, the overlay opened, the board prepared a frame later, then the way
    // back from a battle and "gide_pause".
    void EnterBoard(bool pastBoardGuide) {
        PlayerModel* r = SaveGame::GetPlayerModel().get();
        ASSERT_NE(r, nullptr);
        r->isCommonGuide = pastBoardGuide;
        r->isFirstGame = !pastBoardGuide;  // a new player is shown the board's guide
        r->groupLevel = pastBoardGuide ? std::vector<int>{3, 3, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0} : std::vector<int>(12, 0);
        const LocalDateTime now = GameClock::Now();
        if (now.MinuteOfDay() >= 10)  // ten minutes away: boxes in the empty slots
            r->offlineTime = std::to_string(now.year) + "-" + std::to_string(now.DayOfYear()) + "-" +
                             std::to_string(now.MinuteOfDay() - 10);
        ASSERT_TRUE(LoadScene("Scenes/Board.scene"));
        ASSERT_NE(GroupMgr::Instance(), nullptr);
        UIMgr::Instance()->ClosePanel();
        UIMgr::Instance()->OpenPanel("HomePanel");
        App::Step(1.0 / 60.0);
        GroupMgr::Instance()->Init();
    }
    void BackOnBoard() {
        GroupMgr::Instance()->GoGroup(0);
        EventMgr::DispachEvent(EventName::HIDE_PAUSE);
        Run(2.0);
    }
    static void Run(double seconds) {
        for (int i = 0; i < int(seconds * 60.0 + 0.5); ++i) App::Step(1.0 / 60.0);
    }
    // The screen point of a point of the 750x1334 layout, from the screen's centre.
    static Vector2 Layout(float x, float y) {
        const float k = float(W) / 750.0f;
        return {W * 0.5f + x * k, H * 0.5f + y * k};
    }
    static int Count(const Bitmap& img, Vector2 centre, float hw, float hh, const std::function<bool(Rgb)>& test) {
        const float k = float(W) / 750.0f;
        int n = 0;
        for (int y = int(centre.y - hh * k); y <= int(centre.y + hh * k); ++y)
            for (int x = int(centre.x - hw * k); x <= int(centre.x + hw * k); ++x)
                if (test(At(img, x, y))) ++n;
        return n;
    }
    static bool CoinYellow(Rgb c) { return c.r > 220 && c.g > 150 && c.b < 110; }
    static bool Light(Rgb c) { return c.r > 225 && c.g > 220 && c.b > 180; }
    static bool Green(Rgb c) { return c.g > 130 && c.g > c.r + 40 && c.g > c.b + 40; }
    static bool Orange(Rgb c) { return c.r > 200 && c.g > 90 && c.g < 200 && c.b < 90; }
    static bool Dark(Rgb c) { return c.r < 40 && c.g < 40 && c.b < 40; }
    static bool Navy(Rgb c) { return c.r < 60 && c.g < 60 && c.b < 90; }
    template <class T>
    static T* Panel(const char* name) {
        Transform* t = UIMgr::Instance()->CanvasTransform()->Find(name);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
};

TEST_F(BoardPanelsGui, OverlayShowsGoldTheBattleBarAndTheToggles) {
    ASSERT_NO_FATAL_FAILURE(StartPastTheGuide(12345, 3));
    ASSERT_NO_FATAL_FAILURE(EnterBoard(true));
    Run(0.8);
    Bitmap img = Shot();
    EXPECT_GT(Count(img, Layout(-118, 605), 30, 30, CoinYellow), 700) << "the coin";
    EXPECT_GT(Count(img, Layout(40, 605), 90, 24, Light), 150) << "the digits";
    EXPECT_GT(Count(img, Layout(-325, 617), 30, 30, Orange), 600) << "the pause button";
    EXPECT_GT(Count(img, Layout(-245, 517), 30, 30, Green), 500) << "the current stage's badge";
    EXPECT_GT(Count(img, Layout(-245, 519), 30, 18, Light), 20) << "its number";
    EXPECT_GT(Count(img, Layout(0, 517), 190, 12, Navy), 1500) << "the empty bar";

    // Back on the board: the settings button and its three round toggles, folded out.
    BackOnBoard();
    HomePanel* p = Panel<HomePanel>("HomePanel");
    ASSERT_NE(p, nullptr);
    p->ClickSetting();
    Run(0.5);
    img = Shot();
    auto blue = [](Rgb c) { return c.b > 170 && c.b > c.r + 60; };
    EXPECT_GT(Count(img, Layout(-325, 617), 30, 30, blue), 600) << "the settings button";
    for (float y : {527.0f, 442.0f, 357.0f}) EXPECT_GT(Count(img, Layout(-325, y), 25, 25, Green), 400) << y;
}

TEST_F(BoardPanelsGui, ShopAtTopLevelFourteen) {
    ASSERT_NO_FATAL_FAILURE(StartPastTheGuide(1000000, 14));
    UIMgr::Instance()->OpenPanel("CarShopPanel");
    Run(0.8);
    CarShopPanel* p = Panel<CarShopPanel>("CarShopPanel");
    ASSERT_NE(p, nullptr);
    Bitmap img = Shot();
    // Rows 1 to 5 on show: a green buy button with a coin and a white price, a coloured tank.
    for (int i = 0; i < 5; ++i) {
        const float y = 345.0f - 180.0f * i;
        EXPECT_GT(Count(img, Layout(165, y), 90, 30, Green), 1200) << "row " << i + 1;
        EXPECT_GT(Count(img, Layout(103, y + 4), 22, 22, CoinYellow), 200) << "row " << i + 1;
        EXPECT_GT(Count(img, Layout(193, y + 4), 55, 22, Light), 60) << "row " << i + 1;
        EXPECT_LT(Count(img, Layout(-10, y), 50, 40, Dark), 1500) << "row " << i + 1;
    }
    // Scrolled: row 10 still for sale, row 15 a black tank behind a lock.
    RectTransform* content = RectTransform::Of(p->content.get());
    content->set_anchoredPosition(Vector2(0.0f, 180.0f * 9));
    Run(0.1);
    img = Shot();
    EXPECT_GT(Count(img, Layout(165, 345), 90, 30, Green), 1200) << "row 10";
    EXPECT_GT(Count(img, Layout(193, 349), 55, 22, Light), 60) << "row 10's price";
    content->set_anchoredPosition(Vector2(0.0f, 180.0f * 10));
    Run(0.1);
    img = Shot();
    const float row15 = 345.0f - 180.0f * 4;  // the fifth row on show
    EXPECT_GT(Count(img, Layout(-10, row15), 50, 40, Dark), 1500) << "row 15's black tank";
    EXPECT_LT(Count(img, Layout(165, row15), 90, 30, Green), 100) << "row 15 not for sale";
}

TEST_F(BoardPanelsGui, GuideStepOneDarkensAllButItsHole) {
    ASSERT_NO_FATAL_FAILURE(StartPastTheGuide(0, 1));
    ASSERT_NO_FATAL_FAILURE(EnterBoard(false));
    BackOnBoard();
    GroupGuidePanel* g = Panel<GroupGuidePanel>("GroupGuidePanel");
    ASSERT_NE(g, nullptr) << "the board opened its guide";
    ASSERT_TRUE(g->mask1);
    Bitmap img = Shot();
    g->gameObject()->SetActive(false);
    App::Step(1.0 / 60.0);
    Bitmap clear = Shot();
    g->gameObject()->SetActive(true);
    const Vector2 hole = Vector2(g->mCanvas->WorldToScreen(g->mask1->transform()->position()));
    // Inside the hole the board shows as it is; outside it is veiled.
    int same = 0, total = 0, darker = 0, lit = 0;
    // The hole's left part: the hand stands right of its middle.
    for (int y = int(hole.y) - 40; y <= int(hole.y) + 40; y += 4)
        for (int x = int(hole.x) - 62; x <= int(hole.x) - 28; x += 3) {
            Rgb a = At(clear, x, y), b = At(img, x, y);
            same += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 30 ? 1 : 0;
            ++total;
        }
    for (int x = 20; x < W - 20; x += 10) {
        Rgb a = At(clear, x, H / 2), b = At(img, x, H / 2);
        lit += (a.r + a.g + a.b) > 90 ? 1 : 0;
        darker += (a.r + a.g + a.b) > 90 && (b.r + b.g + b.b) < (a.r + a.g + a.b) / 2 ? 1 : 0;
    }
    EXPECT_GT(same, total * 8 / 10) << "the hole is clear at " << hole.x << "," << hole.y;
    EXPECT_GT(lit, 20) << "the board is drawn";
    EXPECT_GT(darker, lit * 8 / 10) << "the veil outside";
}

}  // namespace
