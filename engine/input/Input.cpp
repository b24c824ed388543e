/*
 * Gathers input events as they arrive and turns them into a picture that holds still for a whole
 * frame. The Feed functions write raw state and latches, BeginFrame samples these, and the state
 * getters read only the samples. Down and up edges come from comparing a sample with the one
 * before it, so BeginFrame must run once per frame: a second run would wipe the edges.
 */
#include "engine/input/Input.h"

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

std::vector<Touch> Input::touches_;
Input::Raw Input::rawTouch_[10];
bool Input::rawTouchSeen_[10] = {};
Vector2 Input::prevTouchPos_[10];
bool Input::prevTouchDown_[10] = {};
bool Input::rawMouse_[3] = {}, Input::mouseNow_[3] = {}, Input::mousePrev_[3] = {};
Vector2 Input::rawMousePos_{0.0f}, Input::mouse_{0.0f};
bool Input::keysRaw_[512] = {}, Input::keysNow_[512] = {}, Input::keysPrev_[512] = {};
bool Input::mouseLatch_[3] = {}, Input::keysLatch_[512] = {}, Input::touchLatch_[10] = {};
bool Input::touchCancel_[10] = {};
std::string Input::textRaw_, Input::text_;
std::function<bool(int)> Input::overHook_;

namespace {
struct SampleHook {
    Input::SampleStage stage;
    std::string name;
    std::function<void()> fn;
};
// Built on first use, so hooks can be added from static initializers in other files, whatever
// order those run in.
std::vector<SampleHook>& SampleHooks() {
    static std::vector<SampleHook> h;
    return h;
}
void RunSampleHooks(Input::SampleStage stage) {
    auto& hooks = SampleHooks();
    for (size_t i = 0; i < hooks.size(); ++i)
        if (hooks[i].stage == stage && hooks[i].fn) hooks[i].fn();
}
}  // namespace

void Input::AddSampleHook(SampleStage stage, std::string name, std::function<void()> fn) {
    // Keeps names unique across both stages; a replaced hook moves to the back of the running
    // order.
    RemoveSampleHook(name);
    SampleHooks().push_back({stage, std::move(name), std::move(fn)});
}

void Input::RemoveSampleHook(const std::string& name) {
    auto& hooks = SampleHooks();
    for (auto it = hooks.begin(); it != hooks.end(); ++it)
        if (it->name == name) {
            hooks.erase(it);
            return;
        }
}

// Gives the array slot of a key, with 0 meaning no key. Codes outside 0 to 511 also become 0, so
// the getters answer false for them and FeedKey ignores them.
static int KeyIndex(KeyCode k) {
    int i = int(k);
    return i >= 0 && i < 512 ? i : 0;
}

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && mouseNow_[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && mouseNow_[b] && !mousePrev_[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && !mouseNow_[b] && mousePrev_[b]; }
bool Input::GetKey(KeyCode k) { return KeyIndex(k) && keysNow_[KeyIndex(k)]; }
bool Input::GetKeyDown(KeyCode k) { return KeyIndex(k) && keysNow_[KeyIndex(k)] && !keysPrev_[KeyIndex(k)]; }
bool Input::GetKeyUp(KeyCode k) { return KeyIndex(k) && !keysNow_[KeyIndex(k)] && keysPrev_[KeyIndex(k)]; }
bool Input::anyKey() {
    for (bool k : keysNow_)
        if (k) return true;
    return mouseNow_[0] || mouseNow_[1] || mouseNow_[2];
}
bool Input::anyKeyDown() {
    for (int i = 0; i < 512; ++i)
        if (keysNow_[i] && !keysPrev_[i]) return true;
    for (int b = 0; b < 3; ++b)
        if (mouseNow_[b] && !mousePrev_[b]) return true;
    return false;
}

void Input::FeedMouseButton(int button, bool down) {
    if (button < 0 || button >= 3) return;
    rawMouse_[button] = down;
    if (down) mouseLatch_[button] = true;
    if (button == 0) {
        rawTouch_[0].down = down;
        // A button event carries no position, so touch 0 takes the last one fed for the mouse or
        // finger 0.
        rawTouch_[0].pos = rawMousePos_;
        rawTouchSeen_[0] = rawTouchSeen_[0] || down;
        if (down) touchLatch_[0] = true;
    }
}
void Input::FeedMousePosition(const Vector2& pos) {
    rawMousePos_ = pos;
    rawTouch_[0].pos = pos;
}
void Input::FeedTouch(int fingerId, const Vector2& pos, bool down) {
    if (fingerId < 0 || fingerId >= 10) return;
    rawTouch_[fingerId].down = down;
    rawTouch_[fingerId].pos = pos;
    rawTouchSeen_[fingerId] = rawTouchSeen_[fingerId] || down;
    if (down) touchLatch_[fingerId] = true;
    if (fingerId == 0) {
        rawMouse_[0] = down;
        rawMousePos_ = pos;
        if (down) mouseLatch_[0] = true;
    }
}
void Input::FeedTouchCancel(int fingerId) {
    if (fingerId < 0 || fingerId >= 10) return;
    rawTouch_[fingerId].down = false;
    // With the latch gone too, a press cancelled before it was sampled yields no touch at all.
    touchLatch_[fingerId] = false;
    touchCancel_[fingerId] = true;
    if (fingerId == 0) {
        rawMouse_[0] = false;
        mouseLatch_[0] = false;
    }
}
void Input::FeedKey(KeyCode k, bool down) {
    if (int i = KeyIndex(k)) {
        keysRaw_[i] = down;
        if (down) keysLatch_[i] = true;
    }
}
void Input::FeedText(const std::string& utf8) { textRaw_ += utf8; }

void Input::BeginFrame() {
    RunSampleHooks(SampleStage::BeforeSample);
    for (int b = 0; b < 3; ++b) {
        // The old sample has to be saved before it is overwritten, or no edge would ever show.
        mousePrev_[b] = mouseNow_[b];
        mouseNow_[b] = rawMouse_[b] || mouseLatch_[b];
        mouseLatch_[b] = false;
    }
    mouse_ = rawMousePos_;
    for (int i = 0; i < 512; ++i) {
        keysPrev_[i] = keysNow_[i];
        keysNow_[i] = keysRaw_[i] || keysLatch_[i];
        keysLatch_[i] = false;
    }
    text_ = std::move(textRaw_);
    // A moved-from string has unspecified contents, so it is emptied before new text is appended.
    textRaw_.clear();
    touches_.clear();
    for (int f = 0; f < 10; ++f) {
        bool cancelled = touchCancel_[f];
        touchCancel_[f] = false;
        bool now = !cancelled && (rawTouch_[f].down || touchLatch_[f]), before = prevTouchDown_[f];
        touchLatch_[f] = false;
        // A finger stays listed for one frame after it goes up, to report Ended or Canceled. Idle
        // fingers are left out, so an index into touches_ is not a finger id.
        if (!now && !before) continue;
        Touch t;
        t.fingerId = f;
        t.position = rawTouch_[f].pos;
        // A new touch starts with no delta, which keeps out the position left by an earlier touch.
        // A held finger going from (100, 50) to (110, 50) gets (10, 0), squared length 100, and so
        // the phase Moved.
        t.deltaPosition = before ? rawTouch_[f].pos - prevTouchPos_[f] : Vector2(0.0f);
        t.deltaTime = Time::unscaledDeltaTime();
        if (cancelled) t.phase = TouchPhase::Canceled;
        else if (now && !before) t.phase = TouchPhase::Began;
        else if (now) t.phase = glm::dot(t.deltaPosition, t.deltaPosition) > 0.0f ? TouchPhase::Moved : TouchPhase::Stationary;
        else t.phase = TouchPhase::Ended;
        touches_.push_back(t);
        prevTouchPos_[f] = rawTouch_[f].pos;
        prevTouchDown_[f] = now;
    }
    RunSampleHooks(SampleStage::AfterSample);
}

// Current and previous samples are cleared together, so a key held before the reset leaves no up
// edge behind.
void Input::Reset() {
    touches_.clear();
    for (int f = 0; f < 10; ++f) {
        rawTouch_[f] = {};
        rawTouchSeen_[f] = false;
        touchLatch_[f] = false;
        touchCancel_[f] = false;
        prevTouchDown_[f] = false;
        prevTouchPos_[f] = Vector2(0.0f);
    }
    for (int b = 0; b < 3; ++b) rawMouse_[b] = mouseNow_[b] = mousePrev_[b] = mouseLatch_[b] = false;
    rawMousePos_ = mouse_ = Vector2(0.0f);
    for (int i = 0; i < 512; ++i) keysRaw_[i] = keysNow_[i] = keysPrev_[i] = keysLatch_[i] = false;
    textRaw_.clear();
    text_.clear();
}

namespace {
struct InputInstaller {
    InputInstaller() {
        // World::Get is called inside the lambda, so the world is not touched during static
        // initialization, only when App runs the installer.
        App::AddModuleInstaller([] { World::Get().AddSystem(FramePhase::BeginFrame, "input", &Input::BeginFrame); });
        App::AddResetHook(&Input::Reset);
    }
} g_inputInstaller;
}  // namespace

}  // namespace engine
