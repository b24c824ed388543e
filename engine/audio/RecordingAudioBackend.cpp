/*
 * Stands in for a sound device with a map of voices, each with its seconds left, and a log of
 * events. Play feeds both; Stop, SetPaused and SetVolume look a voice up by id and ignore unknown
 * ones; Update counts the voices down. A voice that runs out is dropped without a Stop event, so
 * the log holds requests only.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
// Long headless runs keep the recent part of the record only.
constexpr size_t kMaxEvents = 100000;
void Trim(std::vector<RecordingAudioBackend::Event>& e) {
    // Cuts in bulk, so the cost of shifting the vector is paid rarely: 100001 events become 50001.
    if (e.size() > kMaxEvents) e.erase(e.begin(), e.begin() + long(kMaxEvents / 2));
}
}  // namespace

uint64_t RecordingAudioBackend::Play(const AudioClip& clip, float volume, bool loop, bool oneShot,
                                     const std::string& owner) {
    uint64_t id = next_++;
    Voice v;
    v.owner = owner;
    v.clip = clip.name;
    v.length = clip.length();
    v.left = v.length;
    v.loop = loop && !oneShot;
    v.volume = volume;
    // A clip of no length is heard for no time at all: it is recorded but never playing.
    if (v.length > 0.0) voices_[id] = v;
    events_.push_back({oneShot ? Kind::OneShot : Kind::Play, owner, clip.name, volume, v.loop, id});
    Trim(events_);
    return id;
}

void RecordingAudioBackend::Stop(uint64_t voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    events_.push_back({Kind::Stop, it->second.owner, it->second.clip, it->second.volume, it->second.loop, voice});
    voices_.erase(it);
}

void RecordingAudioBackend::SetPaused(uint64_t voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    events_.push_back({paused ? Kind::Pause : Kind::Resume, it->second.owner, it->second.clip, it->second.volume,
                       it->second.loop, voice});
}

void RecordingAudioBackend::SetVolume(uint64_t voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = volume;
}

bool RecordingAudioBackend::IsPlaying(uint64_t voice) const {
    auto it = voices_.find(voice);
    // Voices that ended are gone from the map, so a found one counts as playing unless it was
    // paused by itself; allPaused_ is not looked at.
    return it != voices_.end() && !it->second.paused;
}

void RecordingAudioBackend::Update(double dt) {
    if (allPaused_ || dt <= 0) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.paused) v.left -= dt;
        if (v.left <= 1e-9) {
            // A long step can pass several loops: with length 2, left 0.5 and dt 3, left goes to
            // -2.5, then -0.5, then 1.5.
            if (v.loop && v.length > 0) {
                while (v.left <= 1e-9) v.left += v.length;
            } else {
                // erase returns the next voice, so the increment below must be skipped.
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

std::vector<std::string> RecordingAudioBackend::Summary() const {
    std::vector<std::string> out;
    for (auto& e : events_) {
        const char* k = e.kind == Kind::Play ? "play" : e.kind == Kind::OneShot ? "oneshot" : e.kind == Kind::Stop ? "stop"
                        : e.kind == Kind::Pause                                 ? "pause"
                                                                                : "resume";
        out.push_back(std::string(k) + ":" + e.clip);
    }
    return out;
}

}  // namespace engine
