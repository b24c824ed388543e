// Sound sources on the recording backend, and clips read from WAV and OGG headers.
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Low byte first, as both WAV and Ogg store numbers: 0x12345678 becomes 78 56 34 12. The shifts
// make this independent of the machine's own byte order.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}
// A PCM WAV of `seconds` of silence, 16-bit, at the given rate and channels.
std::string Wav(double seconds, uint32_t rate = 22050, uint16_t channels = 1) {
    // A frame is one 16-bit sample for each channel. Part frames are cut off: 0.25 s at 22050 is
    // 5512 frames, or 11024 bytes in mono.
    uint32_t frames = uint32_t(seconds * rate), block = 2u * channels, data = frames * block;
    std::string s = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: the 44 bytes of header less 8, plus the
    // samples.
    Put32(s, 36 + data);
    s += "WAVEfmt ";
    // The format chunk has 16 bytes: type 1 for PCM, channels, rate, bytes per second, bytes per
    // frame, bits per sample.
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, channels);
    Put32(s, rate);
    Put32(s, rate * block);
    Put16(s, uint16_t(block));
    Put16(s, 16);
    s += "data";
    Put32(s, data);
    s.append(data, '\0');
    return s;
}
// The first and last pages of an Ogg Vorbis stream: enough for the header reader.
std::string Ogg(uint64_t samples, uint32_t rate) {
    auto page = [](uint64_t granule, const std::string& packet) {
        std::string p = "OggS";
        p.push_back(0);
        p.push_back(0);
        // The granule position, 64 bits with the low byte first. On the last page it is the sample
        // count of the whole stream.
        for (int i = 0; i < 8; ++i) p.push_back(char((granule >> (8 * i)) & 0xFF));
        p.append(12, '\0');  // serial, sequence, checksum
        // One segment, whose length is a single byte, so a packet must stay below 255 bytes; 255
        // would mean that it goes on in another segment.
        p.push_back(1);
        p.push_back(char(packet.size()));
        return p + packet;
    };
    // The length of 7 covers the packet type byte and the six letters of "vorbis".
    std::string ident("\x01vorbis", 7);
    Put32(ident, 0);
    ident.push_back(2);
    Put32(ident, rate);
    ident.append(13, '\0');
    // Samples over rate give the length: 144000 at 48000 is 3 s. The content of the second packet
    // is filler.
    return page(0, ident) + page(samples, std::string(8, 'x'));
}

class EngineAudio : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystem::SetBackend(std::make_unique<RecordingAudioBackend>());
        // Points into the backend that AudioSystem owns, so it is good only until TearDown
        // replaces that backend.
        rec = AudioSystem::recording();
        std::string err;
        ASSERT_TRUE(AudioClip::Parse("music", Wav(2.0), music, err)) << err;
        ASSERT_TRUE(AudioClip::Parse("btnAudio", Wav(0.25), button, err)) << err;
    }
    void TearDown() override {
        // The world goes first, while the backend its sources play through is still in place and
        // the clips they point to still exist.
        App::ResetWorld();
        AudioSystem::SetBackend(nullptr);
    }
    // The clip is assigned after the component has been added, so creating a source makes no
    // sound. It loops, so the music does not run out by itself.
    AudioSource* MakeSource(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = &music;
        s->loop = true;
        return s;
    }
    RecordingAudioBackend* rec = nullptr;
    AudioClip music, button;
};

TEST_F(EngineAudio, StopBeforeAOneShotKeepsTheOneShotStopAfterItSilencesIt) {
    AudioSource* src = MakeSource("AudioMgr");
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    src->PlayOneShot(&button);
    EXPECT_EQ(rec->Summary(), (std::vector<std::string>{"play:music", "stop:music", "oneshot:btnAudio"}));
    EXPECT_EQ(rec->voicesPlaying(), 1u);  // the one-shot sounds on
    // isPlaying speaks of the source's own clip; a one-shot that still sounds does not count.
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(rec->events().back().owner, "AudioMgr");

    // The other way round the stop takes the one-shot with it.
    rec->ClearEvents();
    // ClearEvents empties the record but silences nothing, so the one-shot from the first half is
    // still sounding here.
    src->Play();
    src->PlayOneShot(&button);
    src->PlayOneShot(&button);
    src->Stop();
    EXPECT_EQ(rec->voicesPlaying(), 0u);
    auto s = rec->Summary();
    ASSERT_EQ(s.size(), 7u);  // play, two one-shots, stop of the earlier one-shot, the music and both new ones
    EXPECT_EQ(s[0], "play:music");
    EXPECT_EQ(s[1], "oneshot:btnAudio");
    // The earlier one-shot and the two new ones.
    EXPECT_EQ(std::count(s.begin(), s.end(), "stop:btnAudio"), 3);
}

TEST_F(EngineAudio, OneShotsOverlapAndEndByTheClipLengthLoopsGoOn) {
    AudioSource* src = MakeSource("AudioMgr");
    src->Play();
    for (int i = 0; i < 5; ++i) src->PlayOneShot(&button, 0.5f);
    // Five one-shots over the music: none replaces another.
    EXPECT_EQ(rec->voicesPlaying(), 6u);
    EXPECT_FLOAT_EQ(rec->events().back().volume, 0.5f);
    AppOptions o;
    o.headless = true;
    App::Boot(o);
    // Twice the 0.25 s of the button clip, so all five have run out.
    App::StepSeconds(0.5, 1.0 / 60.0);
    EXPECT_EQ(rec->voicesPlaying(), 1u);  // the quarter-second shots are over
    // Past the 2 s of the music, which would have ended if it did not loop.
    App::StepSeconds(3.0, 1.0 / 60.0);
    EXPECT_TRUE(src->isPlaying());  // a looping clip does not end
    src->loop = false;
    // Play starts the music again with loop off, and 2.1 s then outlasts its 2 s.
    src->Play();
    App::StepSeconds(2.1, 1.0 / 60.0);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(EngineAudio, PauseVolumeAndDisablingTheSource) {
    AudioSource* src = MakeSource("speaker");
    src->set_volume(0.3f);
    src->Play();
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(rec->events().front().volume, 0.3f);
    src->set_volume(7.0f);
    // Volumes above 1 are cut to 1.
    EXPECT_FLOAT_EQ(src->volume(), 1.0f);
    // A disabled or deactivated source falls silent.
    src->set_enabled(false);
    EXPECT_EQ(rec->voicesPlaying(), 0u);
    // Play on awake when the object comes back with a clip.
    src->playOnAwake = true;
    src->set_enabled(true);
    EXPECT_TRUE(src->isPlaying());
    src->gameObject()->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    // Changes of volume leave no entry. The second play comes from enabling the source with
    // playOnAwake set, not from a call to Play.
    EXPECT_EQ(rec->Summary(), (std::vector<std::string>{"play:music", "pause:music", "resume:music", "stop:music",
                                                        "play:music", "stop:music"}));
    AudioListener::set_volume(0.5f);
    EXPECT_FLOAT_EQ(rec->masterVolume(), 0.5f);
    // The listener volume is static, so it is put back for the tests that follow.
    AudioListener::set_volume(1.0f);
    src->clip = nullptr;
    // playOnAwake is still set, so this and the explicit Play both cover a source without a clip:
    // it stays silent.
    src->gameObject()->SetActive(true);
    src->Play();
    EXPECT_FALSE(src->isPlaying());
}

TEST(EngineAudioClip, HeadersGiveLengthAndFormatBrokenFilesAreRefused) {
    AudioClip wav, ogg, bad;
    std::string err;
    ASSERT_TRUE(AudioClip::Parse("w", Wav(1.5, 44100, 2), wav, err)) << err;
    EXPECT_EQ(wav.format, AudioClip::Format::Wav);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.frequency, 44100);
    EXPECT_NEAR(wav.length(), 1.5f, 1e-4f);
    ASSERT_TRUE(AudioClip::Parse("o", Ogg(48000 * 3, 48000), ogg, err)) << err;
    EXPECT_EQ(ogg.format, AudioClip::Format::Ogg);
    EXPECT_NEAR(ogg.length(), 3.0f, 1e-4f);

    std::string cut = Wav(1.0).substr(0, 30);  // inside the format chunk
    // Keeps the first 36 bytes, the RIFF header and the format chunk, and drops the 8-byte head of
    // the data chunk.
    std::string noData = Wav(1.0).substr(0, 44 - 8);
    std::string badRate = Wav(1.0);
    // Bytes 24 to 27 hold the sample rate; at 0 no length could be worked out.
    badRate[24] = badRate[25] = badRate[26] = badRate[27] = 0;
    const std::string cases[] = {"", "RIFF", cut, noData, badRate, "OggS" + std::string(40, '\0'), "ID3 mp3 data"};
    for (auto& c : cases) {
        // Cleared each round, so that every refusal has to give its own message.
        err.clear();
        EXPECT_FALSE(AudioClip::Parse("bad", c, bad, err)) << c.size();
        EXPECT_FALSE(err.empty());
    }
}

TEST(EngineAudioClip, ClipsLoadThroughResourcesAndBrokenOnesAreLogged) {
    // The process id keeps test programs that run at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("vt_audio_" + std::to_string(::getpid()));
    fs::create_directories(root / "Resources" / "Sound");
    std::ofstream(root / "Resources" / "Sound" / "pick.wav", std::ios::binary) << Wav(0.1);
    std::ofstream(root / "Resources" / "Sound" / "theme.ogg", std::ios::binary) << Ogg(44100, 44100);
    std::ofstream(root / "Resources" / "Sound" / "broken.wav", std::ios::binary) << "RIFF....WAVEjunk";
    std::string old = Application::assetsPath();
    Application::set_assetsPath(root.string());
    // Drops what was loaded under the old path, so that the three names are read from the scratch
    // folder.
    Resources::ClearCache();
    std::vector<std::string> errors;
    int id = Application::AddLogListener([&](const std::string& t, const std::string&, LogType type) {
        if (type == LogType::Error) errors.push_back(t);
    });
    auto* pick = Resources::Load<AudioClip>("Sound/pick");
    auto* theme = Resources::Load<AudioClip>("Sound/theme");
    auto* broken = Resources::Load<AudioClip>("Sound/broken");
    // Removed before the checks, because the listener writes to a local vector and a failed ASSERT
    // leaves the function.
    Application::RemoveLogListener(id);
    ASSERT_NE(pick, nullptr);
    // The clip's name has neither folder nor extension.
    EXPECT_EQ(pick->name, "pick");
    ASSERT_NE(theme, nullptr);
    EXPECT_NEAR(theme->length(), 1.0f, 1e-4f);
    EXPECT_EQ(broken, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken.wav"), std::string::npos);
    Resources::ClearCache();
    Application::set_assetsPath(old);
    fs::remove_all(root);
}

}  // namespace
