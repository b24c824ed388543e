// The first battle's overlay with the real tank on the field; the guide's steps are raised
// directly, as the balls and the big skill raise them in a battle.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/core/Time.h"
#include "screens/popups/GuidePanel.h"

using namespace engine;

namespace {

class GuidePanelTest : public vt_test::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ASSERT_NE(MakeTank(), nullptr);
        EventMgr::AddEventListener(EventName::WIN, this, [this](const EventArg&) { ++wins; });
    }
    GuidePanel* Open(float tankX) {
        PutTank(tankX);
        GuidePanel* p = OpenPanel<GuidePanel>("GuidePanel");
        EXPECT_NE(p, nullptr);
        Step();  // Start: takes the tank, the first slide begins
        return p;
    }
    void PutTank(float x) {
        Transform* body = tank->player->transform();
        Vector3 at = body->position();
        at.x = x;
        body->set_position(at);
    }
    Vector2 TankScreen() const {
        Vector3 s = camera->WorldToScreenPoint(tank->player->transform()->position());
        return {s.x, s.y};
    }
    Vector2 WorldScreen(const Vector3& w) const {
        Vector3 s = camera->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    Vector2 Hand(GuidePanel* p) { return ScreenOf(p->img_finger->transform()); }
    static bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
    template <class T>
    static bool Shown(const Ref<T>& c) {
        return c && c->gameObject()->activeInHierarchy();
    }
    int wins = 0;
};

float Dist(Vector2 a, Vector2 b) {
    return glm::length(a - b);
}

TEST_F(GuidePanelTest, HandSlidesFromTheTankToTheLeftTargetAgainAndAgain) {
    GuidePanel* p = Open(0.0f);
    ASSERT_TRUE(p->fingerTip && p->img_finger && p->arrow && p->text_slide && p->canvas) << "template children";
    EXPECT_TRUE(Shown(p->fingerTip));
    ASSERT_TRUE(p->landmask) << "ground mark made";
    EXPECT_TRUE(Shown(p->landmask));
    EXPECT_NEAR(p->landmask->transform()->position().x, -2.0f, 1e-4f);
    EXPECT_NEAR(p->landmask->transform()->position().z, -2.0f, 1e-4f);

    const Vector2 target = WorldScreen(GuidePanel::LEFT_TARGET);
    // It starts over the tank and is still on its way after half the slide.
    EXPECT_LT(Dist(Hand(p), TankScreen()), 12.0f);
    StepSeconds(0.7);
    float midway = Dist(Hand(p), target);
    EXPECT_GT(midway, 8.0f);
    EXPECT_LT(midway, Dist(TankScreen(), target));
    // Arrived at 1.5 s...
    StepSeconds(0.75);
    EXPECT_LT(Dist(Hand(p), target), 6.0f);
    // ...and the next slide starts from where the tank stands then.
    PutTank(1.0f);
    StepSeconds(0.1);
    EXPECT_LT(Dist(Hand(p), TankScreen()), 40.0f);
    EXPECT_GT(Dist(Hand(p), target), Dist(TankScreen(), target) * 0.7f);
    EXPECT_TRUE(Shown(p->fingerTip));
}

TEST_F(GuidePanelTest, StandingAtTheTargetHidesHandAndMarkLeavingBringsBackOnlyTheHand) {
    struct Case {
        const char* what;
        float startX;  // where the tank stands when the panel opens
    };
    for (Case c : {Case{"walks onto the target", 0.0f}, Case{"already at the target", -2.5f + 0.9f}}) {
        SCOPED_TRACE(c.what);
        App::ResetWorld();
        EventMgr::ResetForTests();
        SetUp();
        GuidePanel* p = Open(c.startX);
        PutTank(-2.5f + 0.9f);  // 0.9 from the target: near enough
        Step();
        EXPECT_FALSE(Shown(p->fingerTip));
        EXPECT_FALSE(Shown(p->landmask));
        EXPECT_TRUE(p->ishide);
        StepSeconds(2.0);  // no slide starts while it stands there
        EXPECT_FALSE(Shown(p->fingerTip));

        PutTank(1.0f);
        Step();
        EXPECT_TRUE(Shown(p->fingerTip));
        EXPECT_FALSE(Shown(p->landmask)) << "the mark stays hidden once hidden";
        EXPECT_FALSE(p->ishide);
    }
}

TEST_F(GuidePanelTest, StepsMoveTheTargetShowTheSwipeHintAndEndTheGuide) {
    GuidePanel* p = Open(-2.5f);  // hidden at the first target
    Step();
    ASSERT_FALSE(Shown(p->fingerTip));

    // 2: the target moves right; being far from it brings the hand back, sliding there.
    EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, 2);
    Step();
    EXPECT_TRUE(Shown(p->fingerTip));
    EXPECT_NEAR(p->landmask->transform()->position().x, 2.0f, 1e-4f);
    StepSeconds(1.45);
    EXPECT_LT(Dist(Hand(p), WorldScreen(GuidePanel::RIGHT_TARGET)), 8.0f);

    // 3: the hand goes for good, the swipe hint shows and moves.
    EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, 3);
    EXPECT_FALSE(Shown(p->fingerTip));
    EXPECT_TRUE(Shown(p->arrow));
    EXPECT_TRUE(Shown(p->text_slide));
    EXPECT_FLOAT_EQ(p->arrow->color().a, 1.0f);
    const Vector2 arrowFrom = RectTransform::Of(p->arrow->gameObject())->anchoredPosition();
    PutTank(-2.5f);
    StepSeconds(0.5);
    PutTank(2.0f);  // away from any target: still no hand
    StepSeconds(2.0);
    EXPECT_FALSE(Shown(p->fingerTip));
    Vector2 arrowNow = RectTransform::Of(p->arrow->gameObject())->anchoredPosition();
    EXPECT_GT(Dist(arrowNow, arrowFrom) + Dist(arrowNow, Vector2(225.0f, -200.0f)), 1.0f);
    EXPECT_LE(arrowNow.y, -200.0f + 1e-3f);
    EXPECT_NE(p->text_slide->transform()->localScale().x, 1.0f) << "the hint pulses";

    // 4: the hint goes.
    EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, 4);
    EXPECT_FALSE(Shown(p->arrow));
    EXPECT_FALSE(Shown(p->text_slide));
    EXPECT_EQ(wins, 0);
    EXPECT_FALSE(record->isCommonGuide);

    // 5: the guide is over and the battle won, once.
    EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, 5);
    EXPECT_TRUE(record->isCommonGuide);
    EXPECT_TRUE(record->First_overGuide);
    EXPECT_EQ(wins, 1);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(GuidePanelTest, OtherStepsDoNothing) {
    GuidePanel* p = Open(0.0f);
    for (int step : {1, 0, 6, -3}) {
        EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, step);
        EXPECT_TRUE(Shown(p->fingerTip)) << step;
        EXPECT_FALSE(Shown(p->arrow)) << step;
        EXPECT_EQ(p->pos_ball, GuidePanel::LEFT_TARGET) << step;
    }
    EXPECT_EQ(wins, 0);
    EXPECT_FALSE(record->isCommonGuide);
}

TEST_F(GuidePanelTest, LostFirstBattleClearsTheOverlayAndItsReplayStartsAfresh) {
    GuidePanel* p = Open(0.0f);
    EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, 2);
    EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, 3);
    ASSERT_TRUE(Shown(p->arrow));

    // Lost: the field is cleared, and the overlay with it.
    EventMgr::DispachEvent(EventName::CLEAR_CHAPTER);
    Step();
    EXPECT_FALSE(p->gameObject()->activeInHierarchy());
    StepSeconds(2.0);

    // The replay opens it again, with a new tank: the first step's hand, mark and target.
    PlayerMgr::RemovePlayer(tank->gameObject());
    Step();
    ASSERT_NE(MakeTank(), nullptr);
    PutTank(1.5f);
    UIMgr::Instance()->OpenPanel("GuidePanel");
    EXPECT_TRUE(p->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Shown(p->fingerTip));
    EXPECT_TRUE(Shown(p->landmask));
    EXPECT_FALSE(Shown(p->arrow));
    EXPECT_FALSE(Shown(p->text_slide));
    EXPECT_EQ(p->pos_ball, GuidePanel::LEFT_TARGET);
    EXPECT_NEAR(p->landmask->transform()->position().x, -2.0f, 1e-4f);
    EXPECT_EQ(p->player.get(), tank->player.get());
    Step();
    EXPECT_LT(Dist(Hand(p), TankScreen()), 12.0f);
    StepSeconds(1.45);
    EXPECT_LT(Dist(Hand(p), WorldScreen(GuidePanel::LEFT_TARGET)), 8.0f);
}

TEST_F(GuidePanelTest, EndOfGuideSendsTheAnalyticsCallOnlyTheFirstTime) {
    struct CountingUm : AppCallUm {
        int* n;
        explicit CountingUm(int* c) : n(c) {}
        void First_overGuide() override { ++*n; }
    };
    for (bool already : {false, true}) {
        SCOPED_TRACE(already ? "flag set" : "first time");
        int calls = 0;
        AppCallUm::SetInstanceForTests(std::make_unique<CountingUm>(&calls));
        record->First_overGuide = already;
        record->isCommonGuide = false;
        wins = 0;
        GuidePanel* p = Open(0.0f);
        p->Guide(EventArg(5));
        EXPECT_EQ(calls, already ? 0 : 1);
        EXPECT_TRUE(record->First_overGuide);
        EXPECT_TRUE(record->isCommonGuide);
        EXPECT_EQ(wins, 1);
        AppCallUm::ResetForTests();
    }
}

}  // namespace
