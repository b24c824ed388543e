#pragma once
// A simple clip player: named clips, one playing at a time, with a queue behind it.
// Authored in the template:
//
//   { "type": "Animation", "clip": "Take 001", "playAutomatically": true,
//     "clips": { "Take 001": { ...clip, see AnimationClip.h... }, "Idle": { ... } } }
//
// Play(name) starts a clip from its beginning (a clip already playing goes on where it is),
// stopping the one playing and dropping the queue. PlayQueued(name) plays it once everything
// before it has finished (at once when nothing plays). Each clip has its own state: speed
// (0 freezes the clip where it is, still playing), time and wrap mode (the clip's own unless
// changed). A clip that plays once stops at its end, holding its last pose, and the next queued
// clip starts in the same step. The clip player advances on scaled frame time.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Animated.h"
#include "engine/animation/AnimationClip.h"

namespace engine {

class AnimationState {
public:
    const std::string& name() const;
    float length() const;
    float normalizedTime() const;
    void set_normalizedTime(float t);
    bool playing() const { return playing_; }

    float speed = 1.0f;
    float time = 0.0f;
    WrapMode wrapMode = WrapMode::Once;

private:
    friend class Animation;
    const AnimationClip* clip_ = nullptr;
    bool playing_ = false;
};

class Animation : public Animated {
    VT_COMPONENT(Animation)
public:
    Animation() = default;
    Animation(const Animation& o);

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void StepAnimation(float dt, int frame) override;

    // Replaces the clips (what the template's "clips" holds); false if none is usable. Clip
    // states handed out before are no longer valid afterwards.
    bool SetClips(const nlohmann::json& clips);

    // The default clip; false when there is none.
    bool Play();
    // False (and a warning) when there is no clip of that name.
    bool Play(std::string_view clip);
    bool PlayQueued(std::string_view clip);
    void Stop();
    void Stop(std::string_view clip);
    void Rewind(std::string_view clip);
    bool IsPlaying(std::string_view clip) const;
    bool isPlaying() const { return current_ >= 0; }
    // The state of a clip, null when there is no such clip.
    AnimationState* GetState(std::string_view clip);
    AnimationState* operator[](std::string_view clip) { return GetState(clip); }
    int clipCount() const { return int(states_.size()); }

    const std::string& defaultClip() const { return defaultClip_; }
    bool playAutomatically() const { return playAutomatically_; }
    void set_playAutomatically(bool v) { playAutomatically_ = v; }

private:
    struct Library {
        std::vector<AnimationClip> clips;
    };
    void Build();
    void MakeStates();
    int Find(std::string_view clip) const;
    void Begin(int index, int holdFrame);
    void StopCurrent();
    std::string Where() const;

    nlohmann::json clipsJson_;
    std::string defaultClip_;
    bool playAutomatically_ = true;
    std::shared_ptr<const Library> library_;  // shared by copies

    std::vector<AnimationState> states_;
    std::vector<ClipBinding> bindings_;
    std::vector<int> queue_;
    bool bound_ = false;
    int current_ = -1;
    int holdFrame_ = -1;
};

}  // namespace engine
