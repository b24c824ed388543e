/*
 * Checks how the battle model turns configuration rows into a stage plan, and how the player's
 * record picks the stage and is moved on. Rows built by small helpers are serialized to a
 * temporary assets folder, the configuration is loaded again from there, and SetChapter is then
 * run and its results read from the model. The model and the configuration are shared by the whole
 * process, so each case resets the model and puts the shipped lists back when it ends. The player
 * cases add a data folder of their own, so that records are saved and loaded there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "battle/balls/BallLevelConfig.h"
#include "battle/flow/BattleModel.h"
#include "battle/flow/DropConfig.h"
#include "battle/flow/ChapterConfig.h"
#include "battle/flow/ChapterPhaseConfig.h"
#include "bosses/BossConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "framework/core/ConfigMgr.h"
#include "framework/core/FileMgr.h"
#include "framework/core/GlobalConfig.h"
#include "framework/core/SerializeMgr.h"
#include "StageFixture.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// The speed is fixed at 0.04 so the table test can recognise it in the model. Hit points default
// to 20 to 40, which differs from the 80 to 100 of a stage without a row.
ChapterConfig Chapter(int level, int lo, int hi, const char* mode, int minblood = 20, int maxblood = 40) {
    ChapterConfig c;
    c.level = level;
    c.minblood = minblood;
    c.maxblood = maxblood;
    c.ballLevelMin = lo;
    c.ballLevelMax = hi;
    c.createBallMode = std::string(mode);
    c.ballSpeed = 0.04f;
    return c;
}

// The row has numbered fields and no array, so tables of pointers into the local p let a loop fill
// them. Only six phases have fields; a longer list would still raise phaseCount. Minimum hit
// points are 10, 20, 30 and so on, which makes the order of the phases visible.
ChapterPhaseConfig Phases(int level, std::vector<std::pair<int, int>> amounts) {
    ChapterPhaseConfig p;
    p.level = level;
    p.phaseCount = int(amounts.size());
    int* mins[] = {&p.minAmount_1, &p.minAmount_2, &p.minAmount_3, &p.minAmount_4, &p.minAmount_5, &p.minAmount_6};
    int* maxs[] = {&p.maxAmount_1, &p.maxAmount_2, &p.maxAmount_3, &p.maxAmount_4, &p.maxAmount_5, &p.maxAmount_6};
    float* lows[] = {&p.minBlood_1, &p.minBlood_2, &p.minBlood_3, &p.minBlood_4, &p.minBlood_5, &p.minBlood_6};
    for (size_t i = 0; i < amounts.size() && i < 6; ++i) {
        *mins[i] = amounts[i].first;
        *maxs[i] = amounts[i].second;
        *lows[i] = float(10 * (i + 1));
    }
    return p;
}

BossConfig Boss(int level, int minBlood, int maxBlood) {
    BossConfig b;
    b.level = level;
    b.minBlood = minBlood;
    b.maxBlood = maxBlood;
    return b;
}

template <class T>
void WriteList(const std::string& assets, const char* name, const List<T>& rows) {
    // The folder must exist already, which SetUp sees to. Truncating replaces a list written
    // earlier under the same name.
    auto bytes = SerializeMgr::Serialize(rows);
    std::ofstream f(assets + "/Resources/config/" + name + ".bytes", std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The model over configuration lists written by the test (the other lists are absent).
class BattleModelTest : public vt_test::WorldTest {
protected:
    std::string assets;
    void SetUp() override {
        WorldTest::SetUp();
        BattleModel::ResetForTests();
        assets = vt_test::CaseDir("assets");
        fs::create_directories(assets + "/Resources/config");
    }
    void TearDown() override {
        // Later cases of this process see the shipped lists again.
        engine::Application::set_assetsPath(std::string(VT_SOURCE_DIR) + "/assets");
        // The order matters: the path changes first, then the cache is emptied, and only then are
        // the lists read. Otherwise the reload could be served from the test's own files.
        engine::Resources::ClearCache();
        ConfigMgr::Instance()->InitConfig();
        BattleModel::ResetForTests();
        WorldTest::TearDown();
    }
    void UseLists(const List<ChapterConfig>& chapters, const List<ChapterPhaseConfig>& phases,
                  const List<BossConfig>& bosses) {
        WriteList(assets, "ChapterConfig", chapters);
        WriteList(assets, "ChapterPhaseConfig", phases);
        WriteList(assets, "BossConfig", bosses);
        engine::Application::set_assetsPath(assets);
        engine::Resources::ClearCache();
        ConfigMgr::Instance()->InitConfig();
    }
    BattleModel& M() { return *BattleModel::Instance(); }
    // MaxEnergy is eight times fireSpeed: 10 gives 80 and 3 gives 24. Without a record it stays 0.
    void WithRecord(int fireSpeed) {
        M().playerModel = std::make_shared<PlayerModel>(PlayerModel::NewRecord());
        M().playerModel->fireSpeed = fireSpeed;
    }
    // Fills the per-stage counters so their reset shows.
    void Dirty() {
        // None of these values is a valid result of a reset: the drop count returns to 2, the next
        // item lies between 3 and 5, and the rest go to 0.
        M().killBalls = 9;
        M().battleItemBase = 9;
        M().Energy = 9;
        M().ballIndex = 9;
        M().ResurrectTimes = 9;
        M().dropDownCount = 9;
        M().nextBattleItem = 99;
    }
    void ExpectCountersReset(float maxEnergy) {
        EXPECT_EQ(M().killBalls, 0);
        EXPECT_EQ(M().battleItemBase, 0);
        EXPECT_EQ(M().Energy, 0.0f);
        EXPECT_EQ(M().ballIndex, 0);
        EXPECT_EQ(M().ResurrectTimes, 0);
        EXPECT_EQ(M().dropDownCount, 2);
        EXPECT_GE(M().nextBattleItem, 3);
        EXPECT_LE(M().nextBattleItem, 5);
        EXPECT_EQ(M().MaxEnergy, maxEnergy);
    }
    int CountDeaths() const {
        int sum = 0;
        // A ball of level l counts as 2^l - 1 deaths: 1, 3, 7 and 15 for levels 1 to 4. Level 3,
        // for example, is 1 + 2 + 4.
        for (int l : BattleModel::Instance()->ballLevels) sum += (1 << l) - 1;
        return sum;
    }
};

TEST_F(BattleModelTest, ChapterSetTable) {
    UseLists({Chapter(101, 1, 2, "下落"), Chapter(102, 3, 3, "侧落"), Chapter(103, 2, 4, "下落", 5, 9),
              Chapter(104, 1, 1, "下落")},
             {Phases(101, {{3, 3}, {2, 2}}), Phases(102, {{4, 4}}), Phases(999, {{5, 5}}), Phases(104, {{1, 1}})},
             {Boss(110, 300, 500)});
    WithRecord(10);
    struct Case {
        int id;
        bool chapterRow, boss;
        int ballCount, levels, minBlood, maxBlood;
        CreateBallMode mode;
    };
    // The plan holds one level fewer than the balls counted, so five balls give four levels and a
    // single ball gives none. The side mode's extra ball brings stage 102 back to four. All cases
    // run on the same model, so a value left by an earlier stage would show in a later one.
    for (Case c : {Case{101, true, false, 5, 4, 20, 40, CreateBallMode::下落},
                   // the side mode adds one ball of level 2 (3 only for chapter 3, 1 for chapter 1)
                   Case{102, true, false, 4, 4, 20, 40, CreateBallMode::侧落},
                   // a phase row at the same place but of another stage gives no phases
                   Case{103, true, false, 0, 0, 5, 9, CreateBallMode::下落},
                   Case{104, true, false, 1, 0, 20, 40, CreateBallMode::下落},
                   Case{110, false, true, 2, 0, 300, 500, CreateBallMode::None},
                   Case{777, false, false, 0, 0, 80, 100, CreateBallMode::None}}) {
        SCOPED_TRACE(c.id);
        Dirty();
        M().SetChapter(c.id);
        EXPECT_EQ(M().Chapter(), c.id);
        ExpectCountersReset(80.0f);
        EXPECT_EQ(M().GetChapterConfig() != nullptr, c.chapterRow);
        EXPECT_EQ(M().IsBossChapter(), c.boss);
        EXPECT_EQ(M().ballCount, c.ballCount);
        EXPECT_EQ(int(M().ballLevels.size()), c.levels);
        EXPECT_EQ(M().TotalBalls(), CountDeaths());
        EXPECT_EQ(M().minBlood, c.minBlood);
        EXPECT_EQ(M().maxBlood, c.maxBlood);
        EXPECT_EQ(M().createBallMode, c.mode);
        if (c.chapterRow) {
            EXPECT_EQ(M().currentNum, c.minBlood);
            EXPECT_FLOAT_EQ(M().ballSpeed, 0.04f);
        }
    }
}

TEST_F(BattleModelTest, PlannedLevelsStayInTheRowsRangeAndPhasesQueueInOrder) {
    UseLists({Chapter(101, 1, 2, "下落"), Chapter(102, 3, 3, "侧落")}, {Phases(101, {{3, 3}, {2, 2}}), Phases(102, {{4, 4}})},
             {});
    M().SetChapter(101);
    // Each phase has equal minimum and maximum amounts, so the random draw has one outcome and the
    // counts can be compared exactly.
    ASSERT_EQ(M().ballPhases.size(), 2u);
    EXPECT_EQ(M().ballPhases[0].ballCount, 3);
    EXPECT_EQ(M().ballPhases[0].ballMinBlood, 10.0f);
    EXPECT_EQ(M().ballPhases[1].ballCount, 2);
    EXPECT_EQ(M().ballPhases[1].ballMinBlood, 20.0f);
    for (int l : M().ballLevels) {
        EXPECT_GE(l, 1);
        EXPECT_LE(l, 2);
    }
    M().SetChapter(102);
    // Four balls plan three levels of 3, and the side mode's ball of level 2 stands in front. That
    // makes 3 + 21 = 24 deaths.
    EXPECT_EQ(M().ballLevels, (std::vector<int>{2, 3, 3, 3}));
    EXPECT_EQ(M().TotalBalls(), 3 + 3 * 7);
}

TEST_F(BattleModelTest, LevelChancesAreEvenOverTheAllowedLevels) {
    UseLists({Chapter(101, 1, 4, "下落")}, {Phases(101, {{1000, 1000}})}, {});
    // A fixed seed makes the draws repeat from run to run.
    engine::Random::InitState(3);
    std::map<int, int> seen;
    for (int i = 0; i < 8; ++i) {
        M().SetChapter(101);
        for (int l : M().ballLevels) ++seen[l];
    }
    // Each plan of 1000 balls draws 999 levels, so eight plans give 7992 draws. The standard
    // deviation of a share near 0.25 is then about 0.005, and the tolerance of 0.02 is four times
    // that.
    const double n = 8 * 999;
    for (int l = 1; l <= 4; ++l) EXPECT_NEAR(seen[l] / n, 0.25, 0.02) << "level " << l;
}

// Mended: a stage without a chapter row starts a fresh plan; nothing of an earlier boss
// stage's values carries over.
TEST_F(BattleModelTest, AStageWithoutAChapterRowDoesNotKeepTheLastBossStage) {
    UseLists({Chapter(109, 1, 2, "下落")}, {Phases(109, {{4, 4}})}, {Boss(110, 300, 500)});
    // The three stages are set in this order so that each has something to leave behind: 109 a
    // plan of chapter balls, 110 a boss row with 300 to 500 hit points, and 111 has no row at all.
    M().SetChapter(109);
    EXPECT_GT(M().TotalBalls(), 0);
    M().SetChapter(110);
    EXPECT_TRUE(M().IsBossChapter());
    EXPECT_EQ(M().TotalBalls(), 0) << "the boss stage plans no chapter balls";
    M().SetChapter(111);
    EXPECT_FALSE(M().IsBossChapter());
    EXPECT_EQ(M().GetBossConfig(), nullptr);
    EXPECT_EQ(M().GetChapterConfig(), nullptr);
    EXPECT_EQ(M().ballCount, 0);
    EXPECT_EQ(M().minBlood, 80);
    EXPECT_EQ(M().maxBlood, 100);
    EXPECT_TRUE(M().ballPhases.empty());
}

TEST_F(BattleModelTest, BrokenRowsAreHeldToWhatThePlanCanIndex) {
    ChapterConfig wide = Chapter(101, 0, 7, "横飞");
    UseLists({wide}, {Phases(101, {{2000000, 2000000}, {-5, -5}})}, {});
    // The capture starts after the lists are loaded, so the four warnings counted below come from
    // SetChapter alone.
    vt_test::LogCapture log;
    M().SetChapter(101);
    EXPECT_EQ(M().ballLevelMin, 1);
    EXPECT_EQ(M().ballLevelMax, 4);
    EXPECT_EQ(M().createBallMode, CreateBallMode::None);
    // 2000000 is cut to 1000 and -5 is raised to 0, so the sum is 1000. The level range 0 to 7 is
    // narrowed to 1 to 4 in the same way.
    EXPECT_EQ(M().ballCount, 1000) << "a phase is held to 1000 balls, a negative one to none";
    for (int l : M().ballLevels) {
        EXPECT_GE(l, 1);
        EXPECT_LE(l, 4);
    }
    EXPECT_EQ(log.Count(engine::LogType::Warning), 4) << "the mode, the levels and both phases";
}

TEST_F(BattleModelTest, WithoutAnyListsTheStageStillStarts) {
    UseLists({}, {}, {});
    Dirty();
    M().SetChapter(101);
    // No record is set in this case, so the maximum energy is 0, while the other counters are
    // reset as usual.
    ExpectCountersReset(0.0f);
    EXPECT_EQ(M().TotalBalls(), 0);
    EXPECT_FALSE(M().IsBossChapter());
}

class PlayerInfoTest : public BattleModelTest {
protected:
    std::string data;
    void SetUp() override {
        BattleModelTest::SetUp();
        data = vt_test::CaseDir("data");
        // Both paths point at the case's own folder before any record is read or written.
        GlobalConfig::FilePath = data;
        engine::Application::set_persistentDataPath(data);
    }
    void TearDown() override {
        GlobalConfig::FilePath.clear();
        BattleModelTest::TearDown();
    }
};

TEST_F(PlayerInfoTest, StartUpLoadsTheRecordAndGoesToTheStageAfterTheHighestWon) {
    ConfigMgr::Instance()->InitConfig();  // the shipped lists
    BattleModel::Instance()->InitPlayerInfo();
    ASSERT_NE(M().GetPlayerModel(), nullptr);
    // With no record saved yet, a new one starts at chapter 100, so the first stage is 101.
    EXPECT_EQ(M().GetPlayerModel()->chapter, 100);
    EXPECT_EQ(M().Chapter(), 101);
    EXPECT_EQ(M().MaxEnergy, 80.0f);
    int ballChance = 0, goldChance = 0;
    for (auto& r : ConfigMgr::Instance()->Get<BallLevelConfig>()) ballChance += r.chance;
    for (auto& r : ConfigMgr::Instance()->Get<DropConfig>()) goldChance += r.chance;
    EXPECT_EQ(M().totalBallChance, ballChance);
    EXPECT_EQ(M().totalGoldChance, goldChance);

    PlayerModel saved = PlayerModel::NewRecord();
    saved.chapter = 205;
    saved.fireSpeed = 3;
    auto bytes = SerializeMgr::Serialize(saved);
    ASSERT_TRUE(FileMgr::WriteFile("player", bytes));
    // The model is dropped so that the next start has to read the record just written. Its chapter
    // 205 leads to stage 206, and fireSpeed 3 gives 3 * 8 = 24 energy.
    BattleModel::ResetForTests();
    BattleModel::Instance()->InitPlayerInfo();
    EXPECT_EQ(M().Chapter(), 206);
    EXPECT_EQ(M().MaxEnergy, 24.0f);
}

TEST_F(PlayerInfoTest, ProgressOnlyRisesAndPassThroughsReachTheRecord) {
    WithRecord(10);
    M().playerModel->chapter = 105;
    // Replaying stage 103 must not pull the record back from 105; stage 106 is higher and replaces
    // it.
    M().SetChapter(103);
    M().SetPlayerModelChapter();
    EXPECT_EQ(M().playerModel->chapter, 105);
    M().SetChapter(106);
    M().SetPlayerModelChapter();
    EXPECT_EQ(M().playerModel->chapter, 106);
    M().SetGoldAddition(3);
    M().SetOfflineGold(4);
    EXPECT_EQ(M().playerModel->goldAddition, 3);
    EXPECT_EQ(M().OfflineGold(), 4);
}

}  // namespace
