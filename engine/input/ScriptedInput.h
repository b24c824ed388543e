#pragma once
// Input played from a script, for tests and headless runs. A script is a list of actions
// placed on frames; each frame's actions are fed into Input just before that frame samples,
// through the same calls a window backend uses.
//
//   engine::InputScript s;
//   s.Press({270, 480}).Wait(2).Drag({270, 700}, 10).Wait().Release();
//   s.KeyTap(engine::KeyCode::Q).Text("hi");
//   engine::ScriptedInput::Play(s);   // frame 0 of the script is the next frame stepped
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class InputScript {
public:
    // Actions go on the cursor's frame; Wait moves the cursor on. Positions are screen
    // pixels, origin bottom left. Finger 0 is also the mouse.
    InputScript& Press(const Vector2& pos, int finger = 0);
    InputScript& MoveTo(const Vector2& pos, int finger = 0);
    // One move on each of the next `frames` frames, evenly from the finger's last position to
    // `to`; the cursor ends on the frame of the last move.
    InputScript& Drag(const Vector2& to, int frames, int finger = 0);
    InputScript& Release(int finger = 0);
    InputScript& Cancel(int finger = 0);
    // Press now, release on the next frame (the cursor ends there).
    InputScript& Tap(const Vector2& pos, int finger = 0);
    // Mouse buttons 1 and 2 (button 0 is finger 0), at the mouse's last position.
    InputScript& MouseButton(int button, bool down);
    InputScript& KeyDown(KeyCode k);
    InputScript& KeyUp(KeyCode k);
    // Down now, up on the next frame (the cursor ends there).
    InputScript& KeyTap(KeyCode k);
    InputScript& Text(const std::string& utf8);
    InputScript& Wait(int frames = 1);

    int cursor() const { return cursor_; }
    // Frames the script spans (the last action's frame + 1).
    int length() const;

    // What a script holds, read by the player.
    enum class Kind { Touch, Move, Release, Cancel, MouseButton, Key, Text };
    struct Action {
        int frame = 0;
        Kind kind = Kind::Touch;
        int index = 0;  // finger, button or key code
        bool down = false;
        Vector2 pos{0.0f};
        std::string text;
    };
    const std::vector<Action>& actions() const { return actions_; }

private:
    Action& Add(Kind kind, int index);
    int cursor_ = 0;
    Vector2 lastPos_[10] = {};
    std::vector<Action> actions_;
};

class ScriptedInput {
public:
    // Queues the script so that its frame 0 is the next frame stepped. Scripts played
    // together interleave by frame; on one frame, earlier-played actions go first.
    static void Play(const InputScript& script);
    // True once every queued action has been fed.
    static bool idle();
    static void Clear();
    // Feeds the actions due on the current frame (a BeforeSample hook of Input).
    static void Pump();
};

}  // namespace engine
