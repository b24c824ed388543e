/*
 * Checks how the sound manager loads its sound table, obeys the player's two switches and drives
 * the music source. The tests never listen to real audio: each play, one-shot and stop lands as a
 * text event in the recording backend, and the tests compare that list in order. The switches live
 * in the player record held by BattleModel, so a test changes them there or through the manager. A
 * second fixture points the assets path at a folder of its own to feed in faulty tables, and a
 * last test loads the start scene itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "battle/flow/BattleModel.h"
#include "framework/core/SaveGame.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "framework/core/PlayerModel.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/AudioType.h"
#include "framework/resources/EffectMgr.h"
#include "framework/resources/EffectType.h"
#include "framework/resources/ResourceMgr.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Events = std::vector<std::string>;

// The sound manager's object as the start scene has it: listener, source with the music, the
// manager; a player record with both switches on; the recording sound backend.
class AudioMgrTest : public vt_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        rec = AudioSystem::recording();
        ASSERT_NE(rec, nullptr) << "headless runs record their sounds";
        // The assignment yields the shared pointer, so SaveGame is handed the same record that
        // BattleModel holds.
        SaveGame::SetPlayerModel(BattleModel::Instance()->playerModel = std::make_shared<PlayerModel>());
        mgr = Make();
        // Cleared last, so events from building the manager don't show up in a test's expected
        // list.
        rec->ClearEvents();
    }
    void TearDown() override {
        // BattleModel is reached through Instance() and not owned by the fixture, so the record is
        // dropped here to keep switches from leaking into the next test.
        BattleModel::Instance()->playerModel.reset();
        FrameworkTest::TearDown();
    }
    AudioMgr* Make() {
        GameObject* go = GameObject::Create("AudioMgr");
        go->AddComponent<AudioListener>();
        auto* src = go->AddComponent<AudioSource>();
        src->clip = Resources::Load<AudioClip>("Audio/Music/bgm");
        src->loop = true;
        // The manager is added last, when the listener, the source and its clip are already on the
        // object; the tests expect it to hold both components.
        return go->AddComponent<AudioMgr>();
    }
    // Dereferences without a check, so it may be used only while the player record is set.
    PlayerModel& Record() { return *BattleModel::Instance()->playerModel; }
    AudioSource* Source() { return mgr->audioSource.get(); }

    RecordingAudioBackend* rec = nullptr;
    AudioMgr* mgr = nullptr;
};

TEST_F(AudioMgrTest, TheSoundTableHasEveryNameAndTheManagerItsParts) {
    EXPECT_EQ(AudioMgr::Instance(), mgr);
    EXPECT_TRUE(mgr->audioListener);
    ASSERT_TRUE(mgr->audioSource);
    ASSERT_NE(Source()->clip, nullptr) << "the music clip sits on the source";
    EXPECT_GT(Source()->clip->length(), 5.0f);
    EXPECT_EQ(mgr->AudioPathDict.size(), size_t(AudioType::COUNT));
    for (const char* name : AudioType::ALL) {
        AudioClip* clip = mgr->AudioPathDict[name];
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.02f) << name;
        EXPECT_LT(clip->length(), 2.0f) << name << " is a short sound";
    }
}

// A switch value of 0 means on. The row {1, 0} therefore mutes the one-shot but lets the music
// play, and {2, 7} shows that other non-zero values count as off too.
TEST_F(AudioMgrTest, SwitchesAreReadWhenSomethingPlays) {
    struct Row {
        int soundOpen, musicOpen;
        Events heard;
    } rows[] = {
        {0, 0, {"play:bgm", "oneshot:btnAudio"}},
        {1, 0, {"play:bgm"}},
        {0, 1, {"oneshot:btnAudio"}},
        {1, 1, {}},
        {2, 7, {}},  // anything but 0 is off
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "sound " << r.soundOpen << ", music " << r.musicOpen);
        // Written straight into the record, past OpenSound and OpenMusic, so the rows pass only if
        // the manager reads the record at the moment of playing.
        Record().soundOpen = r.soundOpen;
        Record().musicOpen = r.musicOpen;
        // Ends the music of the row before; the clear that follows removes its stop event from
        // this row's list.
        mgr->StopMusic();
        rec->ClearEvents();
        mgr->StartMusic();
        mgr->PlayOneShot(AudioType::btnAudio);
        EXPECT_EQ(rec->Summary(), r.heard);
        EXPECT_EQ(Source()->isPlaying(), r.musicOpen == 0);
    }
    // Before the player record is loaded both count as on.
    BattleModel::Instance()->playerModel.reset();
    mgr->StopMusic();
    rec->ClearEvents();
    mgr->StartMusic();
    mgr->PlayOneShot(AudioType::pickAudio);
    EXPECT_EQ(rec->Summary(), (Events{"play:bgm", "oneshot:pickAudio"}));
}

TEST_F(AudioMgrTest, ASwitchChangedWhileMusicPlaysTakesEffectNextTime) {
    mgr->StartMusic();
    ASSERT_TRUE(Source()->isPlaying());
    // 1 is off: the call stores the value in the record but leaves the running source alone.
    mgr->OpenMusic(1);
    mgr->OpenSound(1);
    EXPECT_EQ(Record().musicOpen, 1);
    EXPECT_EQ(Record().soundOpen, 1);
    App::StepFrames(30, 1.0 / 60.0);
    EXPECT_TRUE(Source()->isPlaying()) << "the music goes on until the next stop";
    mgr->PlayOneShot(AudioType::btnAudio);
    // The button sound is missing because its switch is read at each one-shot; the one event left
    // is the start from the top of the test.
    EXPECT_EQ(rec->Summary(), (Events{"play:bgm"}));
    mgr->StopMusic();
    mgr->StartMusic();
    // Only this restart reads the music switch, finds 1 and stays silent.
    EXPECT_FALSE(Source()->isPlaying());

    mgr->OpenMusic(0);
    mgr->OpenSound(0);
    rec->ClearEvents();
    mgr->StartMusic();
    EXPECT_EQ(rec->Summary(), (Events{"play:bgm"})) << "from its beginning";
}

TEST_F(AudioMgrTest, OneShotsPlayOverTheMusicAndStopWithIt) {
    mgr->StartMusic();
    mgr->PlayOneShot(AudioType::bossDeadAudio);
    mgr->PlayOneShot(AudioType::bossDeadAudio);
    EXPECT_TRUE(Source()->isPlaying());
    // Three voices are the music plus the same clip twice: a second one-shot doesn't replace the
    // first.
    EXPECT_EQ(rec->voicesPlaying(), 3u) << "one-shots overlap, over the music";
    // Stop first, then the one-shot: the one-shot is heard.
    mgr->StopMusic();
    mgr->PlayOneShot(AudioType::winAudio);
    // Stopping the music also ends the one-shots begun before it. A sound meant to outlast the
    // music, like winAudio here, has to be started after the stop, which leaves it as the single
    // voice.
    EXPECT_EQ(rec->Summary(), (Events{"play:bgm", "oneshot:bossDeadAudio", "oneshot:bossDeadAudio", "stop:bgm",
                                      "stop:bossDeadAudio", "stop:bossDeadAudio", "oneshot:winAudio"}));
    EXPECT_EQ(rec->voicesPlaying(), 1u);

    // A name the table lacks plays nothing and says nothing.
    rec->ClearEvents();
    vt_test::LogCapture log;
    mgr->PlayOneShot("noSuchAudio");
    EXPECT_TRUE(rec->Summary().empty());
    EXPECT_TRUE(log.lines.empty());
}

// Faulty tables, in an assets folder of their own.
class AudioTableTest : public AudioMgrTest {
protected:
    void SetUp() override {
        // Calls the grandparent's set-up and skips AudioMgrTest's, so no manager exists yet. Each
        // test writes its table first and then calls Make().
        vt_test::FrameworkTest::SetUp();
        saved = Application::assetsPath();
        root = dataDir.parent_path() / "assets";
        fs::create_directories(root / "Resources" / "Util");
        fs::create_directories(root / "Resources" / "Snd");
        // Three copies of one real sound under different names, taken from the saved path before
        // the assets path is switched.
        for (const char* n : {"a", "b", "c"})
            fs::copy_file(saved + "/Resources/Audio/btnAudio.wav", root / "Resources" / "Snd" / (std::string(n) + ".wav"));
        Application::set_assetsPath(root.string());
        // Anything cached from the real folder would otherwise be served for the same resource
        // path.
        Resources::ClearCache();
        rec = AudioSystem::recording();
        SaveGame::SetPlayerModel(BattleModel::Instance()->playerModel = std::make_shared<PlayerModel>());
    }
    void TearDown() override {
        // Path and cache are put back before the base tear-down, so later tests load from the real
        // assets again.
        Application::set_assetsPath(saved);
        Resources::ClearCache();
        AudioMgrTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the text is fully on disk before
    // a manager reads it. Each call replaces the earlier table.
    void Table(const std::string& text) { std::ofstream(root / "Resources" / "Util" / "AudioTypeJson.json") << text; }
    std::string saved;
    fs::path root;
};

TEST_F(AudioTableTest, RepeatedNameStopsLoadingAndAMissingClipPlaysNothing) {
    Table(R"({"audioInfoList": [{"audioType": "a", "path": "Snd/a"}, {"audioType": "gone", "path": "Snd/none"},
             {"audioType": "a", "path": "Snd/b"}, {"audioType": "c", "path": "Snd/c"}]})");
    vt_test::LogCapture log;
    mgr = Make();
    // Row by row: "a" is stored, "gone" is stored with a null clip, the second "a" ends the
    // loading, and "c" is never reached. That leaves two entries.
    EXPECT_EQ(mgr->AudioPathDict.size(), 2u) << "the rows before the repeat stay";
    EXPECT_TRUE(mgr->AudioPathDict.count("gone"));
    EXPECT_EQ(mgr->AudioPathDict["gone"], nullptr);
    EXPECT_FALSE(mgr->AudioPathDict.count("c"));
    EXPECT_TRUE(log.Contains("\"a\" twice"));
    rec->ClearEvents();
    // Two kinds of silence: "gone" has an entry without a clip, "c" has no entry at all.
    mgr->PlayOneShot("gone");
    mgr->PlayOneShot("c");
    mgr->PlayOneShot("a");
    EXPECT_EQ(rec->Summary(), (Events{"oneshot:a"}));
}

TEST_F(AudioTableTest, BrokenTableLoadsNoSounds) {
    // An empty text, a list where an object is expected, and a path that is a number. Each must
    // leave the dictionary empty and log the parse error.
    for (const char* t : {"", "[1, 2]", R"({"audioInfoList": [{"audioType": "a", "path": 5}]})"}) {
        Table(t);
        Resources::ClearCache();
        vt_test::LogCapture log;
        mgr = Make();
        EXPECT_TRUE(mgr->AudioPathDict.empty()) << t;
        EXPECT_TRUE(log.Contains("解析错误: ")) << t;
    }
}

// The start scene places the three managers itself, ready before anything runs.
class StartSceneManagersTest : public vt_test::FrameworkTest {};

TEST_F(StartSceneManagersTest, AreThereWithWhatTheyNeed) {
    vt_test::LogCapture log;
    // No frame is stepped after the load, so the managers must have filled their fields and tables
    // by the time LoadScene returns.
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    EXPECT_TRUE(ResourceMgr::_instance);
    AudioMgr* audio = AudioMgr::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->audioListener);
    ASSERT_TRUE(audio->audioSource);
    EXPECT_NE(audio->audioSource->clip, nullptr);
    EXPECT_TRUE(audio->audioSource->loop);
    EXPECT_FALSE(audio->audioSource->isPlaying()) << "music starts with a stage, not with the scene";
    EXPECT_EQ(audio->AudioPathDict.size(), size_t(AudioType::COUNT));
    EffectMgr* fx = EffectMgr::Instance();
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->parent);
    EXPECT_TRUE(fx->m_canvas);
    EXPECT_EQ(fx->effectPathDict.size(), size_t(EffectType::COUNT));
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace
