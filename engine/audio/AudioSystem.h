#pragma once
// The process's sound backend: the SDL_mixer device in a window run, a recorder headless (or
// when no device opens).
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend;

class AudioSystem {
public:
    static AudioBackend& Backend();
    static void SetBackend(std::unique_ptr<AudioBackend> b);
    // The recorder, when it is the backend in use.
    static RecordingAudioBackend* recording();
    // At boot: the device unless headless.
    static void Install();
    static void Shutdown();
    static void ClipDestroyed(uint64_t clipId);
};

}  // namespace engine
