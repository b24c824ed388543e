// Press, drag and release on colliders through scripted input, with press capture.
#include "PhysicsFixture.h"
#include "engine/core/Camera.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PointerEvents.h"

namespace vt_test {
namespace {

using Seq = std::vector<std::string>;

const Vector2 kCentre{270, 480};  // the middle of the default 540x960 screen
const Vector2 kEmpty{30, 40};

class PhysicsPointer : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* camObj = Make("Main Camera", {0, 0, -10});
        camObj->set_tag("MainCamera");
        mainCam = camObj->AddComponent<Camera>();
        target = Make("target", {0, 0, 0});
        AddBox(target, {2, 2, 2}, false);  // pointer events need no trigger
        target->AddComponent<Recorder>();
    }
    void TearDown() override {
        Input::SetPointerOverHook(nullptr);
        EngineTest::TearDown();
    }
    // Plays the script and returns "<frame of the script> <call>" for every pointer call.
    Seq Run(const InputScript& s, int extraFrames = 2) {
        int start = Time::frameCount() + 1;
        ScriptedInput::Play(s);
        Seq out;
        for (int i = 0; i < s.length() + extraFrames; ++i) {
            App::Step(1.0 / 60.0);
            for (auto& e : TakeLog()) out.push_back(std::to_string(Time::frameCount() - start) + " " + e);
        }
        return out;
    }
    Camera* mainCam = nullptr;
    GameObject* target = nullptr;
};

TEST_F(PhysicsPointer, PressIsCapturedAcrossADragOffTheCollider) {
    InputScript s;
    s.Press(kCentre).Drag(kEmpty, 3).Wait().Release();
    EXPECT_EQ(Run(s),
              (Seq{"0 down target", "1 drag target", "2 drag target", "3 drag target", "4 up target"}));
    EXPECT_EQ(PointerEvents::pressed(), nullptr);
}

TEST_F(PhysicsPointer, ReleaseOverTheSameColliderIsAButtonPress) {
    InputScript s;
    s.Press(kCentre).Wait(2).Release();
    EXPECT_EQ(Run(s), (Seq{"0 down target", "1 drag target", "2 upbutton target", "2 up target"}));
    InputScript tap;  // pressed and released within one frame: still a whole press
    tap.Press(kCentre).Release();
    EXPECT_EQ(Run(tap), (Seq{"0 down target", "1 upbutton target", "1 up target"}));
}

TEST_F(PhysicsPointer, PressOnNothingCapturesNothing) {
    InputScript s;
    s.Press(kEmpty).Drag(kCentre, 2).Wait().Release();
    EXPECT_TRUE(Run(s).empty());
}

TEST_F(PhysicsPointer, WidgetsTakePressesBeforeColliders) {
    bool overWidget = true;
    Input::SetPointerOverHook([&](int) { return overWidget; });
    InputScript s;
    s.Press(kCentre).Wait().Release();
    EXPECT_TRUE(Run(s).empty());
    // Pressed on the collider, released over a widget: the release is not a button press.
    overWidget = false;
    InputScript t;
    t.Press(kCentre).Wait().Release();
    ScriptedInput::Play(t);
    App::Step(1.0 / 60.0);
    overWidget = true;
    App::StepFrames(3, 1.0 / 60.0);
    EXPECT_EQ(TakeLog(), (Seq{"down target", "up target"}));
}

TEST_F(PhysicsPointer, MainCameraFirstThenOthersByDepth) {
    // An overlay camera at the same place draws only layer 5, where "front" stands before
    // the target; the main camera does not draw layer 5.
    GameObject* overlayObj = Make("Overlay", {0, 0, -10});
    auto* overlay = overlayObj->AddComponent<Camera>();
    overlay->depth = 5;
    overlay->cullingMask = 1 << 5;
    mainCam->cullingMask = ~(1 << 5);
    GameObject* front = Make("front", {0, 0, -3});
    front->set_layer(5);
    AddSphere(front, 0.5f, false);
    front->AddComponent<Recorder>();
    EXPECT_EQ(PointerEvents::Pick(kCentre), target->GetComponent<Collider>());
    mainCam->cullingMask = 0;  // the main camera hits nothing: the overlay decides
    EXPECT_EQ(PointerEvents::Pick(kCentre), front->GetComponent<Collider>());
    overlay->rect = {0.0f, 0.0f, 0.4f, 1.0f};  // its viewport no longer covers the middle
    EXPECT_EQ(PointerEvents::Pick(kCentre), nullptr);
    mainCam->cullingMask = -1;
    mainCam->set_enabled(false);  // no main camera: the overlay camera alone
    overlay->rect = {0.0f, 0.0f, 1.0f, 1.0f};
    InputScript s;
    s.Tap(kCentre);
    EXPECT_EQ(Run(s), (Seq{"0 down front", "1 upbutton front", "1 up front"}));
}

TEST_F(PhysicsPointer, CapturedColliderDestroyedMidDrag) {
    InputScript s;
    s.Press(kCentre).Wait(3).Release();
    ScriptedInput::Play(s);
    App::StepFrames(2, 1.0 / 60.0);
    EXPECT_EQ(TakeLog(), (Seq{"down target", "drag target"}));
    Destroy(target);  // it goes when the next frame ends, after that frame's drag
    App::StepFrames(4, 1.0 / 60.0);
    EXPECT_EQ(TakeLog(), (Seq{"drag target"}));
    EXPECT_EQ(PointerEvents::pressed(), nullptr);
}

TEST_F(PhysicsPointer, CancelledTouchReleasesWithoutAButtonPress) {
    InputScript s;
    s.Press(kCentre).Wait().Cancel();
    EXPECT_EQ(Run(s), (Seq{"0 down target", "1 up target"}));
}

TEST_F(PhysicsPointer, InactiveTargetHearsNothingButKeepsThePress) {
    InputScript s;
    s.Press(kCentre).Wait(3).Release();
    ScriptedInput::Play(s);
    App::Step(1.0 / 60.0);
    target->SetActive(false);
    App::Step(1.0 / 60.0);
    target->SetActive(true);
    App::StepFrames(3, 1.0 / 60.0);
    EXPECT_EQ(TakeLog(), (Seq{"down target", "drag target", "upbutton target", "up target"}));
}

}  // namespace
}  // namespace vt_test
