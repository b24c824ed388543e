#pragma once
// Sounds through SDL_mixer: every voice on a mixer channel (more channels are opened when all
// are busy, so one-shots overlap without limit), clips decoded on first play.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    ~SdlMixerBackend() override;
    // Opens the sound device; false with a reason when there is none.
    bool Open(std::string& error);
    const char* name() const override { return "sdl_mixer"; }
    uint64_t Play(const AudioClip& clip, float volume, bool loop, bool oneShot, const std::string& owner) override;
    void Stop(uint64_t voice) override;
    void SetPaused(uint64_t voice, bool paused) override;
    void SetVolume(uint64_t voice, float volume) override;
    bool IsPlaying(uint64_t voice) const override;
    void SetMasterVolume(float v) override;
    void SetAllPaused(bool p) override;
    void Update(double) override {}
    void ClipDestroyed(uint64_t clipId) override;

private:
    int ChannelOf(uint64_t voice) const;
    Mix_Chunk* Decode(const AudioClip& clip);
    void ApplyVolume(int channel);

    bool open_ = false;
    std::map<uint64_t, Mix_Chunk*> chunks_;  // by clip id
    std::vector<uint64_t> channelVoice_;     // the voice on each channel (0: none)
    std::vector<float> channelVolume_;
    uint64_t next_ = 1;
    float master_ = 1.0f;
};

}  // namespace engine
