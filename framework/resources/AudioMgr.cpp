#include "framework/resources/AudioMgr.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "framework/resources/AudioInfo.h"

#if __has_include("engine/audio/AudioSource.h")
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#define VT_HAS_AUDIO 1
#else
#define VT_HAS_AUDIO 0
#endif

#if __has_include("framework/core/PlayerModel.h")
#include "battle/flow/BattleModel.h"
#include "framework/core/PlayerModel.h"
#define VT_HAS_PLAYER_RECORD 1
#else
#define VT_HAS_PLAYER_RECORD 0
#endif

VT_REGISTER_COMPONENT(AudioMgr)

namespace {
#if VT_HAS_PLAYER_RECORD
PlayerModel* Record() { return BattleModel::Instance()->playerModel.get(); }
#endif
}  // namespace

int AudioMgr::SoundOpen() {
#if VT_HAS_PLAYER_RECORD
    if (PlayerModel* m = Record()) return m->soundOpen;
#endif
    return 0;
}

int AudioMgr::MusicOpen() {
#if VT_HAS_PLAYER_RECORD
    if (PlayerModel* m = Record()) return m->musicOpen;
#endif
    return 0;
}

void AudioMgr::OpenMusic(int value) {
#if VT_HAS_PLAYER_RECORD
    if (PlayerModel* m = Record()) {
        m->musicOpen = value;
        return;
    }
#endif
    engine::Debug::LogWarning("AudioMgr.OpenMusic: no player record yet; the switch is not stored");
}

void AudioMgr::OpenSound(int value) {
#if VT_HAS_PLAYER_RECORD
    if (PlayerModel* m = Record()) {
        m->soundOpen = value;
        return;
    }
#endif
    engine::Debug::LogWarning("AudioMgr.OpenSound: no player record yet; the switch is not stored");
}

void AudioMgr::Awake() {
#if VT_HAS_AUDIO
    audioListener = GetComponent<engine::AudioListener>();
    audioSource = GetComponent<engine::AudioSource>();
#endif
    instance = this;
    ParseAudioTypeJson();
}

void AudioMgr::ParseAudioTypeJson() {
    AudioPathDict.clear();
    auto* text = engine::Resources::Load<engine::TextAsset>("Util/AudioTypeJson");
    if (!text) {
        engine::Debug::LogError("发生错误: the sound table \"Util/AudioTypeJson\" is missing");
        return;
    }
    AudioInfoList list;
    if (!AudioInfoList::FromJson(text->text, list)) return;
    for (const AudioInfo& row : list.audioInfoList) {
        if (AudioPathDict.count(row.audioType)) {
            engine::Debug::LogError("AudioMgr: the sound table names \"" + row.audioType +
                                    "\" twice; the rest of the table is not read");
            return;
        }
        engine::AudioClip* clip = nullptr;
#if VT_HAS_AUDIO
        clip = engine::Resources::Load<engine::AudioClip>(row.path);
#endif
        AudioPathDict[row.audioType] = clip;
    }
}

void AudioMgr::PlayOneShot(std::string_view name) {
    if (SoundOpen() != 0) return;
    auto it = AudioPathDict.find(name);
    if (it == AudioPathDict.end() || !it->second) return;
#if VT_HAS_AUDIO
    if (engine::AudioSource* s = audioSource.get()) s->PlayOneShot(it->second);
#endif
}

void AudioMgr::StartMusic() {
    if (MusicOpen() != 0) return;
#if VT_HAS_AUDIO
    if (engine::AudioSource* s = audioSource.get()) s->Play();
#endif
}

void AudioMgr::StopMusic() {
#if VT_HAS_AUDIO
    if (engine::AudioSource* s = audioSource.get()) s->Stop();
#endif
}
