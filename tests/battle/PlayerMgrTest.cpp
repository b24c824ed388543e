/*
 * Drives the tank manager against a small table and prefabs written to a temporary assets folder,
 * so the expected values are visible in this source. The fixture shares one player record with the
 * battle model; the tests change that record, and the manager's static lookups then answer from
 * the matching table row. The first tests cover grouping, row choice, out-of-range levels and
 * unusable tables. The later ones follow a tank through creation, reset, replacement and removal,
 * reading back what its component counted. A manager must be made before the lookups are used.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "battle/flow/BattleModel.h"
#include "battle/tank/BasePlayer.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "framework/core/PlayerModel.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

// A tank kind that records the manager's calls.
class ProbeTank : public BasePlayer {
    VT_COMPONENT(ProbeTank)
public:
    // Each instance counts for itself, so a test can tell a call on the current tank from one on
    // its predecessor.
    int inits = 0, resets = 0;
    void OnInit() override { ++inits; }
    void OnReset() override { ++resets; }
    void OnDie() override {}
    void OnWin() override {}
};
// The prefab texts written in SetUp refer to this component by its type name.
VT_REGISTER_COMPONENT(ProbeTank)

namespace {

// Two tanks: 101 with three rows, 201 with two; values tell row and tank apart.
const char* kTable = R"({"tankDataList": [
  {"ID": 101, "Level": 1, "FireSpeed": 11, "FireNum": 1, "FireDelay": 150, "FirePower": 2, "AbilityPower": 7,
   "SkillEnergy": 8, "SkillPower": 9, "AbilityDelay": 1500},
  {"ID": 201, "Level": 1, "FireSpeed": 21, "FireNum": 4, "FireDelay": 90, "FirePower": 5, "AbilityPower": 1,
   "SkillEnergy": 2, "SkillPower": 3, "AbilityDelay": 900},
  {"ID": 101, "Level": 2, "FireSpeed": 12, "FireNum": 5, "FireDelay": 140, "FirePower": 3, "AbilityPower": 17,
   "SkillEnergy": 18, "SkillPower": 19, "AbilityDelay": 2500},
  {"ID": 201, "Level": 2, "FireSpeed": 22, "FireNum": 18, "FireDelay": 80, "FirePower": 6, "AbilityPower": 11,
   "SkillEnergy": 12, "SkillPower": 13, "AbilityDelay": 1900},
  {"ID": 101, "Level": 3, "FireSpeed": 13, "FireNum": 9, "FireDelay": 130, "FirePower": 4, "AbilityPower": 27,
   "SkillEnergy": 28, "SkillPower": 29, "AbilityDelay": 3500},
  {"ID": 301, "Level": 1, "FireNum": 1}
]})";

class PlayerMgrTest : public vt_test::WorldTest {
protected:
    // The files, the cleared cache and the shared record must be in place before a test calls
    // Make(), because the table is read from them.
    void SetUp() override {
        WorldTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder.
        assets = fs::path(::testing::TempDir()) / ("vt-playermgr-" + std::to_string(::getpid())) / "assets";
        // Tests in one process share this path, and one of them overwrites and deletes the table,
        // so each test starts from an empty folder.
        fs::remove_all(assets);
        fs::create_directories(assets / "Resources/Util");
        fs::create_directories(assets / "Resources/Player");
        // The stream is a temporary: it is closed, and so flushed, at the end of the statement,
        // before anything reads the file.
        std::ofstream(assets / "Resources/Util/TankJson.json") << kTable;
        std::ofstream(assets / "Resources/Player/Player101.prefab")
            << R"({ "name": "Player101", "components": [ { "type": "ProbeTank" } ],
                   "children": [ { "name": "caterpillar" } ] })";
        std::ofstream(assets / "Resources/Player/Player201.prefab")
            << R"({ "name": "Player201", "components": [ { "type": "ProbeTank" } ] })";
        // A template with no tank component. Tank 301 gets no template at all, which gives the two
        // ways a creation can fail.
        std::ofstream(assets / "Resources/Player/Player401.prefab") << R"({ "name": "Player401" })";
        Application::set_assetsPath(assets.string());
        Resources::ClearCache();
        // The tests rely on the Id a fresh record starts with: the lookups read tank 101 until a
        // test sets another.
        record = std::make_shared<PlayerModel>();
        BattleModel::Instance()->playerModel = record;
        // CreatePlayer hangs the new tank under this object.
        gameMain = GameObject::Create("GameMain");
    }
    void TearDown() override {
        WorldTest::TearDown();
        // The battle model is a singleton that outlives the test, so the record, the assets path
        // and the cached resources are taken back by hand.
        BattleModel::Instance()->playerModel.reset();
        Application::set_assetsPath("");
        Resources::ClearCache();
    }
    PlayerMgr* Make() { return GameObject::Create("PlayerMgr")->AddComponent<PlayerMgr>(); }
    fs::path assets;
    // The same object the battle model holds, so a level or Id set here counts in the very next
    // lookup.
    std::shared_ptr<PlayerModel> record;
    GameObject* gameMain = nullptr;
};

// The rows of 101 and 201 are interleaved in the table, so grouping can't rely on neighbouring
// rows. The single row of 301 has just ID, Level and FireNum, and that tank is left out while the
// other two stay.
TEST_F(PlayerMgrTest, TableIsGroupedByIdAndTheBrokenTankLogged) {
    vt_test::LogCapture log;
    PlayerMgr* m = Make();
    EXPECT_EQ(PlayerMgr::GetTankId(), (std::vector<int>{101, 201}));
    EXPECT_EQ(m->tankDic.at(101).size(), 3u);
    EXPECT_EQ(m->tankDic.at(201).size(), 2u);
    EXPECT_FALSE(m->tankDic.count(301));
    EXPECT_TRUE(log.Contains("Util/TankJson: tank 301"));
}

// Each attribute lookup reads the row of its own upgrade level.
TEST_F(PlayerMgrTest, LookupsFollowTheFiveUpgradeLevels) {
    // The returned pointer isn't needed: the lookups are static and go through the manager just
    // made.
    Make();
    record->fireSpeedLevel = 2;
    record->firePowerLevel = 3;
    record->abilityLevel = 1;
    record->abilityPowerLevel = 2;
    record->skillPowerLevel = 3;
    // Fire speed level 2 picks the second row of 101 for speed, number and delay alike: 12, 5 and
    // 140 ms, which reads as 0.14 s.
    EXPECT_EQ(PlayerMgr::GetFireSpeed(), 12);
    EXPECT_EQ(PlayerMgr::GetFireNum(), 5);
    EXPECT_FLOAT_EQ(PlayerMgr::GetFireTime(), 0.14f);
    EXPECT_EQ(PlayerMgr::GetFirePower(), 4);
    // GetAbility gives the AbilityDelay column, here 1500 from row 1; the power beside it has its
    // own level and comes from row 2.
    EXPECT_EQ(PlayerMgr::GetAbility(), 1500);
    EXPECT_EQ(PlayerMgr::GetAbilityPower(), 17);
    EXPECT_EQ(PlayerMgr::GetSkillPower(), 29);
    // Fire number 5 from the speed level times fire power 4 from the power level times 10 gives
    // 200.
    EXPECT_FLOAT_EQ(PlayerMgr::GetColorRange(), 5 * 4 * 10.0f);
    EXPECT_EQ(PlayerMgr::GetTankLevelCount(), 3);

    // GetTankData(level) counts from 0: position 1 is the second row.
    EXPECT_EQ(PlayerMgr::GetTankData(1).SkillEnergy, 18);
    EXPECT_EQ(PlayerMgr::GetTankData(0).Level, 1);
    // With a tank id the lookup returns a pointer and doesn't clamp: 201 has positions 0 and 1, so
    // 2, -1 and an unknown id give null.
    ASSERT_NE(PlayerMgr::GetTankData(201, 1), nullptr);
    EXPECT_EQ(PlayerMgr::GetTankData(201, 1)->FireNum, 18);
    EXPECT_EQ(PlayerMgr::GetTankData(201, 2), nullptr);
    EXPECT_EQ(PlayerMgr::GetTankData(201, -1), nullptr);
    EXPECT_EQ(PlayerMgr::GetTankData(999, 0), nullptr);

    // The levels stay as they were: speed level 2 still fits tank 201, but power level 3 exceeds
    // its two rows.
    record->Id = 201;
    EXPECT_EQ(PlayerMgr::GetTankLevelCount(), 2);
    EXPECT_EQ(PlayerMgr::GetFireNum(), 18);
    EXPECT_EQ(PlayerMgr::GetFirePower(), 6) << "level 3 is beyond tank 201: its last row";
}

// A save can hold levels the table does not (a shorter table, a broken record): the lookups
// take the nearest row and say so once, and an unknown tank reads as an empty row.
TEST_F(PlayerMgrTest, LevelsOutsideTheRowsAreGuardedAndLoggedOnce) {
    Make();
    // Capture starts after Make(), so the loading message about tank 301 stays out of the exact
    // counts below.
    vt_test::LogCapture log;
    record->fireSpeedLevel = 40;
    record->firePowerLevel = 0;
    // Level 40 is clamped to the third row, whose FireNum is 9; the repeat must not log again.
    EXPECT_EQ(PlayerMgr::GetFireNum(), 9);
    EXPECT_EQ(PlayerMgr::GetFireNum(), 9);
    // Level 0 is clamped upwards to the first row, FirePower 2.
    EXPECT_EQ(PlayerMgr::GetFirePower(), 2);
    EXPECT_EQ(PlayerMgr::GetTankData(7).Level, 3);
    // Four lookups but three errors: speed level 40 once, power level 0 and position 7.
    EXPECT_EQ(log.Count(LogType::Error), 3);

    record->Id = 999;
    EXPECT_EQ(PlayerMgr::GetFireNum(), 0);
    EXPECT_EQ(PlayerMgr::GetTankLevelCount(), 0);
    EXPECT_EQ(PlayerMgr::GetTankData(1).SkillEnergy, 0);
    // Three lookups on the unknown tank add a single error to the earlier three.
    EXPECT_EQ(log.Count(LogType::Error), 4);
}

TEST_F(PlayerMgrTest, MissingOrBrokenTableLeavesNoTank) {
    for (const char* text : {"", "{\"tankDataList\": [{\"ID\": 101, \"Level\": 1, \"FireNum\": 30}]}"}) {
        std::ofstream(assets / "Resources/Util/TankJson.json") << text;
        // Without this the manager could be given the table cached from the previous text.
        Resources::ClearCache();
        vt_test::LogCapture log;
        PlayerMgr* m = Make();
        EXPECT_TRUE(m->tankDic.empty());
        EXPECT_GE(log.Count(LogType::Error), 1);
        EXPECT_EQ(PlayerMgr::GetFireNum(), 0);
        EXPECT_EQ(PlayerMgr::GetFireTime(), 0.0f);
        // Destruction takes effect at the end of the frame, so one step removes this manager
        // before the next round makes another.
        Destroy(m->gameObject());
        Step();
    }
    // The third case is a file that doesn't exist, which has a message of its own.
    fs::remove(assets / "Resources/Util/TankJson.json");
    Resources::ClearCache();
    vt_test::LogCapture log;
    EXPECT_TRUE(Make()->tankDic.empty());
    EXPECT_TRUE(log.Contains("PlayerMgr: no tank table Util/TankJson"));
}

TEST_F(PlayerMgrTest, CreateReplaceAndResetTheTank) {
    Make();
    EXPECT_EQ(PlayerMgr::Player(), nullptr);
    PlayerMgr::OnReset();  // no tank yet: nothing to reset

    GameObject* first = PlayerMgr::CreatePlayer();
    ASSERT_NE(first, nullptr);
    auto* a = first->GetComponent<ProbeTank>();
    EXPECT_EQ(PlayerMgr::Player(), a);
    EXPECT_EQ(first->name(), "Player101(Clone)");
    EXPECT_EQ(first->transform()->parent(), gameMain->transform());
    EXPECT_EQ(first->transform()->position(), Vector3(0.0f, -0.7f, 0.0f));
    EXPECT_EQ(a->Id, 101);
    EXPECT_EQ(a->inits, 1);
    PlayerMgr::OnReset();
    EXPECT_EQ(a->resets, 1);

    // A change of tank: the old one leaves play at once and is gone at the end of the frame.
    first->transform()->set_position(Vector3(3, 0, 0));
    // The new Id alone changes nothing in play; CreatePlayer reads it and swaps the tank.
    record->Id = 201;
    GameObject* second = PlayerMgr::CreatePlayer();
    ASSERT_NE(second, nullptr);
    auto* b = second->GetComponent<ProbeTank>();
    EXPECT_EQ(PlayerMgr::Player(), b);
    EXPECT_EQ(b->Id, 201);
    // The first tank was moved to x = 3 beforehand, so this shows that the new one starts at the
    // fixed place and doesn't inherit a position.
    EXPECT_EQ(second->transform()->position(), Vector3(0.0f, -0.7f, 0.0f));
    EXPECT_FALSE(first->activeSelf());
    // A Ref turns false once its object is destroyed, whereas the raw pointer must not be used
    // after the step.
    Ref<GameObject> old(first);
    Step();
    EXPECT_FALSE(old);
    PlayerMgr::OnReset();
    EXPECT_EQ(b->resets, 1);

    PlayerMgr::RemovePlayer(second);
    // Cleared at once, with no frame in between.
    EXPECT_EQ(PlayerMgr::Player(), nullptr);
}

// Both failures return null, log the template path and leave no current tank.
TEST_F(PlayerMgrTest, TankWithoutTemplateOrComponentLeavesNone) {
    Make();
    vt_test::LogCapture log;
    record->Id = 301;
    EXPECT_EQ(PlayerMgr::CreatePlayer(), nullptr);
    EXPECT_TRUE(log.Contains("no tank template Player/Player301"));
    record->Id = 401;
    EXPECT_EQ(PlayerMgr::CreatePlayer(), nullptr);
    EXPECT_TRUE(log.Contains("Player/Player401 has no tank component"));
    EXPECT_EQ(PlayerMgr::Player(), nullptr);
}

}  // namespace
