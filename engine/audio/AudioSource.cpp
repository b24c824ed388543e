/*
 * Plays sounds for a game object through the current audio backend, and holds the master volume
 * and global pause shared by all listeners. A source tracks one main voice, which can be paused
 * and adjusted, and a list of one-shot voices that overlap freely and are only started and
 * stopped. Enabling may start the main voice; disabling or destroying the source ends both kinds.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

VT_REGISTER_COMPONENT(AudioSource)
VT_REGISTER_COMPONENT(AudioListener)

namespace {
float g_masterVolume = 1.0f;
bool g_allPaused = false;
}  // namespace

float AudioListener::volume() { return g_masterVolume; }
void AudioListener::set_volume(float v) {
    g_masterVolume = std::clamp(v, 0.0f, 1.0f);
    AudioSystem::Backend().SetMasterVolume(g_masterVolume);
}
bool AudioListener::pause() { return g_allPaused; }
// Leaves each source's own paused_ flag alone, so the two kinds of pause are tracked separately.
void AudioListener::set_pause(bool p) {
    g_allPaused = p;
    AudioSystem::Backend().SetAllPaused(p);
}

// Voices are not copied: they belong to the original, and a copy holding their ids would stop them
// in its destructor.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o), clip(o.clip), loop(o.loop), playOnAwake(o.playOnAwake), pitch(o.pitch), volume_(o.volume_),
      mute_(o.mute_) {}

AudioSource::~AudioSource() {
    // Sounds of a source that is gone stop with it.
    if (voice_ || !shots_.empty()) Stop();
}

void AudioSource::set_volume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (voice_) AudioSystem::Backend().SetVolume(voice_, mute_ ? 0.0f : volume_);
}

void AudioSource::set_mute(bool m) {
    mute_ = m;
    if (voice_) AudioSystem::Backend().SetVolume(voice_, mute_ ? 0.0f : volume_);
}

// Restarts from the beginning, even when paused, and leaves one-shots running. Without a clip it
// just stops the main voice. A muted source still plays, at volume 0, so unmuting picks the sound
// up midway.
void AudioSource::Play() {
    auto& b = AudioSystem::Backend();
    if (voice_) b.Stop(voice_);
    voice_ = 0;
    paused_ = false;
    if (!clip) return;
    voice_ = b.Play(*clip, mute_ ? 0.0f : volume_, loop, false, gameObject() ? gameObject()->name() : std::string());
}

void AudioSource::Stop() {
    auto& b = AudioSystem::Backend();
    if (voice_) b.Stop(voice_);
    voice_ = 0;
    paused_ = false;
    for (uint64_t s : shots_) b.Stop(s);
    shots_.clear();
}

void AudioSource::Pause() {
    if (!voice_ || paused_) return;
    paused_ = true;
    AudioSystem::Backend().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (!voice_ || !paused_) return;
    paused_ = false;
    AudioSystem::Backend().SetPaused(voice_, false);
}

// Drops the ids of one-shots that have ended; without this the list would grow with each shot
// until Stop.
void AudioSource::PruneShots() {
    auto& b = AudioSystem::Backend();
    shots_.erase(std::remove_if(shots_.begin(), shots_.end(), [&](uint64_t s) { return !b.IsPlaying(s); }), shots_.end());
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c) return;
    PruneShots();
    // Fixed for the life of the shot, since later volume or mute changes reach only voice_. Volume
    // 0.5 with scale 3 gives 1.5, clamped to 1.
    float v = mute_ ? 0.0f : std::clamp(volume_ * volumeScale, 0.0f, 1.0f);
    if (uint64_t id =
            AudioSystem::Backend().Play(*c, v, false, true, gameObject() ? gameObject()->name() : std::string()))
        shots_.push_back(id);
}

// One-shots don't count. voice_ keeps its id after a sound ends by itself, so the backend has to
// be asked.
bool AudioSource::isPlaying() const {
    return voice_ && !paused_ && AudioSystem::Backend().IsPlaying(voice_);
}

void AudioSource::Fields(FieldVisitor& v) {
    v.Asset("clip", clip);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("pitch", pitch);
    // Goes through a local so that a value set by the visitor is clamped before it is stored.
    float vol = volume_;
    v.Field("volume", vol);
    volume_ = std::clamp(vol, 0.0f, 1.0f);
    v.Field("mute", mute_);
}

// Runs on every enable, so a source that was disabled starts its clip over.
void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
