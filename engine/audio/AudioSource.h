#pragma once
// A sound source: one clip that plays, loops and stops, and any number of one-shots played
// over it. Stop silences the one-shots as well; a one-shot started after a stop plays on.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Behaviour {
    VT_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    AudioClip* clip = nullptr;
    bool loop = false;
    bool playOnAwake = true;
    float pitch = 1.0f;  // kept; sounds play at their own speed

    float volume() const { return volume_; }
    void set_volume(float v);
    bool mute() const { return mute_; }
    void set_mute(bool m);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(AudioClip* c, float volumeScale = 1.0f);
    // The main clip is sounding (one-shots do not count).
    bool isPlaying() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void PruneShots();
    float volume_ = 1.0f;
    bool mute_ = false;
    bool paused_ = false;
    uint64_t voice_ = 0;
    std::vector<uint64_t> shots_;
};

}  // namespace engine
