/*
 * Plays named clips on an object's hierarchy, one at a time, with a queue behind the current one.
 * Clip data arrives as JSON through Fields or SetClips; Build parses it into a library and
 * MakeStates makes one state per clip. Library clips, states_ and bindings_ share one index, which
 * current_ and queue_ also hold. The playing calls change only indices and times, and
 * StepAnimation, run by the animation phase, is where time advances and values are sampled onto
 * the objects.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

VT_REGISTER_COMPONENT(Animation)

using json = nlohmann::json;

namespace {
// name() returns a reference, so a state without a clip needs a string that outlives the call.
const std::string kNoName;
}  // namespace

const std::string& AnimationState::name() const {
    return clip_ ? clip_->name : kNoName;
}
float AnimationState::length() const {
    return clip_ ? clip_->length : 0.0f;
}
float AnimationState::normalizedTime() const {
    float len = length();
    // A clip without length, or a state without a clip, gives 0 and avoids a division by zero.
    return len > 0.0f ? time / len : 0.0f;
}
void AnimationState::set_normalizedTime(float t) {
    // NaN and infinity leave the time unchanged. On a 2 second clip, 0.5 sets the time to 1
    // second.
    if (std::isfinite(t)) time = t * length();
}

Animation::Animation(const Animation& o)
    : Animated(o),
      clipsJson_(o.clipsJson_),
      defaultClip_(o.defaultClip_),
      playAutomatically_(o.playAutomatically_),
      library_(o.library_) {
    // The parsed library is shared with the original, but the states are built anew. Bindings are
    // not copied either, so the first step binds the clips to this object's own transform.
    MakeStates();
    // Speeds and wrap modes set on the original carry over; what plays does not.
    for (size_t i = 0; i < states_.size() && i < o.states_.size(); ++i) {
        states_[i].speed = o.states_[i].speed;
        states_[i].wrapMode = o.states_[i].wrapMode;
    }
}

std::string Animation::Where() const {
    return "Animation on \"" + (gameObject() ? gameObject()->name() : std::string("?")) + "\"";
}

void Animation::Fields(FieldVisitor& v) {
    // Build runs only when the clips go from null to present. A later visit of the fields
    // therefore does not rebuild the states and cut off what is playing.
    bool had = !clipsJson_.is_null();
    v.Json("clips", clipsJson_);
    v.Field("clip", defaultClip_);
    v.Field("playAutomatically", playAutomatically_);
    if (!had && !clipsJson_.is_null()) Build();
}

void Animation::Build() {
    auto lib = std::make_shared<Library>();
    if (!clipsJson_.is_object()) {
        Debug::LogError(Where() + ": \"clips\" maps clip names to clips");
    } else {
        for (auto it = clipsJson_.begin(); it != clipsJson_.end(); ++it) {
            AnimationClip clip;
            if (AnimationClip::FromJson(it.value(), it.key(), Where(), clip))
                lib->clips.push_back(std::move(clip));
        }
    }
    // Set even when the JSON was no object or each clip failed to parse, so Awake finds a library
    // and does not build and log a second time. States point into its clips, which is why the list
    // is complete before MakeStates runs.
    library_ = std::move(lib);
    MakeStates();
}

// Drops everything that holds an index or a clip pointer before new states are made, so what was
// playing or queued is lost. Clearing bound_ makes the next step bind again.
void Animation::MakeStates() {
    states_.clear();
    bindings_.clear();
    queue_.clear();
    bound_ = false;
    current_ = -1;
    if (!library_) return;
    states_.resize(library_->clips.size());
    for (size_t i = 0; i < states_.size(); ++i) {
        states_[i].clip_ = &library_->clips[i];
        states_[i].wrapMode = library_->clips[i].wrapMode;
    }
}

bool Animation::SetClips(const json& clips) {
    clipsJson_ = clips;
    Build();
    return !states_.empty();
}

void Animation::Awake() {
    JoinAnimation();
    if (!library_ && !clipsJson_.is_null()) Build();
    if (!defaultClip_.empty() && Find(defaultClip_) < 0)
        Debug::LogWarning(Where() + ": the default clip \"" + defaultClip_ + "\" is not one of its clips");
}

void Animation::OnEnable() {
    if (playAutomatically_ && Find(defaultClip_) >= 0) {
        // Play leaves a clip that is already current alone, so without this Stop, enabling the
        // object again would continue the clip halfway.
        Stop();
        Play();
    }
}

void Animation::OnDestroy() {
    LeaveAnimation();
}

int Animation::Find(std::string_view clip) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name() == clip) return int(i);
    return -1;
}

AnimationState* Animation::GetState(std::string_view clip) {
    int i = Find(clip);
    return i >= 0 ? &states_[size_t(i)] : nullptr;
}

void Animation::StopCurrent() {
    if (current_ < 0) return;
    states_[size_t(current_)].playing_ = false;
    states_[size_t(current_)].time = 0.0f;
    current_ = -1;
}

void Animation::Begin(int index, int holdFrame) {
    current_ = index;
    AnimationState& s = states_[size_t(index)];
    s.playing_ = true;
    // A clip with negative speed runs backwards and so has to start from its end.
    s.time = s.speed < 0.0f ? s.length() : 0.0f;
    // In this frame StepAnimation samples without advancing, so the starting pose is shown. A clip
    // begun in Update of frame 100 is sampled at its start in 100 and first moves in 101.
    holdFrame_ = holdFrame;
}

bool Animation::Play() {
    if (defaultClip_.empty()) return false;
    return Play(defaultClip_);
}

bool Animation::Play(std::string_view clip) {
    int i = Find(clip);
    if (i < 0) {
        Debug::LogWarning(Where() + ": no clip named \"" + std::string(clip) + "\" to play");
        return false;
    }
    queue_.clear();
    // Asking for the clip that is already current does not restart it, though the queue has been
    // emptied by then.
    if (current_ == i) return true;
    StopCurrent();
    Begin(i, Time::frameCount());
    return true;
}

bool Animation::PlayQueued(std::string_view clip) {
    int i = Find(clip);
    if (i < 0) {
        Debug::LogWarning(Where() + ": no clip named \"" + std::string(clip) + "\" to queue");
        return false;
    }
    // Starts at once only if nothing plays and nothing waits; otherwise the clip would overtake
    // those queued earlier.
    if (current_ < 0 && queue_.empty())
        Begin(i, Time::frameCount());
    else
        queue_.push_back(i);
    return true;
}

void Animation::Stop() {
    queue_.clear();
    StopCurrent();
    // Also resets times that were set by hand on states that were not playing. The objects keep
    // the values last sampled.
    for (AnimationState& s : states_) s.time = 0.0f;
}

void Animation::Stop(std::string_view clip) {
    int i = Find(clip);
    if (i < 0) return;
    // Removes each queued occurrence of this clip and leaves the other clips waiting.
    std::erase(queue_, i);
    if (current_ == i) StopCurrent();
    states_[size_t(i)].time = 0.0f;
}

void Animation::Rewind(std::string_view clip) {
    // Moves the time only: a current clip goes on playing from there, and a stopped one stays
    // stopped.
    if (AnimationState* s = GetState(clip)) s->time = s->speed < 0.0f ? s->length() : 0.0f;
}

bool Animation::IsPlaying(std::string_view clip) const {
    int i = Find(clip);
    return i >= 0 && i == current_;
}

void Animation::StepAnimation(float dt, int frame) {
    if (!library_) return;
    // Binding waits for the first step after the states were built, then is kept for later frames.
    if (!bound_) {
        bindings_.assign(states_.size(), ClipBinding());
        for (size_t i = 0; i < states_.size(); ++i) bindings_[i].Bind(states_[i].clip_, transform(), Where());
        bound_ = true;
    }
    // Reached, for example, after Stop(clip) ended the current clip while others were still
    // queued.
    if (current_ < 0 && !queue_.empty()) {
        int next = queue_.front();
        queue_.erase(queue_.begin());
        Begin(next, frame);
    }
    if (current_ < 0) return;
    AnimationState& s = states_[size_t(current_)];
    if (holdFrame_ != frame && std::isfinite(s.speed)) s.time += dt * s.speed;
    const AnimationClip& clip = *s.clip_;
    float len = clip.length;
    bool ended = false;
    // Only Once can end, so with another wrap mode the queue waits until the clip is stopped. The
    // margin absorbs rounding of the summed time: a 1 second clip ends from 0.999999 on, and one
    // running backwards ends at 0.
    if (s.wrapMode == WrapMode::Once) ended = s.speed >= 0.0f ? s.time >= len - 1e-6f : s.time <= 0.0f;
    // Sampled before the end is handled, so the final pose is applied even in the frame that stops
    // the clip.
    bindings_[size_t(current_)].Sample(clip.WrapTime(s.time, s.wrapMode));
    if (!ended) return;
    // Played once: it stops where it ended and the next queued clip begins.
    StopCurrent();
    if (!queue_.empty()) {
        int next = queue_.front();
        queue_.erase(queue_.begin());
        Begin(next, frame);
        // The next clip's first pose is applied in this same frame. Begin has set its time to the
        // start, so what the finished clip ran over its end is not carried on.
        bindings_[size_t(next)].Sample(states_[size_t(next)].clip_->WrapTime(states_[size_t(next)].time,
                                                                             states_[size_t(next)].wrapMode));
    }
}

}  // namespace engine
