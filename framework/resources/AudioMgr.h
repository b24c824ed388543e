#pragma once
// The game's one sound source: named one-shot sounds over the background music, honouring
// the player's sound and music switches (PlayerModel.soundOpen / musicOpen, 0 = on), which
// are read each time something is played. Its object also carries the audio listener and the
// audio source with the music clip.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioListener;
class AudioSource;
}  // namespace engine

class AudioMgr : public engine::MonoBehaviour {
    VT_COMPONENT(AudioMgr)
public:
    static AudioMgr* Instance() { return instance.get(); }
    static void set_Instance(AudioMgr* m) { instance = m; }

    engine::Ref<engine::AudioListener> audioListener;
    engine::Ref<engine::AudioSource> audioSource;
    // Sound name to clip; a name whose clip was not found maps to null and plays nothing.
    std::map<std::string, engine::AudioClip*, std::less<>> AudioPathDict;

    void Awake() override;

    void PlayOneShot(std::string_view AudioType);
    void StartMusic();
    void StopMusic();
    // Store the switch (0 on, anything else off); nothing starts or stops.
    void OpenMusic(int value);
    void OpenSound(int value);
    void ParseAudioTypeJson();

    // The switches as the player record holds them; a record not loaded yet reads as on.
    static int SoundOpen();
    static int MusicOpen();

private:
    static inline engine::Ref<AudioMgr> instance;
};
