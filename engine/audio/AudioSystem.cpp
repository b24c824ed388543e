/*
 * Owns the one sound backend and picks it at boot. A static installer registers Install with App;
 * in a window run Install tries the device, and Backend builds a recorder whenever nothing is set.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Leaked on purpose: clips held by statics may be destroyed after main returns.
std::unique_ptr<AudioBackend>* g_backend = new std::unique_ptr<AudioBackend>();

struct AudioInstaller {
    AudioInstaller() { App::AddModuleInstaller(&AudioSystem::Install); }
} g_audioInstaller;
}  // namespace

AudioBackend& AudioSystem::Backend() {
    // Built on first use, so Backend gives a usable reference before Install, after Shutdown and
    // when the device failed to open.
    if (!*g_backend) *g_backend = std::make_unique<RecordingAudioBackend>();
    return **g_backend;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> b) { *g_backend = std::move(b); }

RecordingAudioBackend* AudioSystem::recording() { return dynamic_cast<RecordingAudioBackend*>(&Backend()); }

void AudioSystem::Install() {
    // Headless never touches the sound device.
    if (!Application::isHeadless() && !dynamic_cast<SdlMixerBackend*>(g_backend->get())) {
        auto dev = std::make_unique<SdlMixerBackend>();
        std::string err;
        if (dev->Open(err)) *g_backend = std::move(dev);
        else Debug::LogWarning("Audio: no sound device (" + err + "); sounds are recorded, not played");
    }
    World::Get().AddSystem(FramePhase::EndFrame, "audio", [] { Backend().Update(Time::unscaledDeltaTime()); });
}

void AudioSystem::Shutdown() { g_backend->reset(); }

void AudioSystem::ClipDestroyed(uint64_t clipId) {
    // Goes round Backend() so that a clip dying after Shutdown does not build a new recorder just
    // to be told.
    if (*g_backend) (*g_backend)->ClipDestroyed(clipId);
}

}  // namespace engine
