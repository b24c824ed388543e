/*
 * Maps voice ids to mixer channels and plays decoded clips on them. Open must succeed before Play
 * does anything; Play then decodes through the chunks_ cache, takes a free channel and writes the
 * new id into channelVoice_. The other voice calls find that channel again through ChannelOf.
 * channelVoice_ and channelVolume_ are indexed by channel and must keep the same size.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"

namespace engine {

namespace {
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 512;
}  // namespace

SdlMixerBackend::~SdlMixerBackend() {
    if (!open_) return;
    // Channels are halted before their chunks are freed, and the chunks go before the mixer is
    // closed.
    Mix_HaltChannel(-1);
    for (auto& [id, c] : chunks_) Mix_FreeChunk(c);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        // Undoes the steps taken so far; open_ stays false, so the destructor does not undo them
        // again.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kFirstChannels);
    channelVoice_.assign(kFirstChannels, 0);
    channelVolume_.assign(kFirstChannels, 1.0f);
    open_ = true;
    return true;
}

Mix_Chunk* SdlMixerBackend::Decode(const AudioClip& clip) {
    auto it = chunks_.find(clip.id());
    if (it != chunks_.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes().data(), int(clip.bytes().size()));
    // The 1 makes SDL_mixer close rw itself, also when decoding fails.
    Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!c) Debug::LogError("Audio: cannot decode \"" + clip.name + "\": " + Mix_GetError());
    chunks_[clip.id()] = c;  // a clip that failed stays silent without trying every time
    return c;
}

int SdlMixerBackend::ChannelOf(uint64_t voice) const {
    // 0 marks a channel without a voice, so looking it up would match one of those.
    if (voice == 0) return -1;
    for (size_t i = 0; i < channelVoice_.size(); ++i)
        if (channelVoice_[i] == voice) return int(i);
    return -1;
}

void SdlMixerBackend::ApplyVolume(int ch) {
    // MIX_MAX_VOLUME is 128, so a voice at 0.5 under a master of 0.5 gets 32.
    Mix_Volume(ch, int(std::clamp(channelVolume_[size_t(ch)] * master_, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

uint64_t SdlMixerBackend::Play(const AudioClip& clip, float volume, bool loop, bool oneShot, const std::string&) {
    if (!open_) return 0;
    Mix_Chunk* c = Decode(clip);
    if (!c) return 0;
    int ch = Mix_PlayChannel(-1, c, loop && !oneShot ? -1 : 0);
    if (ch < 0 && int(channelVoice_.size()) < kMostChannels) {
        // The count doubles, from 32 to 64 and so on up to 512, and the play is tried once more.
        // At 512 a sound that finds no channel is dropped and Play returns 0.
        int n = std::min(kMostChannels, int(channelVoice_.size()) * 2);
        Mix_AllocateChannels(n);
        channelVoice_.resize(size_t(n), 0);
        channelVolume_.resize(size_t(n), 1.0f);
        ch = Mix_PlayChannel(-1, c, loop && !oneShot ? -1 : 0);
    }
    if (ch < 0 || ch >= int(channelVoice_.size())) return 0;
    uint64_t id = next_++;
    // Replaces the id of whatever ended on this channel before; ids are not cleared when a sound
    // runs out.
    channelVoice_[size_t(ch)] = id;
    channelVolume_[size_t(ch)] = volume;
    ApplyVolume(ch);
    return id;
}

void SdlMixerBackend::Stop(uint64_t voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelVoice_[size_t(ch)] = 0;
}

void SdlMixerBackend::SetPaused(uint64_t voice, bool paused) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (paused) Mix_Pause(ch);
    else Mix_Resume(ch);
}

void SdlMixerBackend::SetVolume(uint64_t voice, float volume) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    channelVolume_[size_t(ch)] = volume;
    ApplyVolume(ch);
}

bool SdlMixerBackend::IsPlaying(uint64_t voice) const {
    int ch = ChannelOf(voice);
    // Mix_Playing also counts paused channels, so the pause is tested on its own. A finished voice
    // may still have its id here, and Mix_Playing rules it out.
    return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

void SdlMixerBackend::SetMasterVolume(float v) {
    master_ = v;
    for (size_t i = 0; i < channelVoice_.size(); ++i) ApplyVolume(int(i));
}

void SdlMixerBackend::SetAllPaused(bool p) {
    if (p) Mix_Pause(-1);
    else Mix_Resume(-1);
}

void SdlMixerBackend::ClipDestroyed(uint64_t clipId) {
    auto it = chunks_.find(clipId);
    if (it == chunks_.end()) return;
    if (it->second) {
        // A chunk must not be freed while a channel still plays it.
        for (size_t i = 0; i < channelVoice_.size(); ++i)
            if (Mix_GetChunk(int(i)) == it->second) Mix_HaltChannel(int(i));
        Mix_FreeChunk(it->second);
    }
    chunks_.erase(it);
}

}  // namespace engine
