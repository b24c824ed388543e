// The stage tab on the real start scene: the start button and its continue dialog, the road of
// a stage start, paging by arrows and swipes, and the task slots with their tips and claim.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageMapFixture.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleControl.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/resources/AudioMgr.h"
#include "screens/results/SettlementModule.h"

using namespace vt_test;
using namespace engine;
using GAME_STATE = BattleModel::GAME_STATE;

namespace {

class StageStartTest : public StageMapTest {
protected:
    void SetUp() override {
        StageMapTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(BootMenu());
    }
    void TearDown() override {
        Input::Reset();
        StageMapTest::TearDown();
    }
    std::string Text(std::string_view name) {
        auto* t = view->GetObject<engine::Text>(name);
        return t ? t->text() : "<none>";
    }
    bool MenuOpen() { return UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>() != nullptr; }
    // Puts the menu back, as the way home from a result would.
    void ReopenMenu() {
        BattleControl::SetGameState(GAME_STATE::HOME);
        UIMgr::Instance()->OpenPanel<MainMenuPanel>(false);
        Step();
    }
    // Chapter 205 with saved position `pos` on map 1 in normal mode and `jumps` jump videos left.
    void Progress(int chapter, int map, int pos, int jumps) {
        Record().chapter = chapter;
        Record().adsJumpNumber = jumps;
        Record().adsJumpTime = GameClock::Format(Today());
        Reload();
        ASSERT_TRUE(stage->SetCurrGameLevel(map));
        Record().mapPassStates[size_t(map)]->passState[0] = pos;
        view->UpdateView();
    }
};

TEST_F(StageStartTest, StartButtonOffersTheContinueAndStartsTheRightStage) {
    ASSERT_NO_FATAL_FAILURE(Progress(205, 1, 3, 2));
    EXPECT_FALSE(Shown("StartGame"));
    EXPECT_FALSE(Shown("BtnHeroGame")) << "no modes on the frontier map";

    // Frontier map with a saved position: the dialog, with the video mark.
    Click("BtnStart");
    ASSERT_TRUE(Shown("StartGame"));
    EXPECT_EQ(Text("TxtStartGameTips"), "Would you like to start at 2-4?");
    EXPECT_TRUE(Shown("ImgADS"));
    Click("BtnNo");
    EXPECT_EQ(BattleModel::Instance()->Chapter(), 201);
    EXPECT_FALSE(MenuOpen());

    // The continue: a video, then level 4, one jump fewer, today stamped.
    ReopenMenu();
    Record().mapPassStates[1]->passState[0] = 3;
    view->UpdateView();
    Click("BtnStart");
    ASSERT_TRUE(Shown("StartGame"));
    Click("BtnNotarize");
    EXPECT_TRUE(MenuOpen()) << "nothing starts before the video has been watched";
    for (int i = 0; i < 90 && MenuOpen(); ++i) Step();
    EXPECT_EQ(BattleModel::Instance()->Chapter(), 204);
    EXPECT_EQ(Record().adsJumpNumber, 1);
    EXPECT_EQ(stage->adsJumpNumber, 1);
    EXPECT_EQ(Record().adsJumpTime, GameClock::Format(Today()));

    // No jump left: straight to level 1.
    ASSERT_NO_FATAL_FAILURE(ReopenMenu());
    ASSERT_NO_FATAL_FAILURE(Progress(205, 1, 3, 0));
    Click("BtnStart");
    EXPECT_FALSE(MenuOpen());
    EXPECT_EQ(BattleModel::Instance()->Chapter(), 201);

    // A cleared map in rapid mode: the dialog without the mark, the continue is free.
    ASSERT_NO_FATAL_FAILURE(ReopenMenu());
    ASSERT_NO_FATAL_FAILURE(Progress(205, 1, 3, 2));
    Click("BtnLeft");
    ASSERT_EQ(stage->CurrGameLevel(), 0);
    ASSERT_TRUE(Shown("BtnSpeedGame"));
    Click("BtnSpeedGame");
    Record().mapPassStates[0]->passState[2] = 6;
    Click("BtnStart");
    EXPECT_EQ(Text("TxtStartGameTips"), "Would you like to start at 1-7?");
    EXPECT_FALSE(Shown("ImgADS"));
    Click("BtnNotarize");
    EXPECT_EQ(BattleModel::Instance()->Chapter(), 107);
    EXPECT_EQ(stage->GetCurrModuleId(), "ripid_107");
    EXPECT_EQ(Calls("StartLevel").back(), nlohmann::json::array({"ripid_107"}));
    // A second rapid start sends no second first-time call.
    ASSERT_NO_FATAL_FAILURE(ReopenMenu());
    Click("BtnStart");
    Click("BtnNotarize");
    EXPECT_EQ(Calls("First_enterRipid"), (std::vector<nlohmann::json>{nlohmann::json::array({"205"})}));
    EXPECT_TRUE(Calls("First_enterHard").empty());

    // A locked map: no start button, and the module refuses both starts.
    ASSERT_NO_FATAL_FAILURE(ReopenMenu());
    ASSERT_NO_FATAL_FAILURE(Progress(205, 2, 0, 2));
    EXPECT_FALSE(Shown("BtnStart"));
    BattleModel::Instance()->SetChapter(999);
    stage->CheckStartGame([] { FAIL() << "no dialog on a locked map"; });
    stage->StartGame(true);
    EXPECT_EQ(BattleModel::Instance()->Chapter(), 999);

    // A saved position the map lacks: level 1 without a dialog.
    ASSERT_NO_FATAL_FAILURE(Progress(205, 1, 40, 2));
    Click("BtnStart");
    EXPECT_FALSE(MenuOpen());
    EXPECT_EQ(BattleModel::Instance()->Chapter(), 201);
}

TEST_F(StageStartTest, TheRoadOfAStartRunsInItsOrder) {
    ASSERT_NO_FATAL_FAILURE(Progress(205, 1, 0, 2));
    for (int i = 0; i < 3; ++i) stage->Slot(i)->startTotalNum = 4;
    AudioMgr* audio = AudioMgr::Instance();
    ASSERT_NE(audio, nullptr);
    audio->StopMusic();
    auto* settlement = UIModuleMgr::Instance()->GetModule<SettlementModule>();
    settlement->taskTime = {};
    now = {2026, 12, 27, 11, 30, 5};

    // What the stage start had done when each event was raised.
    struct Seen {
        std::string event;
        int chapter, savedPosition, progress;
        bool menuOpen, hudShown, music, clock;
        size_t startLevels;
    };
    std::vector<Seen> seen;
    auto look = [&](std::string event) {
        BasePanel* hud = UIMgr::Instance()->GetPanel("BattlePanel");
        int progress = 0;
        for (int i = 0; i < 3; ++i) progress += stage->Slot(i)->startTotalNum;
        seen.push_back({event, BattleModel::Instance()->Chapter(), Record().mapPassStates[1]->passState[0], progress,
                        MenuOpen(), hud && hud->gameObject()->activeSelf(), audio->audioSource->isPlaying(),
                        settlement->taskTime == now, Calls("StartLevel").size()});
    };
    EventMgr::AddEventListener(EventName::START_CHAPTER, this, [&](const EventArg&) { look("start_chapter"); });
    EventMgr::AddEventListener(EventName::UPDATE_CAR, this, [&](const EventArg&) { look("update_car"); });
    const size_t before = Calls("StartLevel").size();
    Click("BtnStart");
    EventMgr::RemoveDialogAllEvent(this);
    look("after");

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].event, "start_chapter");
    EXPECT_EQ(seen[1].event, "update_car");
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(seen[i].event);
        EXPECT_EQ(seen[i].chapter, 201);
        EXPECT_EQ(seen[i].savedPosition, 0);
        EXPECT_EQ(seen[i].progress, 0);
        EXPECT_FALSE(seen[i].menuOpen);
        EXPECT_TRUE(seen[i].hudShown);
        EXPECT_FALSE(seen[i].music) << "the music comes after the events";
        EXPECT_FALSE(seen[i].clock);
        EXPECT_EQ(seen[i].startLevels, before);
    }
    EXPECT_TRUE(seen[2].music);
    EXPECT_TRUE(seen[2].clock);
    EXPECT_EQ(seen[2].startLevels, before + 1);
    EXPECT_EQ(Calls("StartLevel").back(), nlohmann::json::array({"201"}));
    Step();
    EXPECT_EQ(BattleModel::Instance()->GameState(), GAME_STATE::PLAYING);
    EXPECT_EQ(StageMgr::Instance()->StageID(), 201);
}

TEST_F(StageStartTest, ArrowsAndSwipesPageTheMaps) {
    ASSERT_NO_FATAL_FAILURE(Progress(307, 2, 0, 2));
    Transform* strip = view->GetObject("ImgMapGroup");
    ASSERT_NE(strip, nullptr);
    Step(70);
    EXPECT_FLOAT_EQ(strip->localPosition().x, 0.0f) << "map 2 sits in the middle";
    EXPECT_EQ(Text("TxtPassLevel"), "8/10");

    // A finger from x 300 to x, in `moves` steps one frame apart.
    auto swipe = [&](float to, int moves = 4) {
        const float from = 300.0f;
        Input::FeedTouch(0, {from, 400.0f}, true);
        Step();
        for (int i = 1; i <= moves; ++i) {
            Input::FeedTouch(0, {from + (to - from) * float(i) / float(moves), 400.0f}, true);
            Step();
        }
        Input::FeedTouch(0, {to, 400.0f}, false);
        Step();
    };
    struct Case {
        float to;
        int map;
        const char* why;
    };
    const Case cases[] = {
        {289.0f, 3, "11 px to the left: the next map"},
        {310.0f, 3, "10 px: no page"},
        {311.0f, 2, "11 px to the right: the previous map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        swipe(c.to);
        EXPECT_EQ(stage->CurrGameLevel(), c.map);
    }
    EXPECT_EQ(Text("TxtPassLevel"), "8/10");
    Click("BtnRight");
    EXPECT_EQ(Text("TxtPassLevel"), "未解锁");
    EXPECT_FALSE(Shown("BtnStart"));
    Click("BtnLeft");
    Click("BtnLeft");
    Click("BtnLeft");
    EXPECT_EQ(Text("TxtPassLevel"), "已通关");
    EXPECT_TRUE(Shown("BtnHeroGame"));
    EXPECT_FALSE(Shown("BtnLeft")) << "no arrow past the first map";
    Step(70);

    // Behind the shop tab the node stays active, and a swipe still pages.
    menu->JumpPanel(0);
    Step(60);
    swipe(200.0f);
    EXPECT_EQ(stage->CurrGameLevel(), 1);
    menu->JumpPanel(1);
    Click("BtnLeft");
    Step(70);

    // Past map 0: refused, nothing redrawn, the strip left where the finger took it.
    swipe(500.0f);
    EXPECT_EQ(stage->CurrGameLevel(), 0);
    const float left = strip->localPosition().x;
    EXPECT_GT(left, 1396.0f + 100.0f) << "dragged right with the finger";
    Step(70);
    EXPECT_FLOAT_EQ(strip->localPosition().x, left);
}

TEST_F(StageStartTest, TaskSlotsShowTheirStateTipsAndClaim) {
    ASSERT_TRUE(stage->ParseTaskTable(
        R"([{"ID":2001,"condition":3,"data1":6,"data2":1001,"DiamondReward":0,"GoldReward":50,"TankPiece":2,"PieceNumber":0},
            {"ID":3001,"condition":3,"data1":1,"data2":1001,"DiamondReward":150,"GoldReward":200,"TankPiece":4,"PieceNumber":2},
            {"ID":3002,"condition":5,"data1":2,"data2":1}])"));
    for (int i = 0; i < 5; ++i) TaskCheck::Get().CheckWipeOutBall(1001);
    view->UpdateView();
    EXPECT_EQ(Text("TxtAward0"), "累计消灭6个普通球(5/6)") << "the ball table names the kind";
    EXPECT_FALSE(Shown("AwardNode2")) << "slot 2's chain (4001) is not in this table";
    EXPECT_FALSE(Shown("ImgAwardRedPoint0"));
    EXPECT_TRUE(Shown("ImgAwardRedPoint1"));
    EXPECT_FALSE(view->btnStartSequence) << "no breathing start button while an award waits";

    // The open slot's box: tips with its one award, then a second tap hides them.
    Click("BtnAward0");
    Step(20);
    EXPECT_TRUE(Shown("AwardTips"));
    EXPECT_FALSE(Shown("TxtAward0"));
    EXPECT_TRUE(Shown("TxtAward1"));
    EXPECT_FALSE(Shown("ImgAwardTips0"));
    EXPECT_TRUE(Shown("ImgAwardTips1"));
    EXPECT_EQ(Text("TxtAwardTips1"), "x50");
    EXPECT_FLOAT_EQ(view->GetObject("AwardTips")->localScale().x, 1.0f);
    Click("BtnAward0");
    Step(20);
    EXPECT_FALSE(Shown("AwardTips"));
    EXPECT_TRUE(Shown("TxtAward0"));

    // The claim: paid, next task, the popup's icons laid out at y 300.
    PlayerModel& r = Record();
    const int diamonds = r.diamond, gold = r.gold;
    Click("BtnAward1");
    EXPECT_EQ(r.diamond, diamonds + 150);
    EXPECT_EQ(r.gold, gold + 200);
    EXPECT_EQ(r.tankFragment[3], 2);
    EXPECT_EQ(stage->Slot(1)->id, 3002);
    EXPECT_EQ(Text("TxtAward1"), "释放2次1大招(0/2)");
    EXPECT_FALSE(Shown("ImgAwardRedPoint1"));
    EXPECT_TRUE(view->btnStartSequence) << "the start button breathes again";
    EXPECT_TRUE(Shown("ReceiveAward"));
    Step(60 * 2);
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        Transform* icon = view->GetObject("ImgReceiveAward" + std::to_string(j));
        EXPECT_TRUE(icon->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(icon->localPosition().x, -230.0f + 230.0f * float(j));
        EXPECT_FLOAT_EQ(icon->localPosition().y, 300.0f);
    }
    EXPECT_EQ(Text("TxtReceiveAward0"), "150");
    EXPECT_EQ(Text("TxtReceiveAward2"), "2");
    Step(60 * 2);
    EXPECT_FALSE(Shown("ReceiveAward")) << "the popup closes itself";
}

TEST_F(StageStartTest, ComingBackFromAnotherTabSlidesThePartsIn) {
    const char* parts[] = {"AllMap", "AwardNode0", "AwardNode1", "AwardNode2", "BtnAllStart"};
    auto xs = [&] {
        std::vector<float> out;
        for (const char* p : parts) out.push_back(view->GetObject(p)->localPosition().x);
        return out;
    };
    // Leaving the tab stops its loops: the blinking arrow, the bobbing boxes, the breathing start.
    Transform* box = view->GetObject("BtnAward0");
    Image* arrow = view->GetObject<Image>("BtnRight");
    ASSERT_TRUE(Tweens::IsTweening(box) && Tweens::IsTweening(arrow) && view->btnStartSequence);
    const Vector3 home = view->btnAwardPoints[0];

    // From the upgrades (tab 2) the parts wait on the left, from the shop (tab 0) on the right.
    for (int from : {2, 0}) {
        SCOPED_TRACE(from);
        menu->JumpPanel(from);
        EXPECT_FALSE(Tweens::IsTweening(box));
        EXPECT_FALSE(Tweens::IsTweening(arrow));
        EXPECT_FALSE(view->btnStartSequence);
        EXPECT_EQ(box->localPosition().y, home.y + 10.0f) << "rewound to where its bob began";
        Step(30);
        menu->JumpPanel(1);
        const float side = from == 2 ? -750.0f : 750.0f;
        EXPECT_EQ(xs(), std::vector<float>(5, side));
        // The window starts the slide 0.5 s later; each part takes 1 s, 0.5 s after the last.
        Step(int(60 * (0.5 + 1.0)) + 1);
        std::vector<float> x = xs();
        EXPECT_FLOAT_EQ(x[0], 0.0f);
        EXPECT_NE(x[1], 0.0f);
        EXPECT_EQ(x[4], side) << "the start button waits its turn";
        Step(60 * 2 + 10);
        EXPECT_EQ(xs(), std::vector<float>(5, 0.0f));
    }
    // Paging on the stage tab itself slides nothing.
    menu->JumpPanel(1);
    EXPECT_EQ(xs(), std::vector<float>(5, 0.0f));
}

TEST_F(StageStartTest, BallsDyingInABattleCountForTheTasks) {
    ASSERT_TRUE(stage->ParseTaskTable(
        R"([{"ID":2001,"condition":3,"data1":2,"data2":1001},{"ID":3001,"condition":3,"data1":5,"data2":1002}])"));
    Click("BtnStart");
    Step(60 * 2);
    ASSERT_TRUE(BallMgr::instance);
    ASSERT_FALSE(BallMgr::instance->balls.empty());
    BaseBall* ball = BallMgr::instance->balls[0].get();
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->id, 1001);
    ball->OnDamage(ball->Blood(), ball->transform()->position());
    Step();
    EXPECT_EQ(stage->Slot(0)->totalNum, 1);
    EXPECT_EQ(stage->Slot(0)->startTotalNum, 1);
    EXPECT_EQ(stage->Slot(1)->totalNum, 0);
}

// The whole way in: the loading screen, the menu, the start button, stage 101 playing.
TEST_F(StageStartTest, FromLoadingThroughTheMenuIntoStage101) {
    EXPECT_EQ(stage->CurrGameLevel(), 0);
    EXPECT_EQ(Text("TxtPassLevel"), "1/10");
    EXPECT_FALSE(Shown("BtnNormalGame"));
    Click("BtnStart");
    EXPECT_FALSE(MenuOpen());
    const float start = engine::Time::time();
    while (engine::Time::time() - start < 3.0f) Step();
    EXPECT_EQ(BattleModel::Instance()->GameState(), GAME_STATE::PLAYING);
    EXPECT_EQ(StageMgr::Instance()->StageID(), 101);
    ASSERT_TRUE(BallMgr::instance);
    EXPECT_FALSE(BallMgr::instance->balls.empty()) << "the first wave is in";
    EXPECT_EQ(Calls("StartLevel").back(), nlohmann::json::array({"101"}));
}

}  // namespace
