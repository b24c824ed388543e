// The board's overlay: its battle bar, gold, toggles, login step and free-upgrade popup on the
// real template, with a stage table written in the test.
#include <gtest/gtest.h>

#include <string>

#include "BoardPanelsFixture.h"
#include "battle/flow/BattleControl.h"
#include "engine/input/ScriptedInput.h"
#include "bosses/BossConfig.h"
#include "engine/input/Input.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/ui/TextMgr.h"
#include "screens/board/HomePanel.h"

using namespace engine;

namespace {

// The tests drive the board's overlay over a stage table built here, where a stage varies only in
// its id and ball count. Opening the panel raises START_CHAPTER, which resets the bar and runs the
// login step, so the record, chapter and boss have to be set before that. Later changes reach the
// panel through events such as KILL_BALL or GOLD_ADD, or through its click methods. The tests then
// read its texts and nodes, the shared record and the counted sounds, and step the clock where an
// animation or delay is involved.
std::string Stage(int id, int quantity) {
    return R"({"StageID":)" + std::to_string(id) + R"(,"StageOrder":[2,7],"PlayLevel":5,
        "Boss":{"BossId":1,"BossBlood":0,"Skills":[]},"Reward":{"Gold":1,"Diamond":1,"Piece":0,"Upgrade":0},
        "Wave":[{"Delay":0,"Quantity":)" + std::to_string(quantity) + R"(,"BallData":[{"BallID":1001,"BallBlood":10,"BallLevel":1,"BallWeights":100}]}]})";
}

// Stage 207 is the current one unless a test changes it. A test that needs a boss points the model
// at the member below, which lives only as long as the test object.
class HomePanelTest : public vt_test::BoardPanelsTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it creates the stage manager that the next line
        // fills.
        BoardPanelsTest::SetUp();
        // 207 has twelve balls, so kills give simple fractions; 208 has none, to try a division
        // that has no total.
        stages->LoadTables(R"({"stageDataList":[)" + Stage(207, 12) + "," + Stage(208, 0) + "]}",
                           R"({"stageDataList":[]})");
        model->chapter = 207;
        record->gold = 12345;
        record->userId = std::string("u1");
        // Neither today nor yesterday by the fixture's clock, so opening sets no next-day flag and
        // does not raise the highest stage.
        record->loginDay = std::string("2026-12-10");
    }
    void TearDown() override {
        // The model outlives this object, so its pointer to the boss member is cleared before the
        // member goes.
        model->bossConfig = nullptr;
        BoardPanelsTest::TearDown();
    }
    HomePanel* Open() {
        HomePanel* p = OpenPanel<HomePanel>("HomePanel");
        EXPECT_NE(p, nullptr);
        Step();
        return p;
    }
    std::string Gold(HomePanel* p) {
        std::string s;
        // The gold is spread over several text nodes; the inactive ones are not part of the number
        // shown.
        for (auto& t : p->gold_textMgr->textArr)
            if (t && t->gameObject()->activeSelf()) s += t->text();
        return s;
    }
    BossConfig boss;
};

TEST_F(HomePanelTest, OpeningStartsABattleAndLaysOutTheBar) {
    HomePanel* p = Open();
    EXPECT_EQ(Raised(EventName::START_CHAPTER), 1);
    EXPECT_EQ(TextOf(p->text_current), "207");
    EXPECT_EQ(TextOf(p->text_total), "208");
    EXPECT_FLOAT_EQ(p->progress_ball->value(), 0.0f);
    EXPECT_TRUE(ShownOf(p->btn_pause));
    EXPECT_TRUE(Shown(p->HomePlayingTop));
    EXPECT_FALSE(Shown(p->bg_topLeft));
    // The amount is cut, not rounded: 12345 shows as 12.34k.
    EXPECT_EQ(Gold(p), "12.34k");
    // The battle's gathered gold stays the battle's: the start leaves it at 0.
    EXPECT_EQ(model->goldCount, 0);
    EXPECT_EQ(p->battleStartGold, 12345);
    // By now the pause button has finished sliding in and the half-second delay of the hint has
    // passed.
    StepSeconds(0.6);
    EXPECT_NEAR(RectTransform::Of(p->btn_pause->gameObject())->anchoredPosition().x, 50.0f, 1e-3f);
    EXPECT_TRUE(Shown(p->HomeCenter)) << "the swipe hint after half a second";
    StepSeconds(3.1);
    EXPECT_FALSE(Shown(p->HomeCenter));

    // Reopening starts the battle again, without a second start-up.
    UIMgr::Instance()->OpenPanel("HomePanel");
    EXPECT_EQ(Raised(EventName::START_CHAPTER), 2);
    // A second handler would make the panel handle each kill twice.
    EXPECT_EQ(EventMgr::HandlerCount(EventName::KILL_BALL, p), 1);
}

TEST_F(HomePanelTest, KillProgressAndScore) {
    HomePanel* p = Open();
    // The cases run in order on one panel, and the bar and end mark carry over. 9 of 12 kills give
    // 0.75; 208 has no balls, so the 1.0 before it stays. On a boss stage the event's argument is
    // the bar's value itself, and without one the 0.4 stays.
    struct Case {
        bool boss;
        int chapter, kills;
        EventArg arg;
        float expect;
        bool end;
    } cases[] = {
        {false, 207, 9, {}, 0.75f, false},
        {false, 207, 12, {}, 1.0f, true},
        {false, 208, 3, {}, 1.0f, true},  // a stage of no ball leaves the bar as it was
        // The end mark stays until the next battle starts.
        {true, 207, 0, 0.4f, 0.4f, true},
        {true, 207, 0, {}, 0.4f, true},  // no argument on a boss stage: unchanged
    };
    for (const Case& c : cases) {
        // A boss in the model is what makes the stage a boss stage; null means a stage of balls.
        model->bossConfig = c.boss ? &boss : nullptr;
        model->chapter = c.chapter;
        model->killBalls = c.kills;
        EventMgr::DispachEvent(EventName::KILL_BALL, c.arg);
        EXPECT_FLOAT_EQ(p->progress_ball->value(), c.expect) << c.chapter << " " << c.kills;
        EXPECT_EQ(Shown(p->img_total_end), c.end) << c.chapter << " " << c.kills;
    }
    EventMgr::DispachEvent(EventName::START_CHAPTER);
    EXPECT_FALSE(Shown(p->img_total_end));
    EXPECT_FLOAT_EQ(p->progress_ball->value(), 0.0f);
    model->TotalScore = 41.2f;
    EventMgr::DispachEvent(EventName::UPDATE_SCORE);
    // The score is rounded up: 41.2 shows as 42.
    EXPECT_EQ(TextOf(p->text_score), "42");
    // The text jumps to double size at once and is back to normal within a quarter of a second.
    EXPECT_FLOAT_EQ(p->text_score->transform()->localScale().x, 2.0f);
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(p->text_score->transform()->localScale().x, 1.0f);
}

TEST_F(HomePanelTest, BossStageShowsTheWarningWithItsSound) {
    // Set before opening, because opening starts the battle that shows the warning.
    model->bossConfig = &boss;
    HomePanel* p = Open();
    ASSERT_TRUE(p->BossComing);
    EXPECT_TRUE(p->BossComing->activeSelf());
    EXPECT_EQ(Sounds("bossAudio"), 1);
    StepSeconds(3.1);
    EXPECT_FALSE(p->BossComing->activeSelf()) << "hidden when its growth ends";
}

TEST_F(HomePanelTest, GoldArrivesOneSecondAfterTheEvent) {
    HomePanel* p = Open();
    EventMgr::DispachEvent(EventName::GOLD_ADD, 300);
    // The two waits lie on either side of the one-second mark: until then both the record and the
    // text keep the old amount, after it both hold 12345 + 300.
    StepSeconds(0.9);
    EXPECT_EQ(record->gold, 12345);
    EXPECT_EQ(Gold(p), "12.34k");
    StepSeconds(0.2);
    EXPECT_EQ(record->gold, 12645);
    EXPECT_EQ(Gold(p), "12.64k");
}

TEST_F(HomePanelTest, TogglesFlipTheStoredSwitchesSilently) {
    // A stored 1 means switched off and 0 switched on, so sound starts with its off picture and
    // music with its on picture.
    record->soundOpen = 1;
    record->musicOpen = 0;
    record->shakeOpen = 1;
    HomePanel* p = Open();
    EXPECT_FALSE(p->img_sound_on->activeSelf());
    EXPECT_TRUE(p->img_sound_off->activeSelf());
    EXPECT_TRUE(p->img_music_on->activeSelf());
    // Pointers to members let one loop check all three switches: the click, the stored field and
    // the two pictures that must show its opposite states.
    struct Case {
        void (HomePanel::*click)();
        int PlayerModel::*field;
        Ref<GameObject> HomePanel::*on;
        Ref<GameObject> HomePanel::*off;
    } cases[] = {
        {&HomePanel::ClickSound, &PlayerModel::soundOpen, &HomePanel::img_sound_on, &HomePanel::img_sound_off},
        {&HomePanel::ClickMusic, &PlayerModel::musicOpen, &HomePanel::img_music_on, &HomePanel::img_music_off},
        {&HomePanel::ClickShake, &PlayerModel::shakeOpen, &HomePanel::img_shake_on, &HomePanel::img_shake_off},
    };
    for (const Case& c : cases) {
        // The second round flips each switch back, so both directions are tried whichever value it
        // starts from.
        for (int round = 0; round < 2; ++round) {
            const int before = (*record).*c.field;
            (p->*c.click)();
            const int after = (*record).*c.field;
            EXPECT_EQ(after, before == 1 ? 0 : 1);
            EXPECT_EQ((p->*c.on)->activeSelf(), after == 0);
            EXPECT_EQ((p->*c.off)->activeSelf(), after == 1);
        }
    }
    EXPECT_EQ(Sounds("btnAudio"), 0);
}

TEST_F(HomePanelTest, PauseActsOnlyWhilePlaying) {
    HomePanel* p = Open();
    // Outside a battle the click must leave the state alone, make no sound and not even create the
    // pause panel.
    BattleControl::SetGameState(GAME_STATE::HOME);
    p->ClickPause();
    EXPECT_EQ(model->gameState, GAME_STATE::HOME);
    EXPECT_EQ(Sounds("btnAudio"), 0);
    EXPECT_EQ(UIMgr::Instance()->CanvasTransform()->Find("PausePanel"), nullptr);
    BattleControl::SetGameState(GAME_STATE::PLAYING);
    p->ClickPause();
    EXPECT_EQ(model->gameState, GAME_STATE::PAUSE);
    EXPECT_EQ(Sounds("btnAudio"), 1);
    Transform* pause = UIMgr::Instance()->CanvasTransform()->Find("PausePanel");
    ASSERT_NE(pause, nullptr) << "the pause panel opened";
    EXPECT_TRUE(pause->gameObject()->activeSelf());
}

TEST_F(HomePanelTest, SettingsFoldOutAndIn) {
    HomePanel* p = Open();
    // This event swaps the pause button for the top-left group. The settings buttons are then
    // checked with Shown, which also needs their parents to be active.
    EventMgr::DispachEvent(EventName::HIDE_PAUSE);
    EXPECT_TRUE(Shown(p->bg_topLeft));
    EXPECT_FALSE(ShownOf(p->btn_pause));
    p->ClickSetting();
    StepSeconds(0.4);
    EXPECT_TRUE(Shown(p->obj_sound));
    // The three buttons end 85 apart, in the order sound, music, shake.
    EXPECT_NEAR(p->obj_sound->transform()->localPosition().y, -140.0f, 1e-3f);
    EXPECT_NEAR(p->obj_music->transform()->localPosition().y, -225.0f, 1e-3f);
    EXPECT_NEAR(p->obj_shake->transform()->localPosition().y, -310.0f, 1e-3f);
    // The same click folds them in again; they are switched off only when that movement has ended.
    p->ClickSetting();
    StepSeconds(0.4);
    for (auto* o : {&p->obj_sound, &p->obj_music, &p->obj_shake}) EXPECT_FALSE((*o)->activeSelf());
    EXPECT_EQ(Sounds("btnAudio"), 2);
}

// The stored id and login day before opening, then the expected next-day flag and number of id
// saves.
struct LoginCase {
    const char* userId;
    const char* loginDay;
    bool torrom;
    int saveIds;
};

// Built on HomePanelTest for its set-up; the parameter interface adds the cases.
class HomeLoginTest : public HomePanelTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(HomeLoginTest, SetsTheIdOnceAndTheNextDayFlagOnlyTheDayAfter) {
    const LoginCase& c = GetParam();
    // Replaces the values from SetUp before opening, since the login step reads them as the panel
    // opens.
    record->userId = std::string(c.userId);
    record->loginDay = std::string(c.loginDay);
    record->isTorromLogin = false;
    Open();
    EXPECT_EQ(record->isTorromLogin, c.torrom);
    EXPECT_EQ(Raised(EventName::SAVE_GAME_ID), c.saveIds);
    ASSERT_TRUE(record->userId);
    EXPECT_FALSE(record->userId->empty());
    if (c.saveIds == 0) EXPECT_EQ(*record->userId, c.userId);
    // The login step compares the stored day but does not move it on.
    EXPECT_EQ(record->loginDay, std::string(c.loginDay));
}

// The days are relative to the fixture's clock. Only a difference of exactly one sets the flag,
// and only the empty id is replaced and saved.
INSTANTIATE_TEST_SUITE_P(Days, HomeLoginTest,
                         ::testing::Values(LoginCase{"u1", "2026-12-16", true, 0},    // yesterday
                                           LoginCase{"u1", "2026-12-15", false, 0},   // two days ago
                                           LoginCase{"u1", "2026-12-17", false, 0},   // today
                                           LoginCase{"", "2026-12-17", false, 1}));  // no id yet

TEST_F(HomePanelTest, FirstLoginDayRaisesTheHighestStage) {
    // With the login day equal to the clock's day, starting a battle lifts overChapter from 100 to
    // the current 207.
    record->loginDay = std::string("2026-12-17");
    record->overChapter = 100;
    Open();
    EXPECT_EQ(record->overChapter, 207);
    record->loginDay = std::string("2026-12-16");
    // 208 would be higher still, so only the changed login day can keep the record at 207.
    model->chapter = 208;
    EventMgr::DispachEvent(EventName::START_CHAPTER);
    EXPECT_EQ(record->overChapter, 207) << "another day leaves it";
}

TEST_F(HomePanelTest, BoardHandlersNeedABoard) {
    HomePanel* p = Open();
    // With no board on the scene, both events must leave their popups closed.
    EventMgr::DispachEvent(EventName::OPEN_FREEUP, 23);
    EventMgr::DispachEvent(EventName::SHOE_WELFARE, 1);
    EXPECT_FALSE(Shown(p->upPanel));
    EXPECT_FALSE(Shown(p->welfare_tip));

    GroupMgr* board = AddBoard();
    EventMgr::DispachEvent(EventName::SHOE_WELFARE, 1);
    EXPECT_TRUE(board->isWelfare);
    EXPECT_EQ(TextOf(p->text_welfare), "2 times earnings");
    EXPECT_TRUE(Shown(p->welfare_tip));
    // The welfare tip hides itself; nothing here closes it.
    StepSeconds(2.4);
    EXPECT_FALSE(Shown(p->welfare_tip));
    EventMgr::DispachEvent(EventName::SHOE_WELFARE, 2);
    EXPECT_EQ(TextOf(p->text_welfare), "2 times falling");

    // The offered level is the old one plus this count, held at 25: 23 + 5 stops at 25, while 4 +
    // 5 gives 9.
    board->upAddCount = 5;
    EventMgr::DispachEvent(EventName::OPEN_FREEUP, 23);
    EXPECT_TRUE(Shown(p->upPanel));
    EXPECT_EQ(TextOf(p->text_carOld), "Lv.23");
    EXPECT_EQ(TextOf(p->text_carNew), "Lv.25") << "capped at the top level";
    ASSERT_TRUE(p->img_carOld);
    ASSERT_TRUE(p->img_carNew);
    GameObject* oldPicture = p->img_carOld.get();
    EventMgr::DispachEvent(EventName::OPEN_FREEUP, 4);
    EXPECT_EQ(TextOf(p->text_carNew), "Lv.9");
    EXPECT_NE(p->img_carOld.get(), oldPicture) << "the pictures are replaced";
    p->OnFree();
    // The request is marked 3 here, where the car shop marks its own with 4; the shared field
    // tells the two apart.
    EXPECT_EQ(AndroidCallGame::adsEventType, 3);
    EXPECT_EQ(shows, 1) << "asked without a readiness check";
    p->btn_closeUp->onClick.Invoke();
    EXPECT_FALSE(Shown(p->upPanel));
}

TEST_F(HomePanelTest, FirstTouchHidesTheSwipeHint) {
    HomePanel* p = Open();
    // The hint appears half a second after opening, so it must be up before the tap can hide it.
    StepSeconds(0.6);
    ASSERT_TRUE(Shown(p->HomeCenter));
    InputScript s;
    s.Tap(Vector2(270, 480));
    ScriptedInput::Play(s);
    Step(2);
    EXPECT_FALSE(Shown(p->HomeCenter));
    EXPECT_FALSE(p->isShowTip);
    ScriptedInput::Clear();
}

}  // namespace
