// Our codec against the reference formatter (C# programs run with mono): lists of every row
// type and a player record with every field set, in both directions, compared field by field.
#include <gtest/gtest.h>

#include <filesystem>

#include "NrbfTestSupport.h"
#include "battle/balls/BallLevelConfig.h"
#include "battle/flow/ChapterConfig.h"
#include "battle/flow/ChapterPhaseConfig.h"
#include "battle/flow/DropConfig.h"
#include "bosses/BeltwayBossSkillConfig.h"
#include "bosses/BossConfig.h"
#include "bosses/BossSkillConfig.h"
#include "bosses/DragonClawBossConfig.h"
#include "bosses/GiantStoneBossConfig.h"
#include "bosses/JackBossConfig.h"
#include "engine/core/Resources.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/SaveGame.h"
#include "framework/core/SerializeMgr.h"
#include "merge/QualityConfig.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

using AllRows = boost::mp11::mp_list<BallLevelConfig, ChapterConfig, BossConfig, DropConfig, QualityConfig,
                                     BossSkillConfig, ChapterPhaseConfig, BeltwayBossSkillConfig,
                                     DragonClawBossConfig, JackBossConfig, GiantStoneBossConfig>;
using RowTags = boost::mp11::mp_transform<boost::mp11::mp_identity, AllRows>;

class NrbfPeer : public vt_test::WorldTest {
protected:
    void SetUp() override {
        vt_test::WorldTest::SetUp();
        ASSERT_TRUE(fs::exists(vt_test::PeerExe())) << "the C# peer was not built: " << vt_test::PeerExe();
        savedNet = SaveGame::netTime;
        ASSERT_TRUE(vt_test::RunPeer("write '" + dir + "'"));
    }
    // Has the formatter read `bytes` and returns its dump of them.
    std::string FormatterDump(const std::vector<uint8_t>& bytes, const std::string& name) {
        std::string file = dir + "/ours-" + name + ".bytes", dump = dir + "/ours-" + name + ".dump";
        vt_test::WriteBytes(file, bytes);
        EXPECT_TRUE(vt_test::RunPeer("read '" + file + "' '" + dump + "'")) << name;
        return vt_test::ReadText(dump);
    }
    void TearDown() override {
        SaveGame::netTime = savedNet;
        vt_test::WorldTest::TearDown();
    }
    vt_test::TempDir temp{"peer"};
    const std::string& dir = temp.path;
    std::function<std::string()> savedNet;
};

}  // namespace

TEST_F(NrbfPeer, ListsOfEveryRowTypeAgreeBothWays) {
    boost::mp11::mp_for_each<RowTags>([&](auto tag) {
        using Row = typename decltype(tag)::type;
        std::string name(nrbf::ClassNameOf<Row>());
        std::string theirs = vt_test::ReadText(dir + "/" + name + ".dump");
        ASSERT_FALSE(theirs.empty()) << name;
        // Their stream, our reader: three rows out of an items array of eight.
        auto rows = SerializeMgr::Deserialize<List<Row>>(vt_test::ReadBytes(dir + "/" + name + ".bytes"));
        ASSERT_TRUE(rows) << name;
        EXPECT_EQ(rows->size(), 3u) << name;
        EXPECT_EQ(vt_test::Dump(*rows), theirs) << name;
        // Our stream, their reader.
        EXPECT_EQ(FormatterDump(SerializeMgr::Serialize(*rows), name), theirs) << name;
    });
}

TEST_F(NrbfPeer, PlayerModelWithEveryFieldAgreesBothWays) {
    std::string theirs = vt_test::ReadText(dir + "/player.dump");
    auto p = SerializeMgr::Deserialize<PlayerModel>(vt_test::ReadBytes(dir + "/player.bytes"));
    ASSERT_TRUE(p);
    EXPECT_EQ(vt_test::Dump(*p), theirs);
    EXPECT_EQ(p->carLevelCount.size(), 5u);  // the list's size, not its capacity of 16
    EXPECT_EQ(FormatterDump(SerializeMgr::Serialize(*p), "player"), theirs);
}

TEST_F(NrbfPeer, FormatterReadsTheShippedLists) {
    boost::mp11::mp_for_each<RowTags>([&](auto tag) {
        using Row = typename decltype(tag)::type;
        std::string name(nrbf::ClassNameOf<Row>());
        std::vector<uint8_t> bytes =
            vt_test::ReadBytes(engine::Resources::Root() + "/config/" + name + ".bytes");
        auto rows = SerializeMgr::Deserialize<List<Row>>(bytes);
        ASSERT_TRUE(rows && !rows->empty()) << name;
        EXPECT_EQ(FormatterDump(bytes, "shipped-" + name), vt_test::Dump(*rows)) << name;
    });
}

// A save written by the formatter is loaded by the game and written back at quit; the
// formatter then reads the same values, with the new offline stamp.
TEST_F(NrbfPeer, FormatterSaveSurvivesLoadAndQuitSave) {
    vt_test::TempDir dataDir("peer-data");
    const std::string& data = dataDir.path;
    GlobalConfig::FilePath = data;
    fs::copy_file(dir + "/player.bytes", data + "/player");
    setenv("TZ", "UTC", 1);
    tzset();
    SaveGame::netTime = [] { return std::string("Thu, 17 Dec 2026 19:10:00 GMT"); };

    std::shared_ptr<PlayerModel> p = SaveGame::LoadPlayerModel();
    ASSERT_EQ(p->gold, 123456);
    engine::GameObject* go = engine::GameObject::Create("GameControl");
    go->AddComponent<SaveGame>();
    Step();
    engine::App::Quit();

    std::string after = FormatterDump(vt_test::ReadBytes(data + "/player"), "after-quit");
    std::string before = vt_test::ReadText(dir + "/player.dump");
    const std::string oldStamp = "offlineTime=s:2026-351-1120\n", newStamp = "offlineTime=s:2026-351-1150\n";
    ASSERT_NE(before.find(oldStamp), std::string::npos);
    before.replace(before.find(oldStamp), oldStamp.size(), newStamp);
    EXPECT_EQ(after, before);
}

// The same through the game itself: the runner starts on a formatter's save, plays a second
// and quits; the file it leaves holds the same values for the formatter.
TEST_F(NrbfPeer, TheGameLoadsAFormatterSaveAndWritesItBackOnQuit) {
    std::string runner = std::string(VT_BINARY_DIR) + "/volleytank";
    ASSERT_TRUE(fs::exists(runner)) << runner;
    vt_test::TempDir dataDir("peer-game");
    const std::string& data = dataDir.path;
    fs::copy_file(dir + "/player.bytes", data + "/player");
    std::string cmd =
        "'" + runner + "' --headless --seconds 1 --platform 13 --data-dir '" + data + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    std::vector<std::string> after, before;
    auto lines = [](const std::string& text, std::vector<std::string>& out, std::string& stamp) {
        size_t i = 0;
        while (i < text.size()) {
            size_t j = text.find('\n', i);
            std::string l = text.substr(i, j - i);
            // The login step works out anew whether today is the first day the game ran.
            // So do the daily quotas: a stored day that is not today is refilled at start-up.
            static const char* const kDaily[] = {"shopADSTime=", "shopADSNumber=", "onlineGoldTime=",
                                                 "onlineGoldNumber=", "upADSTime=", "upADSNumber=",
                                                 "reviveADSTime=", "reviveADSNumber=", "adsJumpTime=",
                                                 "adsJumpNumber="};
            // The stage map makes the task slot and map positions the save lacks: checked below.
            static const char* const kMade[] = {"tankDatas[1]", "mapPassStates[1]", "mapPassStates[2]",
                                                "mapPassStates[4]"};
            bool daily = false;
            for (const char* k : kDaily) daily = daily || l.rfind(k, 0) == 0;
            for (const char* k : kMade) daily = daily || l.rfind(k, 0) == 0;
            if (l.rfind("offlineTime=", 0) == 0)
                stamp = l;
            else if (l.rfind("isLoginToday=", 0) != 0 && !daily)
                out.push_back(l);
            i = j == std::string::npos ? text.size() : j + 1;
        }
    };
    std::string newStamp, oldStamp;
    const std::string afterText = FormatterDump(vt_test::ReadBytes(data + "/player"), "after-game");
    lines(afterText, after, newStamp);
    for (const char* made : {"tankDatas[1].id=i:3001\n", "mapPassStates[2].passState[0]=i:0\n"})
        EXPECT_NE(afterText.find(made), std::string::npos) << made;
    lines(vt_test::ReadText(dir + "/player.dump"), before, oldStamp);
    EXPECT_EQ(after, before);
    // The quit save stamped the record anew: "year-day-minute".
    int y = 0, d = 0, m = 0;
    EXPECT_EQ(std::sscanf(newStamp.c_str(), "offlineTime=s:%d-%d-%d", &y, &d, &m), 3) << newStamp;
    EXPECT_GE(y, 2024);
    EXPECT_TRUE(d >= 1 && d <= 366 && m >= 0 && m < 1440) << newStamp;
}
