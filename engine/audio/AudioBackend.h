#pragma once
// Where sounds go: the sound device, or a recorder when there is none (headless, tests).
// A voice is one playing sound; ids are never reused.
#include <cstdint>
#include <string>

namespace engine {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts the clip; returns the voice id, or 0 when it cannot play. `owner` names the
    // source for logs and recordings.
    virtual uint64_t Play(const AudioClip& clip, float volume, bool loop, bool oneShot, const std::string& owner) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual void SetPaused(uint64_t voice, bool paused) = 0;
    virtual void SetVolume(uint64_t voice, float volume) = 0;
    virtual bool IsPlaying(uint64_t voice) const = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual void SetAllPaused(bool paused) = 0;
    // Once per frame with real seconds.
    virtual void Update(double dt) = 0;
    virtual void ClipDestroyed(uint64_t clipId) { (void)clipId; }
};

}  // namespace engine
