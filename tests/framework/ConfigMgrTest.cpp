// The configuration lists as the game loads them, the derived bounce speed, lists that cannot
// be read, the data folder's files and the map lookup helper.
#include <gtest/gtest.h>
#include <sys/stat.h>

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
#include "merge/QualityConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "framework/core/ConfigMgr.h"
#include "framework/core/DictTool.h"
#include "framework/core/FileMgr.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/SerializeMgr.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Restores the shared asset root after tests that send the loader to a folder of their own. The
// path and the resource cache are process-wide, so they have to be put back for whatever test runs
// next.
class ConfigMgrTest : public vt_test::WorldTest {
protected:
    // Cleanup sits here, not at the end of the tests, because it also runs after a failed ASSERT
    // has left the test body early. The path changes before the cache is dropped, so anything
    // loaded afterwards comes from the project's own assets.
    void TearDown() override {
        engine::Application::set_assetsPath(std::string(VT_SOURCE_DIR) + "/assets");
        engine::Resources::ClearCache();
        vt_test::WorldTest::TearDown();
    }
};

}  // namespace

TEST_F(ConfigMgrTest, TheShippedListsLoadInFull) {
    // Capturing has to begin before InitConfig, since a list that fails to load gives an empty
    // vector and an error line, not an exception.
    vt_test::LogCapture log;
    ConfigMgr& c = *ConfigMgr::Instance();
    c.InitConfig();
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(c.Get<BallLevelConfig>().size(), 4u);
    EXPECT_EQ(c.Get<ChapterConfig>().size(), 45u);
    EXPECT_EQ(c.Get<BossConfig>().size(), 5u);
    EXPECT_EQ(c.Get<DropConfig>().size(), 4u);
    EXPECT_EQ(c.Get<QualityConfig>().size(), 25u);
    EXPECT_EQ(c.Get<BossSkillConfig>().size(), 5u);
    EXPECT_EQ(c.Get<ChapterPhaseConfig>().size(), 45u);
    EXPECT_EQ(c.Get<BeltwayBossSkillConfig>().size(), 5u);
    EXPECT_EQ(c.Get<DragonClawBossConfig>().size(), 5u);
    EXPECT_EQ(c.Get<JackBossConfig>().size(), 5u);
    EXPECT_EQ(c.Get<GiantStoneBossConfig>().size(), 5u);

    // What the rest of the game relies on in the default data.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.Get<BallLevelConfig>()[size_t(i)].level, i + 1);
    // Drop ids run from 100 to 103 in row order.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.Get<DropConfig>()[size_t(i)].id, 100 + i);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(c.Get<QualityConfig>()[size_t(i)].level, i + 1);
    for (size_t i = 0; i < c.Get<ChapterConfig>().size(); ++i) {
        const ChapterConfig& row = c.Get<ChapterConfig>()[i];
        // Both lists are walked with one index, so a row inserted in one of them alone shifts the
        // levels and fails here.
        EXPECT_EQ(c.Get<ChapterPhaseConfig>()[i].level, row.level);  // same rows, same order
        EXPECT_NE(row.level % 100, 10) << "stage " << row.level << " is a boss stage";
        EXPECT_LE(row.ballLevelMin, row.ballLevelMax);
        EXPECT_TRUE(row.createBallMode == "下落" || row.createBallMode == "侧落");
    }
    // Boss levels end in 10 within their hundred: m = 3 checks row 2 for level 310. The loop above
    // makes sure that no ordinary stage has such a number.
    for (int m = 1; m <= 5; ++m) EXPECT_EQ(c.Get<BossConfig>()[size_t(m - 1)].level, m * 100 + 10);

    // The first row bounces to 7: sqrt(2 x 0.0035 x 7) = sqrt(0.049).
    EXPECT_EQ(c.Get<BallLevelConfig>()[0].oppositeHigh, 7.0f);
    // The height is compared exactly because 7 is stored in the file and fits a float without
    // rounding. The speed is computed, hence the tolerance.
    EXPECT_NEAR(c.Get<BallLevelConfig>()[0].opposite, 0.2214, 1e-4);
}

TEST_F(ConfigMgrTest, AListThatCannotBeReadIsEmptyAndLoggedTheOthersLoad) {
    // A copy of the assets where one list is corrupt, one is missing, and the ball levels
    // carry a bounce speed that the loader must replace.
    vt_test::TempDir copy("assets");
    const std::string& assets = copy.path;
    fs::create_directories(assets + "/Resources/config");
    // Files are copied one by one so that the damage done below stays in the temporary folder.
    for (auto& e : fs::directory_iterator(std::string(VT_SOURCE_DIR) + "/assets/Resources/config"))
        fs::copy_file(e.path(), assets + "/Resources/config/" + e.path().filename().string());
    vt_test::WriteBytes(assets + "/Resources/config/BossConfig.bytes", {0, 1, 2});
    fs::remove(assets + "/Resources/config/JackBossConfig.bytes");
    // 123 stands in the speed's place and 8 is the height. The expected speed is sqrt(2 x 0.0035 x
    // 8) = sqrt(0.056), about 0.2366, so a loader that kept the stored value would be far off.
    List<BallLevelConfig> balls = {BallLevelConfig{1, 1, 2, 123.0f, 1, 2, 10, 8.0f}};
    vt_test::WriteBytes(assets + "/Resources/config/BallLevelConfig.bytes", SerializeMgr::Serialize(balls));
    engine::Application::set_assetsPath(assets);
    // Without this, lists cached from the former asset root could be served in place of the
    // damaged copies.
    engine::Resources::ClearCache();

    vt_test::LogCapture log;
    ConfigMgr& c = *ConfigMgr::Instance();
    c.InitConfig();
    EXPECT_TRUE(c.Get<BossConfig>().empty());
    EXPECT_TRUE(c.Get<JackBossConfig>().empty());
    EXPECT_EQ(c.Get<ChapterConfig>().size(), 45u);
    EXPECT_EQ(c.Get<GiantStoneBossConfig>().size(), 5u);
    // ASSERT, because indexing row 0 of an empty list below would be undefined behaviour.
    ASSERT_EQ(c.Get<BallLevelConfig>().size(), 1u);
    EXPECT_FLOAT_EQ(c.Get<BallLevelConfig>()[0].opposite, std::sqrt(2.0f * 0.0035f * 8.0f));
    // One error for the corrupt list and one for the missing one. The exact count also shows that
    // replacing the stored speed is not reported as an error.
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
    EXPECT_TRUE(log.Contains("解析错误: "));
    EXPECT_TRUE(log.Contains("config/JackBossConfig"));
}

// Lists and tables are read only as regular files of at most 1 MiB, opened without
// blocking: a FIFO, a link to /dev/zero or a huge file is refused and logged, never waited on
// or read without end.
TEST_F(ConfigMgrTest, ListsAndTablesThatAreNoBoundedRegularFileAreRefused) {
    vt_test::TempDir copy("assets-odd");
    const std::string& assets = copy.path;
    const std::string config = assets + "/Resources/config/", util = assets + "/Resources/Util/";
    fs::create_directories(config);
    fs::create_directories(util);
    for (auto& e : fs::directory_iterator(std::string(VT_SOURCE_DIR) + "/assets/Resources/config"))
        fs::copy_file(e.path(), config + e.path().filename().string());
    fs::remove(config + "BossConfig.bytes");
    // The old file must go first, as mkfifo fails on an existing path. Opening a FIFO for reading
    // normally blocks until a writer comes, so a loader that lost its non-blocking open would hang
    // here instead of failing.
    ASSERT_EQ(::mkfifo((config + "BossConfig.bytes").c_str(), 0644), 0);
    fs::remove(config + "DropConfig.bytes");
    // /dev/zero never reports an end of file, so reading until the end would not finish.
    fs::create_symlink("/dev/zero", config + "DropConfig.bytes");
    // 1,048,577 bytes, the smallest size over the limit. The valid list still stands at the front,
    // so the size is what must get it refused.
    fs::resize_file(config + "QualityConfig.bytes", (size_t(1) << 20) + 1);
    ASSERT_EQ(::mkfifo((util + "NormalStage.json").c_str(), 0644), 0);
    engine::Application::set_assetsPath(assets);
    engine::Resources::ClearCache();

    vt_test::LogCapture log;
    ConfigMgr& c = *ConfigMgr::Instance();
    c.InitConfig();
    EXPECT_TRUE(c.Get<BossConfig>().empty());
    EXPECT_TRUE(c.Get<DropConfig>().empty());
    EXPECT_TRUE(c.Get<QualityConfig>().empty());
    EXPECT_EQ(c.Get<ChapterConfig>().size(), 45u) << "the others load";
    // Not even found as an asset, or refused when read: either way logged.
    EXPECT_TRUE(log.Contains("config/BossConfig"));
    EXPECT_TRUE(log.Contains("config/DropConfig"));
    EXPECT_TRUE(log.Contains("QualityConfig.bytes: too large"));
    // Asked of Resources directly: the refusal also covers JSON tables outside the config folder,
    // which InitConfig's result would not show.
    EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Util/NormalStage"), nullptr);
}

// ----- files of the data folder -------------------------------------------------------------

class FileMgrTest : public vt_test::WorldTest {
protected:
    // FileMgr resolves bare names against GlobalConfig::FilePath, so "player" becomes a file in
    // this test's temporary folder.
    void SetUp() override {
        vt_test::WorldTest::SetUp();
        GlobalConfig::FilePath = data;
    }
    // Must be declared before the reference below, which binds to its path; members are
    // initialised in declaration order.
    vt_test::TempDir dir{"files"};
    const std::string& data = dir.path;
};

TEST_F(FileMgrTest, ReadsWhatItWroteAndLogsThePath) {
    // Zeros at the start and the end and a value above 127 would expose text handling that stops
    // at a null byte or mangles high bytes.
    std::vector<uint8_t> bytes = {0, 1, 2, 250, 0};
    ASSERT_TRUE(FileMgr::WriteFile("player", bytes));
    vt_test::LogCapture log;
    auto back = FileMgr::ReadFile("player");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, bytes);
    EXPECT_TRUE(log.Contains(data + "/player"));
    // Writing goes through a .tmp file beside the target, which must be gone once the write has
    // succeeded.
    EXPECT_FALSE(fs::exists(data + "/player.tmp"));
}

TEST_F(FileMgrTest, AMissingFileIsNullWithoutAnErrorLine) {
    vt_test::LogCapture log;
    // A missing file and an unreadable one both give an empty result. The log line is what tells
    // them apart, as the next test shows.
    EXPECT_FALSE(FileMgr::ReadFile("player"));
    EXPECT_FALSE(log.Contains("发生错误: "));
}

TEST_F(FileMgrTest, AFileThatCannotBeReadIsNullWithAnErrorLine) {
    // A directory under the file's name exists but cannot be read as a file. Unlike removed
    // permissions, this also fails for a privileged user.
    fs::create_directory(data + "/player");
    vt_test::LogCapture log;
    EXPECT_FALSE(FileMgr::ReadFile("player"));
    EXPECT_TRUE(log.Contains("发生错误: "));
}

TEST_F(FileMgrTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    ASSERT_TRUE(FileMgr::WriteFile("player", std::vector<uint8_t>{1, 2, 3}));
    // A directory on the temporary name makes the write fail before the real file is touched.
    fs::create_directory(data + "/player.tmp");
    std::string why;
    EXPECT_FALSE(FileMgr::WriteFile("player", std::vector<uint8_t>{4, 5}, &why));
    EXPECT_NE(why.find("player.tmp"), std::string::npos) << why;
    // Read with the test helper, so the check on the old content does not depend on FileMgr
    // itself.
    EXPECT_EQ(vt_test::ReadBytes(data + "/player"), (std::vector<uint8_t>{1, 2, 3}));
}

// Covers an ordered and an unordered map. The default is 0 for numbers and null for pointers, so a
// caller cannot tell a stored 0 from a missing key.
TEST(DictTool, MissingKeysGiveTheValueTypesDefault) {
    std::map<std::string, int> counts = {{"a", 3}};
    EXPECT_EQ(DictTool::GetValue(counts, "a"), 3);
    EXPECT_EQ(DictTool::GetValue(counts, "b"), 0);
    int x = 1;
    std::unordered_map<std::string, int*> ptrs = {{"x", &x}};
    EXPECT_EQ(DictTool::GetValue(ptrs, "x"), &x);
    EXPECT_EQ(DictTool::GetValue(ptrs, "y"), nullptr);
    EXPECT_EQ(counts.size(), 1u);  // a lookup adds nothing
}
