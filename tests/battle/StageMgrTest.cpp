/*
 * Checks the stage manager from its JSON tables up to the dealt queue of balls, without spawning
 * real ones. A test writes tables with StageJson, loads them through the fixture, and then either
 * sets the chapter and calls PreloadBall itself or lets StartStage set the chapter and run OnInit.
 * The chapter in BattleModel is shared state that the queries read, so it has to be set before
 * they are asked about the current stage. The deal is random: its tests seed the engine's
 * generator first and compare either frequencies over many deals or two deals from one seed.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "battle/balls/BallMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "StageFixture.h"

using namespace vt_test;

// Both components are declared in a header that several test files include, so their registration
// sits in a source file, where it is compiled once.
VT_REGISTER_COMPONENT(RecordingStageMgr)
VT_REGISTER_COMPONENT(WaveDriver)

namespace {

// ---------------------------------------------------------------------------------------
// Loading and validation

TEST_F(StageTest, BadStagesAreRefusedWithAReasonAndTheRestLoads) {
    // One bad stage and a fragment of the message it must be refused with. The fragment holds the
    // offending value where there is one, so a refusal for some other reason does not pass.
    struct Case {
        const char* what;
        nlohmann::json stage;
        const char* reason;
    };
    // The smallest stage that loads: one wave of one level-1 ball with weight 100. A case that
    // edits it is therefore wrong in the edited place alone.
    auto good = [](int id) { return StageJson(id, {WaveSpec{}}); };
    // Edits the finished JSON, for faults that WaveSpec cannot express, such as a missing key, a
    // string where a number belongs or an array of the wrong length.
    auto with = [&](int id, auto edit) {
        nlohmann::json s = good(id);
        edit(s);
        return s;
    };
    std::vector<Case> cases = {
        {"weights above 100", StageJson(102, {WaveSpec{0, 2, {{1001, 5, 1, 60}, {1001, 5, 2, 50}}}}), "above 100"},
        {"empty ball list", StageJson(103, {WaveSpec{0, 2, {}}}), "ball list is empty"},
        {"no waves", StageJson(104, {}), "no waves"},
        {"waves missing", with(105, [](auto& s) { s.erase("Wave"); }), "Wave is missing"},
        {"zero quota", StageJson(106, {WaveSpec{0, 0}}), "Quantity is 0"},
        {"negative quota", StageJson(107, {WaveSpec{0, -3}}), "Quantity is -3"},
        {"huge quota", StageJson(108, {WaveSpec{0, 2000000000}}), "Quantity is 2000000000"},
        {"level 5", StageJson(109, {WaveSpec{0, 1, {{1001, 5, 5, 100}}}}), "BallLevel is 5"},
        {"unknown kind", StageJson(111, {WaveSpec{0, 1, {{999, 5, 1, 100}}}}), "BallID is 999"},
        {"ball of no hit points", StageJson(112, {WaveSpec{0, 1, {{1001, 0, 1, 100}}}}), "BallBlood is 0"},
        {"negative weight", StageJson(113, {WaveSpec{0, 1, {{1001, 5, 1, -5}}}}), "BallWeights is -5"},
        {"negative delay", StageJson(114, {WaveSpec{-1, 1}}), "Delay is -1"},
        {"text for a number", with(115, [](auto& s) { s["Wave"][0]["Quantity"] = "3"; }), "Quantity is not an integer"},
        {"fraction for a number", with(116, [](auto& s) { s["Wave"][0]["Delay"] = 1.5; }), "Delay is not an integer"},
        {"order not a pair", with(117, [](auto& s) { s["StageOrder"] = nlohmann::json::array({1}); }), "StageOrder is not a pair"},
        {"level 0 id", good(200), "StageID 200"},
        {"wave not an object", with(118, [](auto& s) { s["Wave"][0] = 7; }), "not an object"},
        {"negative reward", with(119, [](auto& s) { s["Reward"]["Gold"] = -1; }), "Reward.Gold is -1"},
    };
    // The bad stage is listed between two good ones, so the loader has to keep what came before it
    // and carry on to what comes after.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Load({good(101), c.stage, good(120)});
        EXPECT_EQ(stage->stageDatas[0].size(), 2u);
        EXPECT_TRUE(stage->stageDatas[0].count(101));
        EXPECT_TRUE(stage->stageDatas[0].count(120));
        // Load also passes an empty hard table, which must log no error of its own: the one error
        // counted is the refused stage's. This is an ASSERT because the messages below read
        // log.lines[0].
        ASSERT_EQ(log.Count(engine::LogType::Error), 1);
        EXPECT_TRUE(log.Contains("refused")) << log.lines[0].second;
        EXPECT_TRUE(log.Contains(c.reason)) << log.lines[0].second;
    }
}

TEST_F(StageTest, DuplicateAndUnreadableTables) {
    {
        LogCapture log;
        // Same id, different quantity: 3 or 7 tells which of the two listings was kept.
        nlohmann::json second = StageJson(101, {WaveSpec{0, 7}});
        Load({StageJson(101, {WaveSpec{0, 3}}), second});
        ASSERT_EQ(stage->stageDatas[0].size(), 1u);
        EXPECT_EQ(stage->stageDatas[0].at(101).Wave[0].Quantity, 3) << "the first listing stays";
        EXPECT_TRUE(log.Contains("listed twice"));
    }
    // The manager still holds stage 101 from the block above, so the first pass also shows that a
    // failed load empties what was loaded before. The same text goes in as both tables, hence two
    // errors.
    for (const char* text : {"{ not json", "[]", "{\"stageDataList\": 5}", "{}"}) {
        SCOPED_TRACE(text);
        LogCapture log;
        stage->LoadTables(text, text);
        EXPECT_TRUE(stage->stageDatas[0].empty());
        EXPECT_TRUE(stage->stageDatas[1].empty());
        EXPECT_TRUE(stage->stageMaxDict.empty());
        EXPECT_EQ(log.Count(engine::LogType::Error), 2);
    }
}

// A stage the table does not hold starts with nothing to spawn and nothing to win by.
TEST_F(StageTest, MissingStageStartsEmptyWithoutCrashing) {
    Load({StageJson(101, {WaveSpec{}})});
    LogCapture log;
    StartStage(777);
    EXPECT_TRUE(log.Contains("777"));
    EXPECT_FALSE(stage->HasStage());
    EXPECT_EQ(stage->waveState, WaveState::NULL_);
    EXPECT_TRUE(stage->ballQueue.empty());
    EXPECT_EQ(stage->GetWaveQuantity(), 0);
    EXPECT_EQ(stage->GetAllBallQuantity(), 0);
    EXPECT_EQ(stage->BossData().BossBlood, 0);
    EXPECT_EQ(stage->GetChapter(), nullptr);
    EXPECT_EQ(stage->GetWaveData(1), nullptr);
    EXPECT_EQ(stage->GetBallData(0), nullptr);
    // The driver is running here, so the wave code really is called on these frames with no stage
    // behind it.
    Step(120);
    EXPECT_TRUE(stage->spawns.empty());
    EXPECT_TRUE(stage->bossFrames.empty());
}

// The shipped tables: five maps of ten levels, a boss at every tenth, and the damage it
// takes to clear a stage rising smoothly from one stage to the next.
TEST_F(StageTest, ShippedTablesAreCompleteAndRiseSmoothly) {
    // The capture has to exist before the component is added: nothing here calls LoadTables, so
    // the shipped tables are read as part of adding it.
    LogCapture log;
    auto* shipped = engine::GameObject::Create("shipped")->AddComponent<StageMgr>();
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    ASSERT_EQ(shipped->stageDatas[0].size(), 50u);
    ASSERT_EQ(shipped->stageDatas[1].size(), 50u);
    for (int key = 1; key <= 5; ++key) EXPECT_EQ(shipped->GetMaxLevelByKey(key), 10);

    // Estimates the damage a stage asks for: for each wave, its quantity times the plain average
    // of level times hit points over its entries, weights left out. Two balls from entries of
    // level 1 with 10 and level 2 with 20 give 2 * (10 + 40) / 2 = 50. The division relies on the
    // loader refusing empty ball lists.
    auto clearing = [](const StageJsonData& s) {
        double sum = 0;
        for (auto& w : s.Wave) {
            double perBall = 0;
            for (auto& b : w.BallData) perBall += double(b.BallLevel) * b.BallBlood;
            sum += w.Quantity * perBall / double(w.BallData.size());
        }
        return sum;
    };
    for (int t = 0; t < 2; ++t) {
        // Starts again at 0 for each table, so the first hard stage is not compared with the last
        // normal one. Within a table the comparison runs on across maps, from 110 to 201, and
        // needs the stages in ascending id order.
        double previous = 0;
        for (auto& [id, s] : shipped->stageDatas[t]) {
            SCOPED_TRACE(::testing::Message() << (t ? "hard " : "normal ") << id);
            EXPECT_EQ(s.StageOrder, (std::array<int, 2>{id / 100, id % 100}));
            bool boss = id % 100 == 10;
            EXPECT_EQ(s.Boss.BossBlood > 0, boss);
            if (boss) {
                EXPECT_GE(s.Boss.Skills.size(), 2u);
            }
            double c = clearing(s);
            if (previous > 0) {
                EXPECT_GE(c, previous);
                // A stage worth 100 may be followed by one worth 100 to 115.
                EXPECT_LE(c, previous * 1.15);
            }
            previous = c;
            if (t == 1) {
                // The hard stage must cost strictly more than the normal stage of the same id.
                EXPECT_GT(c, clearing(shipped->stageDatas[0].at(id)));
            }
        }
    }
    // The first stage asks for no upgrade and holds only normal balls of level 1.
    const StageJsonData& first = shipped->stageDatas[0].at(101);
    EXPECT_EQ(first.PlayLevel, 5);
    for (auto& w : first.Wave)
        for (auto& b : w.BallData) {
            EXPECT_EQ(b.BallID, 1001);
            EXPECT_EQ(b.BallLevel, 1);
        }
}

// ---------------------------------------------------------------------------------------
// Queries

TEST_F(StageTest, KeysLastLevelsAndNextStage) {
    // Key 1 gets ten levels and key 2 gets two, so the last level has to be looked up per key and
    // cannot be taken as ten.
    std::vector<nlohmann::json> normal;
    for (int level = 1; level <= 10; ++level) normal.push_back(StageJson(100 + level, {WaveSpec{}}));
    normal.push_back(StageJson(201, {WaveSpec{}}));
    normal.push_back(StageJson(202, {WaveSpec{}}));
    // The hard table has a deeper key 1, which must not move the boss stage.
    Load(normal, {StageJson(101, {WaveSpec{}}), StageJson(112, {WaveSpec{}})});

    EXPECT_EQ(stage->GetMaxLevelByKey(1), 10);
    EXPECT_EQ(stage->GetMaxLevelByKey(2), 2);
    EXPECT_EQ(stage->GetMaxLevelByKey(3), 0);
    struct Case {
        int id;
        int next;
        bool last;
    };
    // The next stage is the following level, or level 1 of the next key after a last level. 202
    // gives 301 although no such stage is loaded, so the id returned need not exist in the table.
    for (Case c : {Case{101, 102, false}, Case{105, 106, false}, Case{109, 110, false}, Case{110, 201, true},
                   Case{201, 202, false}, Case{202, 301, true}}) {
        SCOPED_TRACE(c.id);
        BattleModel::Instance()->chapter = c.id;
        EXPECT_EQ(stage->NextStageID(), c.next);
        EXPECT_EQ(stage->GetCurrIsMaxLevel(), c.last);
    }

    BattleModel::Instance()->chapter = 105;
    ASSERT_NE(stage->GetChapter(), nullptr);
    EXPECT_EQ(*stage->GetChapter(), (std::array<int, 2>{1, 5}));
    EXPECT_EQ(stage->GetChapter(301), nullptr);
    ASSERT_NE(stage->GetCurrMaxLevelRewardData(), nullptr);
    // StageJson writes the stage id as its gold, so 110 identifies the stage the reward was taken
    // from.
    EXPECT_EQ(stage->GetCurrMaxLevelRewardData()->Gold, 110) << "the reward of key 1's last level";
    EXPECT_EQ(stage->GetPlayLevel(), 5);
    EXPECT_EQ(stage->StageID(), 105);
}

TEST_F(StageTest, WaveQueriesAndWaveCountSetter) {
    // The quantities 2, 4 and 1 add up to the 7 expected below. The third wave alone has a ball of
    // kind 1003 and level 2, which makes it recognisable in the queries.
    Load({StageJson(101, {WaveSpec{0, 2}, WaveSpec{3, 4}, WaveSpec{1, 1, {{1003, 9, 2, 100}}}}, 500)});
    StartStage(101);
    EXPECT_EQ(stage->GetWaveQuantity(), 3);
    EXPECT_EQ(stage->GetAllBallQuantity(), 7);
    EXPECT_EQ(stage->BossData().BossBlood, 500);
    EXPECT_EQ(stage->BossData().GetBossType(), "HelmetBoss");
    ASSERT_NE(stage->GetWaveData(3), nullptr);
    EXPECT_EQ(stage->GetWaveData(3)->BallData[0].BallID, 1003);
    // Waves are numbered from 1, so with three waves both 0 and 4 are out of range and give null.
    EXPECT_EQ(stage->GetWaveData(0), nullptr);
    EXPECT_EQ(stage->GetWaveData(4), nullptr);

    // The wave count selects the wave that GetBallData indexes, and those indexes start at 0: the
    // third wave has one entry, so index 1 is null.
    stage->SetWaveCount(3);
    EXPECT_EQ(stage->WaveCount(), 3);
    ASSERT_NE(stage->GetBallData(0), nullptr);
    EXPECT_EQ(stage->GetBallData(0)->BallLevel, 2);
    EXPECT_EQ(stage->GetBallData(1), nullptr);
    stage->SetWaveCount(4);
    EXPECT_EQ(stage->WaveCount(), 3) << "a count above the waves is ignored";
    stage->SetWaveCount(-1);
    EXPECT_EQ(stage->WaveCount(), 3);
}

TEST_F(StageTest, HardModeIsTheHardTableButTheBossStageComesFromTheNormalOne) {
    // Without the stage map no mode is chosen: the normal table is played.
    Load({StageJson(101, {WaveSpec{0, 2}}), StageJson(102, {WaveSpec{0, 1}})},
         {StageJson(101, {WaveSpec{0, 5}})});
    StartStage(101);
    EXPECT_EQ(stage->gameMode, GameMode::NORMAL);
    EXPECT_EQ(stage->GetAllBallQuantity(), 2);
    // Stage 102 has no boss hit points in its data. It counts as the boss stage because it is the
    // last level of key 1 in the normal table; the hard table ends at 101.
    StartStage(102);
    EXPECT_EQ(stage->GetChapterType(), ChapterType::BOSS);
}

// ---------------------------------------------------------------------------------------
// The deal

std::vector<int> Dealt(RecordingStageMgr* s) { return {s->ballQueue.begin(), s->ballQueue.end()}; }

TEST_F(StageTest, DealOfWeights50_30_20GoesThroughEveryEntryOnceInAnOrderDrawnByWeight) {
    Load({StageJson(101, {WaveSpec{0, 4, {{1001, 5, 1, 50}, {1001, 5, 2, 30}, {1001, 5, 3, 20}}}})});
    BattleModel::Instance()->chapter = 101;
    // A fixed seed makes the frequencies repeat from run to run. With 20000 deals the standard
    // deviation of a share of 0.5 is about 0.0035, so the tolerance of 0.015 is more than four of
    // them.
    engine::Random::InitState(20240611);
    const int trials = 20000;
    std::map<std::vector<int>, int> orders;
    int fourth[3] = {0, 0, 0};
    for (int t = 0; t < trials; ++t) {
        // Refills the same queue on every trial. The size check below would fail on the second
        // trial if a deal were appended to the previous one.
        stage->PreloadBall(stage->ballQueue);
        std::vector<int> q = Dealt(stage);
        ASSERT_EQ(q.size(), 4u);
        std::vector<int> first3(q.begin(), q.begin() + 3);
        ASSERT_EQ(std::set<int>(first3.begin(), first3.end()).size(), 3u) << "three balls, three different entries";
        ++orders[first3];
        ++fourth[q[3]];
    }
    // Each entry is drawn with a chance proportional to its weight among those not yet dealt.
    std::map<std::vector<int>, double> expected = {
        {{0, 1, 2}, 0.5 * 30 / 50}, {{0, 2, 1}, 0.5 * 20 / 50}, {{1, 0, 2}, 0.3 * 50 / 70},
        {{1, 2, 0}, 0.3 * 20 / 70}, {{2, 0, 1}, 0.2 * 50 / 80}, {{2, 1, 0}, 0.2 * 30 / 80}};
    // For the order 1, 0, 2, entry 1 comes first with 30 of 100, then entry 0 with 50 of the
    // remaining 70, and entry 2 is the only one left: 0.3 * 50 / 70, about 0.214.
    for (auto& [order, p] : expected) {
        SCOPED_TRACE(::testing::PrintToString(order));
        EXPECT_NEAR(orders[order] / double(trials), p, 0.015);
    }
    // The fourth ball starts the dealing over with all three weights.
    EXPECT_NEAR(fourth[0] / double(trials), 0.5, 0.015);
    EXPECT_NEAR(fourth[1] / double(trials), 0.3, 0.015);
    EXPECT_NEAR(fourth[2] / double(trials), 0.2, 0.015);
}

TEST_F(StageTest, DealOfWeightsShortOf100FallsBackToTheFirstEntryWithoutMarkingIt) {
    // The weights add up to 80, so draws from 81 to 100 match no entry.
    Load({StageJson(101, {WaveSpec{0, 2, {{1001, 5, 1, 50}, {1001, 5, 1, 30}}}})});
    BattleModel::Instance()->chapter = 101;
    engine::Random::InitState(77);
    const int trials = 20000;
    std::map<std::vector<int>, int> pairs;
    for (int t = 0; t < trials; ++t) {
        stage->PreloadBall(stage->ballQueue);
        ++pairs[Dealt(stage)];
    }
    // First draw in 1..100: up to 50 entry 0, 51..80 entry 1, above 80 entry 0 unmarked.
    // Second: after a marked 0, 1..50 gives entry 1 up to 30 and else entry 0 again; after
    // an unmarked 0, the full range again; after entry 1, 1..70 always lands on entry 0.
    EXPECT_NEAR(pairs[(std::vector<int>{0, 0})] / double(trials), 0.5 * 0.4 + 0.2 * 0.7, 0.015);
    // The three possible pairs come to 0.34, 0.36 and 0.30, which add up to 1.
    EXPECT_NEAR(pairs[(std::vector<int>{0, 1})] / double(trials), 0.5 * 0.6 + 0.2 * 0.3, 0.015);
    EXPECT_NEAR(pairs[(std::vector<int>{1, 0})] / double(trials), 0.3, 0.015);
    // Exact, not approximate: once entry 1 is marked it cannot be drawn again until the dealing
    // starts over. A pair that never occurred reads as 0 because the map's operator[] inserts it.
    EXPECT_EQ(pairs[(std::vector<int>{1, 1})], 0);
}

TEST_F(StageTest, TheSameSeedDealsTheSameQueue) {
    Load({StageJson(101, {WaveSpec{0, 9, {{1001, 5, 1, 50}, {1001, 5, 2, 30}, {1001, 5, 3, 20}}}})});
    BattleModel::Instance()->chapter = 101;
    engine::Random::InitState(5);
    stage->PreloadBall(stage->ballQueue);
    std::vector<int> a = Dealt(stage);
    // Going back to the same seed is what makes the second deal comparable, since the first one
    // has already advanced the generator.
    engine::Random::InitState(5);
    stage->PreloadBall(stage->ballQueue);
    EXPECT_EQ(Dealt(stage), a);
}

TEST_F(StageTest, BallQuantityCountsEveryDeathOfEveryQueuedBall) {
    struct Case {
        const char* what;
        std::vector<WaveSpec> waves;
        int quantity;
    };
    // A ball counts 2^level - 1 deaths: level 3 gives 1 + 2 + 4 = 7, and two level-1 balls bring
    // the first case to 9. Ten balls of level 4 give 10 * 15 = 150. Where two entries share a wave
    // they have the same level, so the total does not depend on the draw.
    std::vector<Case> cases = {
        {"one level-3 and two level-1 balls", {WaveSpec{0, 1, {{1001, 5, 3, 100}}}, WaveSpec{0, 2, {{1001, 5, 1, 100}}}}, 9},
        {"level 1", {WaveSpec{0, 1, {{1001, 5, 1, 100}}}}, 1},
        {"level 2", {WaveSpec{0, 1, {{1001, 5, 2, 100}}}}, 3},
        {"level 4", {WaveSpec{0, 1, {{1001, 5, 4, 100}}}}, 15},
        {"three of level 2 dealt from two entries", {WaveSpec{0, 3, {{1001, 5, 2, 50}, {1001, 5, 2, 50}}}}, 9},
        {"five waves of level 4", std::vector<WaveSpec>(5, WaveSpec{0, 2, {{1001, 5, 4, 100}}}), 150},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load({StageJson(101, c.waves)});
        StartStage(101);
        EXPECT_EQ(stage->BallQuantity(), c.quantity);
        int balls = 0;
        for (auto& w : c.waves) balls += w.quantity;
        // No frame has been stepped since the start, so the queue still holds the balls of all the
        // waves, one entry for each.
        EXPECT_EQ(int(stage->ballQueue.size()), balls);
    }
}

TEST_F(StageTest, PreloadOfOneWaveLeavesTheStageQuantityAlone) {
    Load({StageJson(101, {WaveSpec{0, 2, {{1001, 5, 2, 50}, {1002, 5, 1, 50}}}})});
    StartStage(101);
    int quantity = stage->BallQuantity();
    std::deque<int> mine;
    // Deals four balls from wave 1 into the caller's own queue; the count passed in replaces the
    // wave's quantity of 2.
    stage->PreloadBall(mine, 1, 4);
    ASSERT_EQ(mine.size(), 4u);
    // The two weights add up to 100, so the first two balls must come from different entries.
    EXPECT_EQ(std::set<int>(mine.begin(), mine.begin() + 2).size(), 2u);
    EXPECT_EQ(stage->BallQuantity(), quantity);
    // The queue still holds four balls here, so this also shows that asking for a wave that does
    // not exist empties it.
    stage->PreloadBall(mine, 2, 4);
    EXPECT_TRUE(mine.empty()) << "no wave 2";
    stage->PreloadBall(mine, 1, -1);
    EXPECT_TRUE(mine.empty());
}

}  // namespace
