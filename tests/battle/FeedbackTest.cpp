// The battle's feedback: the camera's shakes, the combo counter and the energy ring.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/feedback/CameraControl.h"
#include "battle/feedback/ComboDisplay.h"
#include "battle/feedback/ComboSystem.h"
#include "battle/feedback/EnergyTrough.h"
#include "battle/flow/BattleModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// ----- camera -----------------------------------------------------------------------------

class CameraShakeTest : public vt_test::WorldTest {
protected:
    // The order matters. Old handlers go before CameraControl is added, because it subscribes when
    // enabled, and the camera is placed first because the control takes its rest position at that
    // same moment.
    void SetUp() override {
        WorldTest::SetUp();
        EventMgr::ResetForTests();
        cam = GameObject::Create("Main Camera");
        cam->transform()->set_position(rest);
        control = cam->AddComponent<CameraControl>();
    }
    // The event reset comes last, so that no handler registered during the test or the world's
    // teardown reaches the next test.
    void TearDown() override {
        WorldTest::TearDown();
        EventMgr::ResetForTests();
    }
    // Distance from rest in local coordinates. The camera has no parent here, so the local
    // position equals the world position set in SetUp.
    float Offset() const { return glm::length(cam->transform()->localPosition() - rest); }

    const Vector3 rest{0.0f, 5.0f, -15.0f};
    GameObject* cam = nullptr;
    CameraControl* control = nullptr;
};

// Each event is followed for 14 frames, about 0.23 s, while the shake is still running, and then
// for 4 more, which makes 0.3 s and leaves it finished. The peak starts from the offset right
// after the dispatch, so a shake that moves the camera at once counts too.
TEST_F(CameraShakeTest, BallShakesStayWithinTheirRadiusAndEndAtRest) {
    for (std::string_view event : {EventName::BALL_DEAD, EventName::BALL_HIT_WALL, EventName::BALL_HIT_GROUND}) {
        EventMgr::DispachEvent(event);
        float most = Offset();
        for (int i = 0; i < 14; ++i) {
            Step();
            most = std::max(most, Offset());
            EXPECT_LE(Offset(), control->shakeAmount + 1e-5f) << event;
        }
        // Without this a camera that never moved would pass the radius check above.
        EXPECT_GT(most, 0.0f) << event << " moves the camera";
        Step(4);
        // Compared exactly, with no tolerance: the end of a shake has to put the stored position
        // back, not merely come close to it.
        EXPECT_EQ(cam->transform()->localPosition(), rest) << event << ": back at rest after about 0.25 s";
    }

    // Ten deaths in one frame: ten overlapping shakes, and the last to end puts it back.
    for (int i = 0; i < 10; ++i) EventMgr::DispachEvent(EventName::BALL_DEAD);
    // Five frames in, all ten shakes are running. The same radius as for a single shake must hold,
    // so their offsets may not add up. Fifteen more frames make a third of a second, past the end
    // of them all.
    Step(5);
    EXPECT_LE(Offset(), control->shakeAmount + 1e-5f);
    Step(15);
    EXPECT_EQ(cam->transform()->localPosition(), rest);
}

// Counted in frames from the death: 60 is 1 s, 150 is 2.5 s and 182 is about 3.03 s. The first two
// samples fall inside the two shakes. The last 60 frames check that nothing starts again once the
// camera is at rest.
TEST_F(CameraShakeTest, BossDeathShakesTwiceAndRestsAboutThreeSecondsLater) {
    EventMgr::DispachEvent(EventName::BOSS_DEAD);
    Step(60);  // 1 s: the first, 2 s shake runs
    EXPECT_GT(Offset(), 0.0f);
    Step(90);  // 2.5 s: the second, 1 s shake runs
    EXPECT_GT(Offset(), 0.0f);
    Step(32);  // just past 3 s
    EXPECT_EQ(cam->transform()->localPosition(), rest);
    Step(60);
    EXPECT_EQ(cam->transform()->localPosition(), rest);
}

// Unlike the ball shakes, this one swings around wherever the camera stands, so the offset is
// measured from (0.3, 5.2, -15) and not from `rest`. After 65 frames, about 1.08 s, the camera
// must stand at startPos, which also removes the displacement it had at the start.
TEST_F(CameraShakeTest, TankDeathShakesHardThenReturnsToTheBattleView) {
    cam->transform()->set_position(Vector3(0.3f, 5.2f, -15.0f));  // off the view when it starts
    EventMgr::DispachEvent(EventName::PLAYER_DEAD_CAMERA_VIBRATION);
    float most = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Step();
        const Vector3 d = cam->transform()->position() - Vector3(0.3f, 5.2f, -15.0f);
        most = std::max(most, std::max(std::fabs(d.x), std::fabs(d.y)));
        EXPECT_LE(std::fabs(d.x), 0.6f + 1e-4f);
        EXPECT_NEAR(d.z, 0.0f, 1e-5f) << "no depth in the shake";
    }
    EXPECT_GT(most, 0.05f);
    Step(35);
    EXPECT_EQ(cam->transform()->position(), control->startPos);
}

// Disabling must remove the handler and enabling must add exactly one. If the old one stayed, the
// count would be 2 and each ball death would start two shakes. The camera is moved while disabled
// to show that the rest position is taken anew and not kept from the first time.
TEST_F(CameraShakeTest, EnablingAgainListensOnce) {
    cam->SetActive(false);
    EXPECT_EQ(EventMgr::HandlerCount(EventName::BALL_DEAD), 0);
    cam->transform()->set_position(Vector3(1.0f, 2.0f, -10.0f));
    cam->SetActive(true);
    EXPECT_EQ(EventMgr::HandlerCount(EventName::BALL_DEAD), 1);
    EXPECT_EQ(control->originalPos, Vector3(1.0f, 2.0f, -10.0f)) << "rest is where it was enabled";
}

// ----- combo ------------------------------------------------------------------------------

class SpyCombo : public MonoBehaviour, public ComboDisplay {
    VT_COMPONENT(SpyCombo)
public:
    // Counts the panel refreshes, so a test can tell a single notice from a repeated one.
    int updates = 0;
    // The balls handed over with the praise, in order of death. The pointers are only compared,
    // never owned.
    std::vector<GameObject*> praised;
    void OnComboPanelUpdate() override { ++updates; }
    void OnAppraiseUpdate(GameObject* ball) override { praised.push_back(ball); }
};

class ComboTest : public vt_test::WorldTest {
protected:
    // The spy panel is registered by hand through OnAddEvent, so the tests see what the combo
    // system reports without the real panel.
    void SetUp() override {
        WorldTest::SetUp();
        EventMgr::ResetForTests();
        gameMain = GameObject::Create("GameMain");
        combo = gameMain->AddComponent<ComboSystem>();
        panel = GameObject::Create("ComboPanel")->AddComponent<SpyCombo>();
        combo->OnAddEvent(panel);
        ball = GameObject::Create("ball");
        Step();  // the combo's first frame
    }
    void TearDown() override {
        WorldTest::TearDown();
        EventMgr::ResetForTests();
    }
    // Only announces a death. The ball object itself stays alive, so one ball can serve for any
    // number of deaths.
    void Death() { EventMgr::DispachEvent(EventName::BALL_DEAD, ball); }
    static void StepSeconds(double s) { engine::App::StepSeconds(s, 1.0 / 60.0); }

    GameObject* gameMain = nullptr;
    ComboSystem* combo = nullptr;
    SpyCombo* panel = nullptr;
    GameObject* ball = nullptr;
};

// Deaths come 2.5 s apart, inside the 3 s window, so the count never drops. The marks sit on and
// around the thresholds: the factor becomes 1.2 at 5, 1.5 at 10 and 2.0 at 15, and is still 2.0 at
// 20.
TEST_F(ComboTest, DeathsWithinThreeSecondsBuildTheFactor) {
    struct Mark {
        int death;
        float factor;
    };
    const std::vector<Mark> marks = {{1, 1.0f}, {4, 1.0f}, {5, 1.2f}, {6, 1.2f}, {9, 1.2f},
                                     {10, 1.5f}, {14, 1.5f}, {15, 2.0f}, {16, 2.0f}, {20, 2.0f}};
    // Walks through the marks in step with the deaths, so they must be sorted by death number.
    // Deaths without a mark only have their count checked.
    size_t next = 0;
    for (int death = 1; death <= 20; ++death) {
        Death();
        EXPECT_EQ(combo->ComboCount(), death);
        if (next < marks.size() && marks[next].death == death) {
            EXPECT_FLOAT_EQ(combo->ComboFirePower(), marks[next].factor) << "death " << death;
            ++next;
        }
        StepSeconds(2.5);
        // About half a second is left of the three, so the next death still extends the combo.
        EXPECT_GT(combo->ComboCD(), 0.0f);
    }
    // One praise for each death, including the early ones that leave the factor at 1.
    EXPECT_EQ(panel->praised.size(), 20u);
    EXPECT_EQ(panel->praised.front(), ball);

    // Running out: back to 0 and factor 1, the panel told once.
    const int before = panel->updates;
    // The loop has already let 2.5 s pass since the last death, so one more second makes 3.5 and
    // the timer runs out on the way.
    StepSeconds(1.0);
    EXPECT_EQ(combo->ComboCount(), 0);
    EXPECT_FLOAT_EQ(combo->ComboFirePower(), 1.0f);
    EXPECT_EQ(combo->ComboCD(), 0.0f);
    EXPECT_EQ(panel->updates, before + 1);
    // An idle combo must stay silent: another second at zero brings no further refresh.
    StepSeconds(1.0);
    EXPECT_EQ(panel->updates, before + 1);
}

// Gaps of 3.5 s outlast the timer, so each death begins a new combo at 1. Eight deaths are enough
// to expose a count carried over, since the fifth would raise the factor to 1.2.
TEST_F(ComboTest, DeathsFurtherApartNeverBuildAnything) {
    for (int death = 1; death <= 8; ++death) {
        Death();
        EXPECT_EQ(combo->ComboCount(), 1) << "death " << death;
        EXPECT_FLOAT_EQ(combo->ComboFirePower(), 1.0f);
        StepSeconds(3.5);
        EXPECT_EQ(combo->ComboCount(), 0);
    }
}

TEST_F(ComboTest, TheTimerRefillsToThreeSecondsOverATenthOfASecond) {
    Death();
    EXPECT_LT(combo->ComboCD(), 1.0f) << "it fills over about 0.1 s";
    // Just past the 0.1 s fill. The lower bound of 2.9 leaves room for the little that has already
    // run down again.
    StepSeconds(0.12);
    EXPECT_GT(combo->ComboCD(), 2.9f);
    EXPECT_LE(combo->ComboCD(), 3.0f);
    // Switched off, the count stands still and deaths are not counted.
    combo->OnChangeComboSystemState(EventArg("shutdown"));
    // Longer than the whole timer, so a combo still counting down would be back at 0.
    StepSeconds(3.5);
    EXPECT_EQ(combo->ComboCount(), 1);
    Death();
    EXPECT_EQ(combo->ComboCount(), 1);
    combo->OnChangeComboSystemState(EventArg("open"));
    Death();
    // 2 and not 1: reopening carries on with the frozen combo instead of starting a new one.
    EXPECT_EQ(combo->ComboCount(), 2);
}

// ----- energy ring ------------------------------------------------------------------------

class EnergyRingTest : public vt_test::WorldTest {
protected:
    // The three named children, each with an Image, stand under the root before EnergyTrough is
    // added, so that its image fields have something to bind to; the test asserts first that all
    // three are set.
    void SetUp() override {
        WorldTest::SetUp();
        EventMgr::ResetForTests();
        BattleModel::ResetForTests();
        GameObject* root = RectTransform::CreateUIObject("EnergyTrough");
        for (const char* name : {"EnergyFlash", "EnergyFlashBar", "EnergyRing"}) {
            GameObject* c = RectTransform::CreateUIObject(name);
            c->transform()->SetParent(root->transform(), false);
            c->AddComponent<Image>();
        }
        ring = root->AddComponent<EnergyTrough>();
        // The handler captures the fixture itself, so TearDown has to reset the events before the
        // fixture is destroyed.
        EventMgr::AddEventListener(EventName::SHOW_ENERGY_MAT, this, [this](const EventArg&) { ++shown; });
        Step();
    }
    void TearDown() override {
        WorldTest::TearDown();
        EventMgr::ResetForTests();
        BattleModel::ResetForTests();
    }
    EnergyTrough* ring = nullptr;
    // How often SHOW_ENERGY_MAT was raised, which is the sign that a tap was accepted.
    int shown = 0;
};

// Begins with the resting look: the ring invisible, the flash at 0.3 and the bar empty. The taps
// then go straight to UseSkill, with no pointer events simulated.
TEST_F(EnergyRingTest, ATapSpendsOnlyAFullBar) {
    ASSERT_TRUE(ring->energyRing && ring->energyFlash && ring->energyFlashBar);
    EXPECT_EQ(ring->energyRing->color().a, 0.0f);
    EXPECT_FLOAT_EQ(ring->energyFlash->color().a, 0.3f);
    EXPECT_EQ(ring->energyFlashBar->fillAmount(), 0.0f);

    BattleModel* model = BattleModel::Instance();
    model->MaxEnergy = 8.0f;
    PointerEventData tap;
    model->Energy = 7.0f;
    // Moves the flash away from its resting 0.3, so the two outcomes can be told apart: a refused
    // tap leaves it at 1, an accepted one puts it back.
    ring->SetFlashOpacity(1.0f);
    ring->UseSkill(tap);
    EXPECT_EQ(model->Energy, 7.0f) << "one below the maximum: nothing";
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(ring->energyFlash->color().a, 1.0f);

    model->Energy = 8.0f;
    ring->UseSkill(tap);
    EXPECT_EQ(model->Energy, 0.0f);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(ring->energyFlash->color().a, 0.3f) << "the flash back at rest";

    // The argument is already a fraction of the full bar and becomes the fill amount unchanged.
    ring->UpdateEnergy(0.4f);
    EXPECT_FLOAT_EQ(ring->energyFlashBar->fillAmount(), 0.4f);
    ring->set_SkillId(1);
    Sprite* pic = Resources::Load<Sprite>("Texture/Skill/small_skill1");
    ASSERT_NE(pic, nullptr);
    // Compares pointers, so it relies on a repeated load of one path giving the same Sprite
    // object.
    EXPECT_EQ(ring->energyFlash->sprite(), pic);
    EXPECT_EQ(ring->energyFlashBar->sprite(), pic);
}

}  // namespace
