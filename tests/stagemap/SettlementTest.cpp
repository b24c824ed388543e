// The stage result on the real start scene: what a finished battle banks, the button it offers
// by the player's state, the revives with their countdown, and the road through the buttons
// from the menu over a won and a lost stage back to the stage tab.
#include <gtest/gtest.h>

#include <string>

#include "StageMapFixture.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleControl.h"
#include "battle/tank/BuffMgr.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/host/HostSettings.h"
#include "engine/core/Random.h"
#include "screens/results/BossSettlementModule.h"
#include "screens/results/SettlementModule.h"
#include "screens/results/SettlementPanel.h"
#include "screens/upgrade/UpgradeNodeModule.h"

using namespace vt_test;
using namespace engine;
using GAME_STATE = BattleModel::GAME_STATE;

namespace {

// Plays stages to their result by dispatching WIN and LOSE instead of fighting, then presses the
// one result button and checks what follows. SettlementModule picks that button's state from the
// outcome, the chapter, the diamonds and the videos left, and the press starts the next stage,
// revives or goes home. The effects are read from the player record, the game state, the open
// panels and the analytics journal. The tests step time by hand because the countdown and the
// simulated video run on frames, while the calendar clock moves only when a test moves it.
class SettlementTest : public StageMapTest {
protected:
    void SetUp() override {
        StageMapTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(BootMenu());
        settlement = UIModuleMgr::Instance()->GetModule<SettlementModule>();
        ASSERT_NE(settlement, nullptr);
    }
    void TearDown() override {
        Input::Reset();
        StageMapTest::TearDown();
    }
    // Gives null when the result is not active, so a null here is how the tests see that it has
    // closed. It is looked up anew each time rather than kept across a close.
    SettlementPanel* Result() { return UIMgr::Instance()->GetActiveUIPanel<SettlementPanel>(); }
    bool MenuOpen() { return UIMgr::Instance()->GetActiveUIPanel<MainMenuPanel>() != nullptr; }
    GAME_STATE State() { return BattleModel::Instance()->GameState(); }
    // A closed panel or an absent label gives a marker text, so the comparison fails with a
    // readable message instead of dereferencing null.
    std::string ResultText(std::string_view name) {
        SettlementPanel* p = Result();
        auto* t = p ? p->GetObject<engine::Text>(name) : nullptr;
        return t ? t->text() : "<none>";
    }
    std::string MapText(std::string_view name) {
        auto* t = view->GetObject<engine::Text>(name);
        return t ? t->text() : "<none>";
    }
    void StepSeconds(float s) {
        const float start = Time::time();
        while (Time::time() - start < s - 1e-4f) Step();
    }
    // Starts the frontier stage from the map and lets it run a moment.
    void StartFromMap() {
        ASSERT_NO_FATAL_FAILURE(Click("BtnStart"));
        StepSeconds(1.0f);
        ASSERT_EQ(State(), GAME_STATE::PLAYING);
    }
    // The frame after the event lets the result open before a test looks at it.
    void Lose() {
        EventMgr::DispachEvent(EventName::LOSE);
        Step();
    }
    void Win() {
        EventMgr::DispachEvent(EventName::WIN);
        Step();
    }
    // The same button serves each state the tests press, so what it does depends on the state at
    // that moment. It must be on screen, since invoking the handler directly would work on a
    // hidden button too.
    void PressEnd() {
        SettlementPanel* p = Result();
        ASSERT_NE(p, nullptr) << "the stage result is open";
        auto* b = p->GetObject<engine::Button>("BtnEnd");
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->gameObject()->activeInHierarchy());
        b->onClick.Invoke();
        Step();
    }
    // Replaces the whole host settings, so fields other than the video return to their defaults.
    // With toEnd false the video closes without a reward.
    void SetVideo(bool ready, double seconds = 0.5, bool toEnd = true) {
        HostSettingsData s;
        s.video = {ready, seconds, toEnd};
        HostSettings::Set(s);
    }
    int ClearCount() { return clears; }
    // The address of the counter doubles as the listener's key. The handler captures the fixture,
    // so a test that calls this must remove the listener before it ends.
    void CountClears() {
        EventMgr::AddEventListener(EventName::CLEAR_CHAPTER, &clears, [this](const EventArg&) { ++clears; });
    }

    SettlementModule* settlement = nullptr;
    int clears = 0;
};

// menu → start → 101 won → next → 102 lost → video revive → lost again without a video →
// go home → the stage tab shows the next stage to play.
TEST_F(SettlementTest, FlowThroughTheButtonsFromTheMenuAndBack) {
    StartFromMap();
    EXPECT_EQ(StageMgr::Instance()->StageID(), 101);
    Win();
    ASSERT_NE(Result(), nullptr);
    EXPECT_EQ(settlement->CheckButtonState(), SettlementModule::kNext);
    EXPECT_EQ(ResultText("TxtBtnTips"), "Get more bonus");
    EXPECT_EQ(ResultText("TxtBarStart"), "1-1");
    EXPECT_EQ(ResultText("TxtBarEnd"), "1-2");
    EXPECT_EQ(Record().chapter, 101);
    // The press leads straight into 102, without the menu in between.
    PressEnd();
    EXPECT_EQ(Result(), nullptr);
    EXPECT_EQ(StageMgr::Instance()->StageID(), 102);
    StepSeconds(1.0f);
    EXPECT_EQ(State(), GAME_STATE::PLAYING);

    Lose();
    ASSERT_NE(Result(), nullptr);
    ASSERT_EQ(settlement->CheckButtonState(), SettlementModule::kVideoRevive);
    EXPECT_EQ(ResultText("TxtBtnTips"), "continue 9s");
    // The quota is read before the press, as the revive lowers both the module's count and the
    // saved one.
    const int quota = settlement->adsNumber;
    PressEnd();
    StepSeconds(1.0f);  // the host's video lasts half a second
    EXPECT_EQ(Result(), nullptr);
    EXPECT_EQ(State(), GAME_STATE::PLAYING);
    EXPECT_EQ(settlement->adsNumber, quota - 1);
    EXPECT_EQ(Record().reviveADSNumber, quota - 1);

    // With no video ready and too few diamonds for a revive, going home is all that is left.
    SetVideo(false);
    Lose();
    ASSERT_EQ(settlement->CheckButtonState(), SettlementModule::kGoHome);
    EXPECT_EQ(ResultText("TxtBtnTips"), "go home");
    PressEnd();
    EXPECT_TRUE(MenuOpen());
    EXPECT_EQ(Result(), nullptr);
    EXPECT_EQ(menu->CurrOpenNodeIndex(), MainMenuPanel::kStage);
    // 101 is won and 102 was lost, so the tab stands on the second of ten stages.
    EXPECT_EQ(MapText("TxtPassLevel"), "2/10");
}

// The state table: the first match wins.
TEST_F(SettlementTest, ButtonStateFollowsThePlayersMeans) {
    // The expected values are the button states as plain numbers: 0 video revive, 1 diamond
    // revive, 3 next, 4 go home. State 2 belongs to a loss below the advised level and wins over
    // both diamonds and a ready video.
    struct Case {
        const char* what;
        bool win;
        int chapter;
        int diamonds;
        bool video;
        int videosLeft;
        int expected;
    };
    // A diamond revive needs more than 10 diamonds: exactly 10 falls through to going home when no
    // video is ready, 11 is enough.
    const Case cases[] = {
        {"won", true, 101, 0, false, 0, 3},
        {"below the advised level, with diamonds", false, 103, 50, true, 5, 2},
        {"10 diamonds, no video", false, 101, 10, false, 5, 4},
        {"11 diamonds", false, 101, 11, false, 5, 1},
        {"no diamonds, a video ready, one left", false, 101, 0, true, 1, 0},
        {"no diamonds, none left", false, 101, 0, true, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the inputs of the decision are set, no battle is started. Each row writes all of
        // them, so nothing leaks from the row before.
        BattleModel::Instance()->SetChapter(c.chapter);
        Record().diamond = c.diamonds;
        SetVideo(c.video);
        settlement->adsNumber = c.videosLeft;
        settlement->isWin = c.win;
        EXPECT_EQ(settlement->CheckButtonState(), c.expected);
    }
}

TEST_F(SettlementTest, AWinBanksTheGoldOnceAndTheNextStageStartsAtOnce) {
    // With 103 as the highest stage won, 104 is the next to play. The reload makes the module and
    // the tab take up the changed record.
    Record().chapter = 103;
    Reload();
    for (int i = 0; i < UpgradeNodeModule::kAttributes; ++i)
        UIModuleMgr::Instance()->GetModule<UpgradeNodeModule>()->SetAttributeLevel(i, 3);
    UIModuleMgr::Instance()->GetModule<UpgradeNodeModule>()->UpdateAttributeLevelData();
    // EnterStage counts stages from 1 within the chapter, so 4 means 104.
    ASSERT_TRUE(stage->EnterStage(4));
    StepSeconds(1.0f);
    ASSERT_EQ(StageMgr::Instance()->StageID(), 104);
    // The saved gold is read before the win, so the later checks measure just what the battle
    // banked.
    const int gold = Record().gold;
    BattleModel::Instance()->goldCount = 37;
    // The test clock stands still otherwise, so the win comes 75 seconds later on it. The next
    // stage must then take its start time from the moved clock, which gives the difference of 0
    // below.
    now = GameClock::AddSeconds(now, 75);
    Win();
    EXPECT_EQ(Record().gold, gold + 37);
    EXPECT_EQ(Record().chapter, 104);
    EXPECT_EQ(Calls("FinishLevel").back(), nlohmann::json::array({"104"}));
    PressEnd();
    EXPECT_EQ(Record().gold, gold + 37) << "the next stage banks nothing more";
    EXPECT_EQ(StageMgr::Instance()->StageID(), 105);
    // The map level counts from 0, so stage 105 is index 4.
    EXPECT_EQ(stage->GetCurrMapLevel(), 4);
    EXPECT_EQ(GameClock::SecondsBetween(settlement->taskTime, now), 0);
    EXPECT_EQ(Calls("StartLevel").back(), nlohmann::json::array({"105"}));

    StepSeconds(1.0f);
    // A different amount from the 37 banked before, so gold wrongly saved on a loss would show.
    BattleModel::Instance()->goldCount = 50;
    Lose();
    EXPECT_EQ(Record().gold, gold + 37) << "a lost battle's gold is not banked";
    EXPECT_EQ(Record().chapter, 104);
}

TEST_F(SettlementTest, ADiamondReviveKeepsTheFieldAndStopsTheCountdown) {
    StartFromMap();
    ASSERT_TRUE(BallMgr::instance);
    ASSERT_FALSE(BallMgr::instance->balls.empty());
    // The ball and its place are noted before the loss, to tell afterwards that the same ball is
    // still there and was not replaced by a new one.
    Ref<GameObject> ball(BallMgr::instance->balls[0]->gameObject());
    const Vector3 at = ball->transform()->position();
    Record().diamond = 25;
    Lose();
    ASSERT_EQ(settlement->CheckButtonState(), SettlementModule::kDiamondRevive);
    // The countdown starts at 9, so four seconds later it shows 9 - 4 = 5.
    StepSeconds(4.0f);
    EXPECT_EQ(ResultText("TxtBtnTips"), "continue 5s");
    PressEnd();
    // The revive costs 10 diamonds: 25 - 10 = 15.
    EXPECT_EQ(Record().diamond, 15);
    EXPECT_EQ(State(), GAME_STATE::PLAYING);
    EXPECT_NE(BuffMgr::instance ? BuffMgr::instance->buffDict.count("ShieldBuff") : 0u, 0u);
    ASSERT_TRUE(ball.get());
    EXPECT_TRUE(ball->activeInHierarchy()) << "the balls stay";
    // The bound leaves room for movement in the frames stepped since the position was read.
    EXPECT_LT(glm::length(ball->transform()->position() - at), 50.0f);
    EXPECT_EQ(BattleModel::Instance()->ResurrectTimes, 1);
    // Together with the four seconds before the press this passes the nine of the countdown, so a
    // timer left running would have opened the menu by now.
    StepSeconds(6.0f);
    EXPECT_FALSE(MenuOpen()) << "the closed result's countdown never fires";
    EXPECT_EQ(State(), GAME_STATE::PLAYING);
}

TEST_F(SettlementTest, AnUntouchedReviveOfferGoesHomeAfterNineSeconds) {
    CountClears();
    StartFromMap();
    Record().diamond = 25;
    Lose();
    ASSERT_EQ(settlement->CheckButtonState(), SettlementModule::kDiamondRevive);
    // The two waits stand on either side of nine seconds: still open after 8.9, gone by 9.1.
    StepSeconds(8.9f);
    EXPECT_FALSE(MenuOpen());
    StepSeconds(0.2f);
    EXPECT_TRUE(MenuOpen());
    EXPECT_EQ(menu->CurrOpenNodeIndex(), MainMenuPanel::kStage);
    EXPECT_EQ(Result(), nullptr);
    BasePanel* hud = UIMgr::Instance()->GetPanel("BattlePanel");
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->gameObject()->activeSelf());
    // Exactly one clear is expected from the start of the stage to the return home; a second would
    // mean the field is torn down twice.
    EXPECT_EQ(ClearCount(), 1);
    EXPECT_EQ(Record().diamond, 25);
    EventMgr::RemoveDialogAllEvent(&clears);
}

// A video longer than the countdown holds it; a video closed early lets it run out.
TEST_F(SettlementTest, AReviveVideoHoldsTheCountdown) {
    struct Case {
        bool watchedToEnd;
        bool revived;
    };
    // The watched round leaves the player in battle with the menu closed, so the next round has to
    // open the menu again before it can start a stage.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.watchedToEnd ? "watched" : "closed early");
        if (!MenuOpen()) {
            UIMgr::Instance()->OpenPanel<MainMenuPanel>(1, true);
            Step();
        }
        BattleControl::SetGameState(GAME_STATE::HOME);
        // 12 seconds is longer than the whole countdown, so a count that kept running behind the
        // video would send the player home before it ended.
        SetVideo(true, 12.0, c.watchedToEnd);
        // Diamonds would be offered ahead of the video, so they are taken away.
        Record().diamond = 0;
        StartFromMap();
        Lose();
        ASSERT_EQ(settlement->CheckButtonState(), SettlementModule::kVideoRevive);
        StepSeconds(2.0f);
        PressEnd();
        // Half a second more than the video, so its outcome has arrived when the state is checked.
        StepSeconds(12.5f);
        if (c.revived) {
            EXPECT_FALSE(MenuOpen());
            EXPECT_EQ(State(), GAME_STATE::PLAYING);
            EXPECT_EQ(Result(), nullptr);
        } else {
            // The count resumed where it stood (7 s left) once the video ended without reward.
            EXPECT_EQ(State(), GAME_STATE::DEAD);
            // Half a second of the remaining 7 passed in the wait above, so about 6.5 are left and
            // this wait covers them.
            StepSeconds(7.0f);
            EXPECT_TRUE(MenuOpen());
        }
        EventMgr::DispachEvent(EventName::CLEAR_CHAPTER);
        Step();
    }
}

// The chest: 3 x Upgrade draws over rows 0..2, the pass gold and diamonds, one fragment of the
// reward's tank; the drawn outcomes are replayed from the same seed.
TEST_F(SettlementTest, TheChestGivesTheDrawsAndThePassReward) {
    auto* boss = UIModuleMgr::Instance()->GetModule<BossSettlementModule>();
    auto* upgrades = UIModuleMgr::Instance()->GetModule<UpgradeNodeModule>();
    ASSERT_NE(boss, nullptr);
    BattleModel::Instance()->SetChapter(410);  // Gold 2000, Diamond 80, Piece 5, Upgrade 3
    const auto reward = boss->GetMaxLevelReward();
    // The order is gold, diamonds, tank id, number of upgrade passes.
    ASSERT_EQ(reward, (std::array<int, 4>{2000, 80, 5, 3}));

    // The draws are first made here without handing anything out. The same seed is set again
    // before IssueReward, so both runs see the same sequence as long as the number and order of
    // draws match.
    Random::InitState(77);
    std::array<int, 8> expected{};
    for (int n = 0; n < 3; ++n)
        for (int row = 0; row < 3; ++row) {
            // Outcomes 0 to 4 raise the attribute of that index by one level, 5 gives the row's
            // gold and 6 its diamonds.
            const int o = upgrades->RandomAwardByIndex(row);
            if (o < 5) expected[size_t(o)] += 1;
            if (o == 5) expected[5] += upgrades->GetUpgradeDataGold(row);
            if (o == 6) expected[6] += upgrades->GetUpgradeDataDiamond(row);
        }
    expected[5] += 2000;
    expected[6] += 80;
    // The last slot holds the id of the tank, not a number of fragments.
    expected[7] = 5;

    std::array<int, 5> levels{};
    for (int i = 0; i < 5; ++i) levels[size_t(i)] = upgrades->GetAttributeLevel(i);
    const int gold = Record().gold, diamonds = Record().diamond;
    // The fragments are stored by tank id less one, so tank 5 is at index 4.
    const int fragments = Record().tankFragment[4];
    Random::InitState(77);
    boss->IssueReward();
    EXPECT_EQ(boss->GetResultAward(), expected);
    EXPECT_EQ(Record().gold, gold + expected[5]);
    EXPECT_EQ(Record().diamond, diamonds + expected[6]);
    EXPECT_EQ(Record().tankFragment[4], fragments + 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(upgrades->GetAttributeLevel(i), levels[size_t(i)] + expected[size_t(i)]);

    // A tank id without fragments gives none; the rest still comes.
    StageMgr* stages = StageMgr::Instance();
    // The table is shared and handed out as const, so the cast edits the live row. The value is
    // put back at the end of the test.
    auto& row = const_cast<StageJsonData&>(stages->ActiveTable().at(410));
    row.Reward.Piece = 7;
    const std::vector<int> before = Record().tankFragment;
    const int goldBefore = Record().gold;
    boss->IssueReward();
    EXPECT_EQ(Record().tankFragment, before);
    // The draws may add gold of their own and are not seeded here, so only the fixed 2000 can be
    // required.
    EXPECT_GE(Record().gold, goldBefore + 2000);
    row.Reward.Piece = 5;
}

// Every boss stage of both tables gives a fragment of a tank that has fragments.
TEST_F(SettlementTest, BossStagesRewardFragmentsOfTanksTwoToFive) {
    for (int key = 1; key <= 5; ++key) {
        // Runs over 101, 201 and so on to 501, one stage from each chapter. Slot 2 of the reward
        // is the tank id.
        BattleModel::Instance()->SetChapter(key * 100 + 1);
        const auto& r = settlement->GetMaxLevelReward();
        EXPECT_GE(r[2], 2) << key;
        EXPECT_LE(r[2], 5) << key;
    }
}

}  // namespace
