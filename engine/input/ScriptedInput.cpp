/*
 * Records input as a timeline of actions and replays it through the Feed functions of Input, so
 * the game sees it like real input. The builder calls stamp each action with the script's cursor,
 * which only Drag, Tap, KeyTap and Wait move forward; other calls in a row share a frame. Play
 * converts those relative frames to absolute frame counts and queues them in one shared player,
 * and Pump feeds whatever is due just before Input samples.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/App.h"
#include "engine/core/Time.h"

namespace engine {

// ----- building a script ----------------------------------------------------------------

static int ClampFinger(int f) {
    return f < 0 ? 0 : (f > 9 ? 9 : f);
}

// Stamps the action with the current cursor. Callers fill in the remaining fields through the
// returned reference at once, before another Add can grow the list.
InputScript::Action& InputScript::Add(Kind kind, int index) {
    Action a;
    a.frame = cursor_;
    a.kind = kind;
    a.index = index;
    actions_.push_back(std::move(a));
    return actions_.back();
}

InputScript& InputScript::Press(const Vector2& pos, int finger) {
    finger = ClampFinger(finger);
    Action& a = Add(Kind::Touch, finger);
    a.down = true;
    a.pos = pos;
    lastPos_[finger] = pos;
    return *this;
}

InputScript& InputScript::MoveTo(const Vector2& pos, int finger) {
    finger = ClampFinger(finger);
    Add(Kind::Move, finger).pos = pos;
    lastPos_[finger] = pos;
    return *this;
}

InputScript& InputScript::Drag(const Vector2& to, int frames, int finger) {
    finger = ClampFinger(finger);
    if (frames < 1) frames = 1;
    Vector2 from = lastPos_[finger];
    // The cursor moves before each step, so the first move falls one frame after the press. From
    // (0, 0) to (100, 0) in 4 frames gives x = 25, 50, 75, 100; the last step uses the target
    // itself to avoid rounding. A Release straight after shares the last move's frame, where the
    // touch latch still reads as down, so Ended shows one frame later.
    for (int i = 1; i <= frames; ++i) {
        ++cursor_;
        Add(Kind::Move, finger).pos = i == frames ? to : from + (to - from) * (float(i) / float(frames));
    }
    lastPos_[finger] = to;
    return *this;
}

InputScript& InputScript::Release(int finger) {
    finger = ClampFinger(finger);
    // FeedTouch overwrites the position even on release, so the last known one is passed along to
    // keep the touch from jumping.
    Add(Kind::Release, finger).pos = lastPos_[finger];
    return *this;
}

InputScript& InputScript::Cancel(int finger) {
    Add(Kind::Cancel, ClampFinger(finger));
    return *this;
}

InputScript& InputScript::Tap(const Vector2& pos, int finger) {
    Press(pos, finger);
    ++cursor_;
    return Release(finger);
}

InputScript& InputScript::MouseButton(int button, bool down) {
    Add(Kind::MouseButton, button).down = down;
    return *this;
}

InputScript& InputScript::KeyDown(KeyCode k) {
    Add(Kind::Key, int(k)).down = true;
    return *this;
}

InputScript& InputScript::KeyUp(KeyCode k) {
    Add(Kind::Key, int(k)).down = false;
    return *this;
}

InputScript& InputScript::KeyTap(KeyCode k) {
    KeyDown(k);
    ++cursor_;
    return KeyUp(k);
}

InputScript& InputScript::Text(const std::string& utf8) {
    Add(Kind::Text, 0).text = utf8;
    return *this;
}

InputScript& InputScript::Wait(int frames) {
    if (frames > 0) cursor_ += frames;
    return *this;
}

// Frames up to and including the last action: one at frame 4 gives 5, an empty script 0. A
// trailing Wait adds nothing, as only actions count.
int InputScript::length() const {
    int n = 0;
    for (const Action& a : actions_) n = std::max(n, a.frame + 1);
    return n;
}

// ----- playing --------------------------------------------------------------------------

namespace {
struct Player {
    std::vector<InputScript::Action> store;
    struct Entry {
        int64_t frame;
        uint64_t order;
        // An index into store rather than a pointer, because store may reallocate when another
        // script is added.
        size_t index;
    };
    std::vector<Entry> queue;  // sorted by (frame, order)
    uint64_t nextOrder = 1;
    bool down[10] = {};
};
Player& P() {
    static Player p;
    return p;
}
}  // namespace

void ScriptedInput::Play(const InputScript& script) {
    Player& p = P();
    // Step() counts the frame before input is sampled, so the next frame is count + 1.
    int64_t base = int64_t(Time::frameCount()) + 1;
    for (const auto& a : script.actions()) {
        p.store.push_back(a);
        p.queue.push_back({base + a.frame, p.nextOrder++, p.store.size() - 1});
    }
    // Merges the new script with those still playing. Actions on the same frame keep the order
    // they were queued in, so a press stays ahead of its release.
    std::stable_sort(p.queue.begin(), p.queue.end(), [](const Player::Entry& x, const Player::Entry& y) {
        return x.frame != y.frame ? x.frame < y.frame : x.order < y.order;
    });
}

bool ScriptedInput::idle() {
    return P().queue.empty();
}

void ScriptedInput::Clear() {
    Player& p = P();
    p.queue.clear();
    p.store.clear();
    // Fingers are forgotten without feeding a release; the raw state in Input stays as it is until
    // Input::Reset or new input changes it.
    for (bool& d : p.down) d = false;
}

void ScriptedInput::Pump() {
    Player& p = P();
    if (p.queue.empty()) return;
    int64_t now = Time::frameCount();
    size_t n = 0;
    // Using <= lets actions whose frame has already passed run now instead of blocking the queue.
    while (n < p.queue.size() && p.queue[n].frame <= now) {
        const InputScript::Action& a = p.store[p.queue[n].index];
        using K = InputScript::Kind;
        switch (a.kind) {
            case K::Touch:
                p.down[a.index] = true;
                Input::FeedTouch(a.index, a.pos, true);
                break;
            case K::Move:
                // FeedTouch with down set would start a touch, so a move of a lifted finger only
                // shifts the mouse for finger 0 and is dropped for the others.
                if (p.down[a.index])
                    Input::FeedTouch(a.index, a.pos, true);
                else if (a.index == 0)
                    Input::FeedMousePosition(a.pos);
                break;
            case K::Release:
                p.down[a.index] = false;
                Input::FeedTouch(a.index, a.pos, false);
                break;
            case K::Cancel:
                p.down[a.index] = false;
                Input::FeedTouchCancel(a.index);
                break;
            case K::MouseButton:
                Input::FeedMouseButton(a.index, a.down);
                break;
            case K::Key:
                Input::FeedKey(KeyCode(a.index), a.down);
                break;
            case K::Text:
                Input::FeedText(a.text);
                break;
        }
        ++n;
    }
    p.queue.erase(p.queue.begin(), p.queue.begin() + std::ptrdiff_t(n));
    // Queue entries hold indices into store, so it can be emptied only when none are left.
    if (p.queue.empty()) p.store.clear();
}

namespace {
struct ScriptInstaller {
    ScriptInstaller() {
        App::AddModuleInstaller([] {
            Input::AddSampleHook(Input::SampleStage::BeforeSample, "input.script", &ScriptedInput::Pump);
        });
        App::AddResetHook(&ScriptedInput::Clear);
    }
} g_scriptInstaller;
}  // namespace

}  // namespace engine
