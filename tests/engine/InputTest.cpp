// Touches, mouse and keys as a frame sees them, fed by scripts and by the raw feed.
#include "PhysicsFixture.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace vt_test {
namespace {

class InputTest : public EngineTest {
protected:
    static void Frame() { App::Step(1.0 / 60.0); }
    // Looks a touch up by finger id, since its index in the list depends on which other fingers
    // are down. Gives null when that finger has no touch this frame. Call it again after each
    // Frame, because the touches change.
    static const Touch* Find(int finger) {
        for (const Touch& t : Input::touches())
            if (t.fingerId == finger) return &t;
        return nullptr;
    }
};

TEST_F(InputTest, ScriptedTouchGoesThroughItsPhasesAndIsTheMouse) {
    InputScript s;
    // Actions with no Wait between them share a frame, and each Wait moves on by one. The press
    // lands in frame 0, the move in frame 2 and the release in frame 3.
    s.Press({100, 200}).Wait().Wait().MoveTo({110, 230}).Wait().Release();
    ScriptedInput::Play(s);
    struct Expect {
        bool touch;
        TouchPhase phase;
        Vector2 pos, delta;
        bool down, held, up;
    };
    // One row per frame. The move from (100, 200) to (110, 230) gives a delta of (10, 30) for that
    // frame alone. In the release frame the touch is still listed but the button no longer counts
    // as held, and afterwards the mouse keeps its last position.
    const Expect frames[] = {
        {true, TouchPhase::Began, {100, 200}, {0, 0}, true, true, false},
        {true, TouchPhase::Stationary, {100, 200}, {0, 0}, false, true, false},
        {true, TouchPhase::Moved, {110, 230}, {10, 30}, false, true, false},
        {true, TouchPhase::Ended, {110, 230}, {0, 0}, false, false, true},
        {false, TouchPhase::Ended, {110, 230}, {0, 0}, false, false, false},
    };
    for (size_t f = 0; f < std::size(frames); ++f) {
        Frame();
        const Expect& e = frames[f];
        SCOPED_TRACE("frame " + std::to_string(f));
        ASSERT_EQ(Input::touchCount(), e.touch ? 1 : 0);
        if (e.touch) {
            EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
            EXPECT_EQ(Input::GetTouch(0).phase, e.phase);
            EXPECT_EQ(Input::GetTouch(0).position, e.pos);
            EXPECT_EQ(Input::GetTouch(0).deltaPosition, e.delta);
        }
        EXPECT_EQ(Input::GetMouseButtonDown(0), e.down);
        EXPECT_EQ(Input::GetMouseButton(0), e.held);
        EXPECT_EQ(Input::GetMouseButtonUp(0), e.up);
        EXPECT_EQ(Vector2(Input::mousePosition()), e.pos);
    }
    EXPECT_TRUE(ScriptedInput::idle());
}

TEST_F(InputTest, MouseFeedIsTouchZeroAndOtherFingersAreNotTheMouse) {
    // The position is fed before the button, so the touch begins at (5, 6).
    Input::FeedMousePosition({5, 6});
    Input::FeedMouseButton(0, true);
    Frame();
    ASSERT_NE(Find(0), nullptr);
    EXPECT_EQ(Find(0)->phase, TouchPhase::Began);
    EXPECT_EQ(Find(0)->position, Vector2(5, 6));
    // Finger 0 lifts and finger 1 lands before the same frame, so one frame must report an ending
    // and a beginning side by side.
    Input::FeedMouseButton(0, false);
    Input::FeedTouch(1, {50, 60}, true);
    Frame();
    EXPECT_EQ(Find(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(Find(1)->phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(5, 6));  // finger 1 does not move the mouse
    Input::FeedTouch(1, {50, 60}, false);
    Frame();
    EXPECT_EQ(Find(0), nullptr);
    EXPECT_EQ(Find(1)->phase, TouchPhase::Ended);
    // The release of button 0 was reported in the previous frame and lasts one frame; finger 1
    // lifting now does not count as a mouse release.
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TwoFingersKeepTheirOwnPhases) {
    InputScript s;
    // Finger 1 lives entirely within the hold of finger 0: the presses fall in the first and
    // second frames, the releases in the third and fourth.
    s.Press({10, 10}, 0).Wait().Press({300, 300}, 1).Wait().Release(1).Wait().Release(0);
    ScriptedInput::Play(s);
    Frame();
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Find(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(Find(1)->phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Find(1)->phase, TouchPhase::Ended);
    // Finger 1 has just lifted, yet the button stays held because it follows finger 0.
    EXPECT_TRUE(Input::GetMouseButton(0));
    Frame();
    EXPECT_EQ(Find(1), nullptr);
    EXPECT_EQ(Find(0)->phase, TouchPhase::Ended);
}

TEST_F(InputTest, DragMovesEvenlyOneStepPerFrame) {
    InputScript s;
    // Drag splits the path into equal steps, here (40, 80) / 4 = (10, 20), and takes the first one
    // in the frame after the press, so no Wait is needed before it. After step 3 the finger is at
    // (30, 60).
    s.Press({0, 0}).Drag({40, 80}, 4).Wait().Release();
    ScriptedInput::Play(s);
    Frame();
    for (int i = 1; i <= 4; ++i) {
        Frame();
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
        EXPECT_EQ(Input::GetTouch(0).position, Vector2(10.0f * i, 20.0f * i));
        EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 20));
    }
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(40, 80));
}

TEST_F(InputTest, KeysDownHeldUpAndText) {
    InputScript s;
    // KeyTap spans two frames, so the Space press that follows it lands in the frame where A goes
    // up. The text arrives one frame later and the Space release two frames after that.
    s.KeyTap(KeyCode::A).KeyDown(KeyCode::Space).Wait().Text("h\xc3\xa9").Wait().Wait().KeyUp(KeyCode::Space);
    ScriptedInput::Play(s);
    struct Expect {
        bool aDown, a, aUp, spDown, sp, spUp;
        const char* text;
    };
    // Down and up flags last one frame, while held stays true from the press until the frame of
    // the release. Text also lasts one frame, and its non-ASCII bytes must come through unchanged.
    const Expect frames[] = {
        {true, true, false, false, false, false, ""},           {false, false, true, true, true, false, ""},
        {false, false, false, false, true, false, "h\xc3\xa9"}, {false, false, false, false, true, false, ""},
        {false, false, false, false, false, true, ""},
    };
    for (size_t f = 0; f < std::size(frames); ++f) {
        Frame();
        const Expect& e = frames[f];
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_EQ(Input::GetKeyDown(KeyCode::A), e.aDown);
        EXPECT_EQ(Input::GetKey(KeyCode::A), e.a);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::A), e.aUp);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), e.spDown);
        EXPECT_EQ(Input::GetKey(KeyCode::Space), e.sp);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), e.spUp);
        EXPECT_EQ(Input::inputString(), e.text);
        EXPECT_EQ(Input::anyKeyDown(), e.aDown || e.spDown);
    }
}

TEST_F(InputTest, PressesShorterThanAFrameAreNotLost) {
    // Each press and release is fed before a single frame runs. The release is held back by one
    // frame, so the game sees down first, then up, and nothing in the third frame.
    Input::FeedKey(KeyCode::Q, true);
    Input::FeedKey(KeyCode::Q, false);
    Input::FeedMouseButton(1, true);
    Input::FeedMouseButton(1, false);
    Input::FeedTouch(2, {7, 8}, true);
    Input::FeedTouch(2, {7, 8}, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    ASSERT_NE(Find(2), nullptr);
    EXPECT_EQ(Find(2)->phase, TouchPhase::Began);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Q));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_EQ(Find(2)->phase, TouchPhase::Ended);
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, CancelledTouchEndsAsCanceledAndLiftsTheMouse) {
    InputScript s;
    // A cancel ends the touch with its own phase in place of Ended, but the mouse button still
    // reports a normal release, so code that watches only the mouse is not left holding it.
    s.Press({10, 10}).Wait().Cancel();
    ScriptedInput::Play(s);
    Frame();
    Frame();
    ASSERT_NE(Find(0), nullptr);
    EXPECT_EQ(Find(0)->phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    Input::FeedTouchCancel(3);  // a finger that is not down: nothing
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ScriptsStartOnTheNextFrameAndInterleave) {
    // Frames run first so that the waits below are shown to count from Play and not from the start
    // of the world.
    App::StepFrames(3, 1.0 / 60.0);
    InputScript keys;
    keys.Wait(2).KeyDown(KeyCode::B);
    InputScript touch;
    touch.Wait().Press({1, 1});
    ScriptedInput::Play(keys);
    ScriptedInput::Play(touch);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
    // The touch script has finished but the key script still has its press to come; idle needs
    // both to be done.
    EXPECT_FALSE(ScriptedInput::idle());
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
    EXPECT_TRUE(ScriptedInput::idle());
}

TEST_F(InputTest, ResetWorldDropsPendingScriptsAndHeldInput) {
    InputScript s;
    s.KeyDown(KeyCode::C).Press({3, 3}).Wait(5).KeyDown(KeyCode::D);
    ScriptedInput::Play(s);
    Frame();
    ASSERT_TRUE(Input::GetKey(KeyCode::C));
    App::ResetWorld();
    EXPECT_TRUE(ScriptedInput::idle());
    // The press of D was due five frames after the first one, so eight frames go well past the
    // point where a surviving script would show itself.
    for (int i = 0; i < 8; ++i) {
        Frame();
        EXPECT_FALSE(Input::GetKey(KeyCode::C) || Input::GetKey(KeyCode::D) || Input::GetMouseButton(0));
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

}  // namespace
}  // namespace vt_test
