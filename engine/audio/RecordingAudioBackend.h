#pragma once
// The headless sound backend: plays nothing, keeps the order of what was asked for, and knows
// which voices would still be sounding (by the clips' lengths).
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    enum class Kind { Play, OneShot, Stop, Pause, Resume };
    struct Event {
        Kind kind;
        std::string owner;  // the source's object name
        std::string clip;
        float volume = 1.0f;
        bool loop = false;
        uint64_t voice = 0;
    };

    const char* name() const override { return "recording"; }
    uint64_t Play(const AudioClip& clip, float volume, bool loop, bool oneShot, const std::string& owner) override;
    void Stop(uint64_t voice) override;
    void SetPaused(uint64_t voice, bool paused) override;
    void SetVolume(uint64_t voice, float volume) override;
    bool IsPlaying(uint64_t voice) const override;
    void SetMasterVolume(float v) override { master_ = v; }
    void SetAllPaused(bool p) override { allPaused_ = p; }
    void Update(double dt) override;

    const std::vector<Event>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    size_t voicesPlaying() const { return voices_.size(); }
    float masterVolume() const { return master_; }
    // "play:Music/Theme", "oneshot:btnAudio", "stop:Theme" ... for compact test expectations.
    std::vector<std::string> Summary() const;

private:
    struct Voice {
        std::string owner, clip;
        double left = 0;
        double length = 0;
        bool loop = false, paused = false;
        float volume = 1.0f;
    };
    std::map<uint64_t, Voice> voices_;
    std::vector<Event> events_;
    uint64_t next_ = 1;
    float master_ = 1.0f;
    bool allPaused_ = false;
};

}  // namespace engine
