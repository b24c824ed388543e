#pragma once
// Touches, mouse and keys as the game reads them each frame. A backend (the SDL window, or a
// test script) feeds raw state; BeginFrame turns it into this frame's phases and edges.
// The mouse is touch 0 and touch 0 is the mouse.
// A press that is released again before the next frame samples still shows: down in that
// frame, up in the next one, so short taps and key taps are never lost.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};       // screen pixels, origin bottom left
    Vector2 deltaPosition{0.0f};
    float deltaTime = 0.0f;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// Key codes (the values of the usual desktop key tables).
enum class KeyCode : int {
    None = 0, Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift = 304, RightControl = 305, LeftControl = 306,
    Mouse0 = 323, Mouse1, Mouse2,
};

class Input {
public:
    // Frame state.
    static int touchCount() { return int(touches_.size()); }
    static Touch GetTouch(int i) { return i >= 0 && i < int(touches_.size()) ? touches_[size_t(i)] : Touch{}; }
    static const std::vector<Touch>& touches() { return touches_; }
    static bool GetMouseButton(int b);
    static bool GetMouseButtonDown(int b);
    static bool GetMouseButtonUp(int b);
    static Vector3 mousePosition() { return Vector3(mouse_, 0.0f); }
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool anyKey();
    static bool anyKeyDown();
    static const std::string& inputString() { return text_; }  // text typed this frame
    static bool touchSupported() { return true; }

    // Raw feed (backend or test). Positions in screen pixels, origin bottom left.
    static void FeedMouseButton(int button, bool down);
    static void FeedMousePosition(const Vector2& pos);
    // A real touch screen: touch 0 also drives the mouse.
    static void FeedTouch(int fingerId, const Vector2& pos, bool down);
    static void FeedKey(KeyCode k, bool down);
    static void FeedText(const std::string& utf8);
    // The system took the touch away (focus lost, gesture taken): the touch ends with the
    // phase Canceled; for touch 0 the mouse button goes up as well.
    static void FeedTouchCancel(int fingerId);

    // Turns the raw feed into this frame's state; runs at the start of every frame.
    static void BeginFrame();
    // Clears the state and the feed (not the hooks).
    static void Reset();

    // Work tied to sampling: BeforeSample hooks feed scripted input for the frame,
    // AfterSample hooks read the fresh state (pointer events on colliders). Hooks run in the
    // order they were added; adding one under an existing name replaces it.
    enum class SampleStage { BeforeSample, AfterSample };
    static void AddSampleHook(SampleStage stage, std::string name, std::function<void()> fn);
    static void RemoveSampleHook(const std::string& name);

    // The pointer-over-widget test, answered by the widget module.
    static void SetPointerOverHook(std::function<bool(int pointerId)> hook) { overHook_ = std::move(hook); }
    static bool IsPointerOverWidget(int pointerId = -1) { return overHook_ ? overHook_(pointerId) : false; }

private:
    struct Raw {
        bool down = false;
        Vector2 pos{0.0f};
    };
    static std::vector<Touch> touches_;
    static Raw rawTouch_[10];
    static bool rawTouchSeen_[10];
    static Vector2 prevTouchPos_[10];
    static bool prevTouchDown_[10];
    static bool rawMouse_[3], mouseNow_[3], mousePrev_[3];
    static Vector2 rawMousePos_, mouse_;
    static bool keysRaw_[512], keysNow_[512], keysPrev_[512];
    // Went down since the last sample (kept until sampled, even if released meanwhile).
    static bool mouseLatch_[3], keysLatch_[512], touchLatch_[10];
    static bool touchCancel_[10];
    static std::string textRaw_, text_;
    static std::function<bool(int)> overHook_;
};

}  // namespace engine
