/*
 * Builds a name-to-clip dictionary from the sound table on waking, then plays clips by name
 * through one audio source. Awake has to run before anything is played, since it sets both the
 * source and the dictionary. Playing asks the live player record for the switches each time, so a
 * new setting counts from the next call, while music already running goes on until StopMusic.
 */
#include "framework/resources/AudioMgr.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "framework/core/DictTool.h"
#include "framework/core/SaveGame.h"
#include "framework/core/PlayerModel.h"
#include "framework/resources/AudioInfo.h"

VT_REGISTER_COMPONENT(AudioMgr)

namespace {
// The record is made at start-up (InitModel); before that the switches read as on.
// The live record; its switches are read at each play.
std::shared_ptr<PlayerModel> Record() { return SaveGame::GetPlayerModel(); }
}  // namespace

int AudioMgr::SoundOpen() {
    std::shared_ptr<PlayerModel> m = Record();
    return m ? m->soundOpen : 0;
}

int AudioMgr::MusicOpen() {
    std::shared_ptr<PlayerModel> m = Record();
    return m ? m->musicOpen : 0;
}

void AudioMgr::OpenMusic(int value) {
    if (auto m = Record()) m->musicOpen = value;
    else engine::Debug::LogWarning("AudioMgr.OpenMusic: no player record yet; the switch is not stored");
}

void AudioMgr::OpenSound(int value) {
    if (auto m = Record()) m->soundOpen = value;
    else engine::Debug::LogWarning("AudioMgr.OpenSound: no player record yet; the switch is not stored");
}

void AudioMgr::Awake() {
    audioListener = GetComponent<engine::AudioListener>();
    audioSource = GetComponent<engine::AudioSource>();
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
    // The dictionary was emptied above, so a table that cannot be read leaves it empty rather than
    // holding old clips.
    if (!AudioInfoList::FromJson(text->text, list)) return;
    for (const AudioInfo& row : list.audioInfoList) {
        // Rows read before the repeat are kept: for names a, b, a, c the dictionary ends with a
        // and b, and c is missing.
        if (AudioPathDict.count(row.audioType)) {
            engine::Debug::LogError("AudioMgr: the sound table names \"" + row.audioType +
                                    "\" twice; the rest of the table is not read");
            return;
        }
        AudioPathDict[row.audioType] = engine::Resources::Load<engine::AudioClip>(row.path);
    }
}

void AudioMgr::PlayOneShot(std::string_view name) {
    if (SoundOpen() != 0) return;
    engine::AudioClip* clip = DictTool::GetValue(AudioPathDict, name);
    if (!clip) return;
    if (engine::AudioSource* s = audioSource.get()) s->PlayOneShot(clip);
}

void AudioMgr::StartMusic() {
    if (MusicOpen() != 0) return;
    if (engine::AudioSource* s = audioSource.get()) s->Play();
}

// Ignores the music switch, so music can still be stopped after it was turned off.
void AudioMgr::StopMusic() {
    if (engine::AudioSource* s = audioSource.get()) s->Stop();
}
