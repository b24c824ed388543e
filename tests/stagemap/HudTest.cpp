// The battle HUD on the real start scene: stage labels, the progress bar in normal and boss
// stages, the energy star crediting the big skill when it lands, the gauge, and the pause.
#include <gtest/gtest.h>

#include <string>

#include "StageMapFixture.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleControl.h"
#include "battle/skills/SkillMgr.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "screens/hud/BattlePanel.h"
#include "screens/hud/PausePanel.h"

using namespace vt_test;
using namespace engine;
using GAME_STATE = BattleModel::GAME_STATE;

namespace {

// Puts the battle HUD through a real stage start and reads its widgets back. SetUp walks from the
// menu into a running battle and borrows the panel from UIMgr, so the tests begin with a stage
// that has already played for a second. From there they write the state of BattleModel, StageMgr
// or SkillMgr, call the panel's own handlers or dispatch an event, and compare the text, bar,
// gauge or icons. The models and the boss share are global, so values set in one step carry over
// to the next.
class HudTest : public StageMapTest {
protected:
    void SetUp() override {
        StageMapTest::SetUp();
        // A fatal assertion inside a helper only leaves that helper. This wrapper makes SetUp stop
        // as well, before the later lines use a menu that did not open.
        ASSERT_NO_FATAL_FAILURE(BootMenu());
        ASSERT_NO_FATAL_FAILURE(Click("BtnStart"));
        StepSeconds(1.0f);
        hud = dynamic_cast<BattlePanel*>(UIMgr::Instance()->GetPanel("BattlePanel"));
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(hud->gameObject()->activeInHierarchy());
    }
    void StepSeconds(float s) {
        // Frames last 1/60 s, so one second is 60 frames. The small tolerance keeps float rounding
        // just below the target from adding a 61st frame.
        const float start = Time::time();
        while (Time::time() - start < s - 1e-4f) Step();
    }
    float Bar() { return hud->progress_ball->value(); }
    bool EndMark() { return hud->img_total_end->enabled(); }
    // Takes the total number of deaths, not an increment. The update without an argument is the
    // one a ball's death sends, so the panel has to read the count from BattleModel.
    void Kills(int k) {
        BattleModel::Instance()->killBalls = k;
        hud->OnUpdateProgress(EventArg());
    }

    BattlePanel* hud = nullptr;
};

TEST_F(HudTest, LabelsNameThisAndTheNextStage) {
    struct Case {
        int chapter;
        const char* current;
        const char* next;
    };
    // An id is chapter * 100 + stage: 105 reads as 1-5 and is followed by 1-6. 510 has no next
    // stage, so its label becomes GG.
    for (const Case c : {Case{105, "1-5", "1-6"}, Case{510, "5-10", "GG"}}) {
        BattleModel::Instance()->SetChapter(c.chapter);
        hud->OnUpdateChapter(EventArg());
        EXPECT_EQ(hud->text_current->text(), c.current);
        EXPECT_EQ(hud->text_total->text(), c.next);
    }
}

TEST_F(HudTest, TheBarFillsByDeathsAndInBossStagesByBossDamage) {
    StageMgr* stages = StageMgr::Instance();
    stages->chapterType = ChapterType::NORMAL;
    stages->SetBallQuantity(24);
    hud->OnInitProgress(EventArg());
    // 6 of 24 deaths give 6 / 24 = 0.25.
    Kills(6);
    EXPECT_FLOAT_EQ(Bar(), 0.25f);
    EXPECT_FALSE(EndMark());
    Kills(24);
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
    EXPECT_TRUE(EndMark());

    stages->chapterType = ChapterType::BOSS;
    stages->SetBallQuantity(16);
    // The end mark is still on from the full bar above, so the check after this call proves that a
    // new start turns it off.
    hud->OnInitProgress(EventArg());
    // The boss share is static and outlives single updates. At zero, only the balls' half moves
    // the bar in the next steps.
    BattlePanel::bossRate = 0.0f;
    EXPECT_FALSE(EndMark());
    // In a boss stage the deaths fill half the bar: 8 / 16 * 0.5 = 0.25.
    Kills(8);
    EXPECT_FLOAT_EQ(Bar(), 0.25f);
    Kills(20);
    EXPECT_FLOAT_EQ(Bar(), 0.5f) << "the balls' half is capped";
    // The argument is the share of damage done to the boss, which fills the other half: 0.5 + 0.75
    // * 0.5 = 0.875.
    hud->OnUpdateProgress(EventArg(0.75f));  // a hit leaving the boss 25 %
    EXPECT_FLOAT_EQ(Bar(), 0.875f);
    hud->OnUpdateProgress(EventArg());  // a ball's death keeps the boss share
    EXPECT_FLOAT_EQ(Bar(), 0.875f);
    EXPECT_FALSE(EndMark());
    hud->OnUpdateProgress(EventArg(1.0f));
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
    EXPECT_TRUE(EndMark());

    // A stage of no counted deaths draws an empty bar.
    stages->chapterType = ChapterType::NORMAL;
    // The bar stands at 1 from the boss stage and is not initialised again, so the update itself
    // must bring it to 0 despite the zero divisor.
    stages->SetBallQuantity(0);
    Kills(3);
    EXPECT_FLOAT_EQ(Bar(), 0.0f);
}

TEST_F(HudTest, TheStarCreditsTheBallsEnergyWhenItLands) {
    ASSERT_TRUE(BallMgr::instance);
    ASSERT_FALSE(BallMgr::instance->balls.empty());
    BaseBall* ball = BallMgr::instance->balls[0].get();
    ball->dragEnergy = 2;
    SkillMgr* skills = SkillMgr::Instance();
    ASSERT_NE(skills, nullptr);
    skills->ActiveSkillMaxEnergy = 10;
    skills->ActiveSkillEnergy = 0;
    // Damage equal to all the blood left kills the ball in one hit.
    ball->OnDamage(ball->Blood(), ball->transform()->position());
    // The two waits bracket the landing: nothing is credited by 0.45 s, everything by 0.55 s.
    StepSeconds(0.45f);
    EXPECT_EQ(skills->ActiveSkillEnergy, 0) << "the star is still flying";
    StepSeconds(0.1f);
    EXPECT_EQ(skills->ActiveSkillEnergy, 2);
    RectTransform* gauge = hud->img_skill_CD;
    // The gauge is as high as it is wide when full, so 2 of 10 energy gives 0.2 of the width.
    EXPECT_NEAR(gauge->rect().height, gauge->rect().width * 0.2f, 0.01f);

    // Energy past a charge (charges full) draws a full gauge, no higher.
    skills->ActiveSkillEnergy = 15;
    hud->OnUpdateSkillPanel();
    EXPECT_NEAR(gauge->rect().height, gauge->rect().width, 0.01f);
}

TEST_F(HudTest, ChargeIconsFollowTheCharges) {
    const int before = hud->AvailableEnerays->childCount();
    hud->OnAddAvailableEneray();
    hud->OnAddAvailableEneray();
    ASSERT_EQ(hud->AvailableEnerayStack.size(), 2u);
    EXPECT_TRUE(hud->AvailableEnerayStack.back()->activeSelf());
    // Reducing takes the icon off the stack, so its pointer is kept here to see that it is hidden.
    GameObject* last = hud->AvailableEnerayStack.back().get();
    hud->OnReduceAvailableEneray();
    EXPECT_FALSE(last->activeSelf());
    hud->OnReduceAvailableEneray();
    hud->OnReduceAvailableEneray();  // nothing left: nothing happens
    EXPECT_TRUE(hud->AvailableEnerayStack.empty());
    hud->OnAddAvailableEneray();
    EXPECT_EQ(hud->AvailableEnerays->childCount(), before + 2) << "icons are reused";
}

TEST_F(HudTest, PauseOnlyWhilePlayingAndTheOverlayResumes) {
    ASSERT_EQ(BattleModel::Instance()->GameState(), GAME_STATE::PLAYING);
    hud->Btn_Pause->onClick.Invoke();
    Step();
    EXPECT_EQ(BattleModel::Instance()->GameState(), GAME_STATE::PAUSE);
    auto* pause = dynamic_cast<PausePanel*>(UIMgr::Instance()->GetPanel("PausePanel"));
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->gameObject()->activeSelf());
    EXPECT_EQ(pause->transform()->Find("card/text_pausing")->gameObject()->GetComponent<Text>()->text(), "Pausing");
    hud->Btn_Pause->onClick.Invoke();  // paused already: nothing
    EXPECT_EQ(BattleModel::Instance()->GameState(), GAME_STATE::PAUSE);
    pause->transform()->Find("btn_close")->gameObject()->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(BattleModel::Instance()->GameState(), GAME_STATE::PLAYING);
    EXPECT_FALSE(pause->gameObject()->activeSelf());

    // The flag tells whether the pause button is shown: false hides it, true brings it back.
    EventMgr::DispachEvent(EventName::GAME_PAUSE, EventArg(false));
    EXPECT_FALSE(hud->Btn_Pause->gameObject()->activeSelf());
    EventMgr::DispachEvent(EventName::GAME_PAUSE, EventArg(true));
    EXPECT_TRUE(hud->Btn_Pause->gameObject()->activeSelf());
}

// A second start from the map reopens the HUD: the director's start runs twice, the gold
// counter shows the fresh 0.
TEST_F(HudTest, ASecondStageStartShowsAFreshCounter) {
    BattleModel::Instance()->goldCount = 12;
    EventMgr::DispachEvent(EventName::UPDATE_GOLD_PANEL);
    EXPECT_EQ(hud->txt_gold->text(), "12");
    int starts = 0;
    // The counter's address is the key under which the listener is removed at the end. It is added
    // after SetUp, so the first stage start is not counted.
    EventMgr::AddEventListener(EventName::START_CHAPTER, &starts, [&starts](const EventArg&) { ++starts; });
    EventMgr::DispachEvent(EventName::CLEAR_CHAPTER);
    UIMgr::Instance()->ClosePanel("BattlePanel");
    UIMgr::Instance()->OpenPanel<MainMenuPanel>(1, false);
    Step();
    ASSERT_NO_FATAL_FAILURE(Click("BtnStart"));
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(hud->txt_gold->text(), "0");
    EventMgr::RemoveDialogAllEvent(&starts);
}

}  // namespace
