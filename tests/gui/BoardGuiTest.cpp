// The merge board in the real window: lit tanks on their pads with legible level signs and the
// turning showcase above them; after a scripted merge one bigger tank stands on the target pad
// and the source pad is empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/ScriptedInput.h"
#include "framework/core/EventMgr.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/NetTime.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/SaveGame.h"
#include "gui/GuiFixture.h"
#include "merge/GroupMgr.h"

using namespace engine;

namespace {

using namespace guitest;

class BoardGui : public GuiFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BeginWindowTest("vt_gui_board_"));
        std::filesystem::create_directories(dir / "data");
        options.hasSeed = true;
        options.seed = 5;
        App::Boot(options);
        App::ResetWorld();
        EventMgr::ResetForTests();
        NetTime::SetSettings({"https://127.0.0.1:1/", ""});
        OpenWindow();
        savedLevel = GroupMgr::level;
    }
    void TearDown() override {
        ScriptedInput::Clear();
        SaveGame::WaitForSaves();
        GroupMgr::level = savedLevel;
        App::ResetWorld();
        EventMgr::ResetForTests();
        CloseWindow();
    }
    static void Run(double seconds) {
        for (int i = 0; i < int(seconds * 60.0 + 0.5); ++i) App::Step(1.0 / 60.0);
    }
    static Vector2 Screen(const Vector3& p) { return Vector2(Camera::main()->WorldToScreenPoint(p)); }
    // Pixels in a screen box (centre, half sizes) that pass `test`.
    static int Count(const Bitmap& img, Vector2 c, int hw, int hh, const std::function<bool(Rgb)>& test) {
        int n = 0;
        for (int y = int(c.y) - hh; y <= int(c.y) + hh; ++y)
            for (int x = int(c.x) - hw; x <= int(c.x) + hw; ++x)
                if (test(At(img, x, y))) ++n;
        return n;
    }
    // The paint of the tanks' tiers: green for levels 1-5, blue 6-10.
    static bool GreenPaint(Rgb c) { return c.g > 100 && c.g > c.r + 45 && c.g > c.b + 50; }
    static bool BluePaint(Rgb c) { return c.b > 120 && c.b > c.r + 50 && c.b > c.g + 10; }
    static bool SignYellow(Rgb c) { return c.r > 200 && c.g > 170 && c.b < 140; }
    static bool Pad(Rgb c) { return c.r > 170 && c.g > 180 && c.b > 195 && std::abs(c.r - c.b) < 50; }
    int savedLevel = 1;
};

TEST_F(BoardGui, TanksStandLitOnTheirPadsAndAMergeLeavesOneBiggerTank) {
    GlobalConfig::FilePath = (dir / "data").string();
    auto record = std::make_shared<PlayerModel>();
    record->isCommonGuide = true;
    SaveGame::SetPlayerModel(record);
    auto net = SaveGame::netTime;
    SaveGame::netTime = [] { return std::string(); };
    SaveGame::SaveNow();
    SaveGame::netTime = net;
    SaveGame::WaitForSaves();
    SaveGame::SetPlayerModel(nullptr);
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    Run(1.6);
    ASSERT_TRUE(LoadScene("Scenes/Board.scene"));
    GroupMgr* g = GroupMgr::instance.get();
    ASSERT_NE(g, nullptr);
    if (GameObject* ui = GameObject::Find("UILayer"))
        for (Transform* c : ui->transform()->children())
            if (c->gameObject()->name() != "Camera") c->gameObject()->SetActive(false);
    PlayerModel& r = *SaveGame::GetPlayerModel();
    r.groupLevel = {1, 3, 3, 5, 6, 8, 0, 2, 0, 10, 0, 4};
    r.level = 10;
    r.isFirstGame = true;
    g->Init();
    Run(0.5);

    Bitmap img = Shot();
    // Lit tanks of their tier's paint stand on their pads.
    for (int i : {0, 1, 3}) EXPECT_GT(Count(img, Screen(g->carDatas[i].panelPos + Vector3(0, 0.4f, 0)), 22, 22, GreenPaint), 60) << "slot " << i;
    for (int i : {4, 9}) EXPECT_GT(Count(img, Screen(g->carDatas[i].panelPos + Vector3(0, 0.4f, 0)), 24, 24, BluePaint), 60) << "slot " << i;
    EXPECT_GT(Count(img, Screen(g->carDatas[6].panelPos), 22, 10, Pad), 80) << "an empty pad shows";
    // Each tank's sign: yellow digits on a dark plate.
    for (int i : {0, 4, 9}) {
        const Vector2 s = Screen(g->carDatas[i].levelObj->transform()->position());
        EXPECT_GT(Count(img, s, 16, 12, SignYellow), 12) << "sign " << i;
    }
    // The showcase: a level-10 (blue) tank twice the size above the board.
    ASSERT_TRUE(g->showCarObj);
    EXPECT_GT(Count(img, Screen(g->showCarObj->transform()->position() + Vector3(0, 0.8f, 0)), 45, 40, BluePaint), 400);

    // A scripted finger merges the two level 3s: one level 4 on slot 2, slot 1 empty.
    const Vector3 c1 = g->carDatas[1].panelPos, c2 = g->carDatas[2].panelPos;
    ScriptedInput::Play(InputScript()
                            .Press(Screen(c1 + Vector3(0, 0.4f, 0)))
                            .Wait(3)
                            .Drag(Screen(Vector3(c2.x, -0.65f, c2.z)), 30)
                            .Wait(12)
                            .Release()
                            .Wait(3));
    for (int f = 0; f < 200 && !ScriptedInput::idle(); ++f) App::Step(1.0 / 60.0);
    Run(0.6);
    EXPECT_EQ(r.groupLevel[1], 0);
    EXPECT_EQ(r.groupLevel[2], 4);
    img = Shot();
    EXPECT_LT(Count(img, Screen(c1 + Vector3(0, 0.4f, 0)), 20, 20, GreenPaint), 15) << "the source pad is empty";
    EXPECT_GT(Count(img, Screen(c1), 22, 10, Pad), 80);
    EXPECT_GT(Count(img, Screen(c2 + Vector3(0, 0.4f, 0)), 24, 24, GreenPaint), 80) << "the merged tank";
}

}  // namespace
