// The stage map's rules without the screen: progress over the maps, modes, saved positions and
// the run id; the task table, the hooks by condition, the task texts and the claim.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageMapFixture.h"
#include "framework/core/TaskCheck.h"

using namespace vt_test;

namespace {

// Drives the stage module directly and checks its state, the player record and the recorded host
// calls. Each test builds a module over a record at a chosen chapter, then selects a map and mode,
// or loads a task table, before it raises events. Module and record are two views of one progress:
// the tests change one and read the other. Selection and mode flags persist between calls, so the
// order of lines inside a test matters. Task events enter either through the TaskCheck hooks or by
// direct calls on the module.
class StageNodeModuleTest : public StageMapTest {};

TEST_F(StageNodeModuleTest, ProgressOverTheMapsFollowsTheHighestStageWon) {
    struct Case {
        int chapter;
        int frontier, mapLevel, selected;
        std::vector<std::string> passTexts;  // GetPassLevel of maps 0..4
    };
    // A chapter is map * 100 + stage, both counted from 1, while the expected indices count from
    // 0. Winning 104 makes index 4 of map 0 the next level, shown as 5/10. Winning 110 finishes
    // the map, so the frontier moves to map 1, level 0. After 510 the frontier is 5, one past the
    // last map, and the selection stays at 4.
    const Case cases[] = {
        {100, 0, 0, 0, {"1/10", "未解锁", "未解锁", "未解锁", "未解锁"}},
        {104, 0, 4, 0, {"5/10", "未解锁", "未解锁", "未解锁", "未解锁"}},
        {110, 1, 0, 1, {"已通关", "1/10", "未解锁", "未解锁", "未解锁"}},
        {207, 1, 7, 1, {"已通关", "8/10", "未解锁", "未解锁", "未解锁"}},
        {510, 5, 0, 4, {"已通关", "已通关", "已通关", "已通关", "已通关"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter));
        StageNodeModule* m = MakeModule(c.chapter);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GameLevel(), c.frontier);
        EXPECT_EQ(m->MapLevel(), c.mapLevel);
        // Has to be read before the loop below, which moves the selection.
        EXPECT_EQ(m->CurrGameLevel(), c.selected) << "the frontier map is selected at load";
        for (int map = 0; map < 5; ++map) {
            // GetPassLevel takes no map argument and answers for the selected map, so each map is
            // selected first.
            m->SetCurrGameLevel(map);
            EXPECT_EQ(m->GetPassLevel(), c.passTexts[size_t(map)]) << "map " << map;
        }
    }
}

TEST_F(StageNodeModuleTest, SelectionIsClampedAndModesClearEachOther) {
    StageNodeModule* m = MakeModule(307);
    // A refused index still moves the selection, to the nearest end: -1 gives map 0, and 5 gives
    // map 4.
    EXPECT_FALSE(m->SetCurrGameLevel(-1));
    EXPECT_EQ(m->CurrGameLevel(), 0);
    EXPECT_FALSE(m->SetCurrGameLevel(5));
    EXPECT_EQ(m->CurrGameLevel(), 4);
    EXPECT_TRUE(m->SetCurrGameLevel(1));

    // Each step: the button pressed, then (hard, rapid, module type).
    struct Step {
        const char* press;
        bool hero, speed;
        int type;
    };
    // The steps run on one module and build on each other. Pressing hard while hard is on switches
    // it off, which is why the fourth step expects type 0; pressing the other mode replaces the
    // current one.
    const Step steps[] = {
        {"hard", true, false, 1},  {"rapid", false, true, 2}, {"hard", true, false, 1}, {"hard", false, false, 0},
        {"rapid", false, true, 2}, {"normal", false, false, 0},
    };
    for (const Step& s : steps) {
        std::string p = s.press;
        if (p == "hard") m->SetHeroGame();
        else if (p == "rapid") m->SetSpeedGame();
        else m->SetNormalGame();
        SCOPED_TRACE(p);
        EXPECT_EQ(m->GetHeroGame(), s.hero);
        EXPECT_EQ(m->GetSpeedGame(), s.speed);
        EXPECT_EQ(m->GetModuleType(), s.type);
    }
    // Flags belong to their map.
    m->SetHeroGame();
    m->SetCurrGameLevel(0);
    EXPECT_FALSE(m->GetHeroGame());
    m->SetCurrGameLevel(1);
    EXPECT_TRUE(m->GetHeroGame());
}

TEST_F(StageNodeModuleTest, SavedPositionsPerMapAndModeAndTheRunId) {
    StageNodeModule* m = MakeModule(307);
    PlayerModel& r = Record();
    // The size and the optionals are asserted because the code below indexes and dereferences them
    // without further checks.
    ASSERT_EQ(r.mapPassStates.size(), 5u);
    for (auto& s : r.mapPassStates) ASSERT_TRUE(s.has_value()) << "made at load, in the record itself";

    m->SetCurrGameLevel(1);
    m->SetSpeedGame();
    // SetCurrMapLevel takes the level from the battle's chapter, so the chapter must be set first.
    // Stage 207 becomes position 6, stored at index 2 because rapid is module type 2.
    BattleModel::Instance()->SetChapter(207);
    m->SetCurrMapLevel();
    EXPECT_EQ(r.mapPassStates[1]->passState, (std::vector<int>{0, 0, 6, 0}));
    EXPECT_EQ(m->GetCurrMapLevel(), 6);
    EXPECT_EQ(m->GetCurrGameLevelAndMapLevel(), "2-7");
    EXPECT_EQ(m->GetCurrModuleId(), "ripid_207");
    m->SetHeroGame();
    EXPECT_EQ(m->GetCurrMapLevel(), 0) << "the hard mode has its own position";
    // The hard position is 0, yet the id still says 207: its number follows the battle's chapter,
    // not the saved position.
    EXPECT_EQ(m->GetCurrModuleId(), "hard_207");
    m->SetNormalGame();
    EXPECT_EQ(m->GetCurrModuleId(), "207");

    // A position the map does not have reads as 0, so a continue enters a stage that exists.
    for (int bad : {10, 40, -3}) {
        r.mapPassStates[1]->passState[0] = bad;
        EXPECT_EQ(m->GetCurrMapLevel(), 0) << bad;
    }
    r.mapPassStates[1]->passState[0] = 9;
    EXPECT_EQ(m->GetCurrMapLevel(), 9) << "the last level is a place";

    // The boss settlement's way home: position cleared, next map selected.
    m->SetNextGameLevel();
    // Looked up by the fixed index 1, because the selection has already moved on: the cleared
    // position must be that of the map just finished.
    EXPECT_EQ(r.mapPassStates[1]->passState[0], 0);
    EXPECT_EQ(m->CurrGameLevel(), 2);
}

TEST_F(StageNodeModuleTest, MissingSlotsAndPositionsAreMadeInTheRecord) {
    auto record = std::make_shared<PlayerModel>(PlayerModel::NewRecord());
    // The gaps sit on both sides of a saved slot, which shows that the default id depends on the
    // slot's index and not on its neighbours.
    record->tankDatas = {std::nullopt, TaskState{3004, true, 2, 1}, std::nullopt};
    // One saved entry, one empty and three absent: loading must both fill the gap and lengthen the
    // list to five.
    record->mapPassStates = {MapPassState{{0, 3, 0, 0}}, std::nullopt};
    // The record must be in place before the modules load, since loading fills it. The local
    // pointer shares the same object, so the checks below see what was added.
    BattleModel::Instance()->playerModel = record;
    engine::GameObject::Create("StageMgr")->AddComponent<StageMgr>();
    UIModuleMgr::Instance()->Init();
    UIModuleMgr::Instance()->LoadOtherModel();
    ASSERT_EQ(record->tankDatas.size(), 3u);
    EXPECT_EQ(record->tankDatas[0], (TaskState{2001, false, 0, 0}));
    EXPECT_EQ(record->tankDatas[1], (TaskState{3004, true, 2, 1})) << "a saved slot is kept";
    EXPECT_EQ(record->tankDatas[2], (TaskState{4001, false, 0, 0}));
    ASSERT_EQ(record->mapPassStates.size(), 5u);
    EXPECT_EQ(record->mapPassStates[0]->passState, (std::vector<int>{0, 3, 0, 0}));
    for (size_t i = 1; i < 5; ++i) EXPECT_EQ(record->mapPassStates[i]->passState, (std::vector<int>(4, 0)));
}

TEST_F(StageNodeModuleTest, JumpVideosRefillOncePerDayAndNeedAReadyVideo) {
    // The stored day, the count kept with it, the count after the start-up's check.
    struct Case {
        std::optional<std::string> stored;
        int count, after;
        const char* why;
    };
    const Case cases[] = {
        {"2026/12/27 08:00:00", 2, 2, "today: kept"},
        {"2025/12/27 08:00:00", 2, 2, "the same day of another year counts as today"},
        {"2026/12/26 23:59:59", 0, 10, "yesterday: the day's allowance"},
        {"", 4, 10, "never stamped"},
        {std::nullopt, 4, 10, "no date at all"},
        {"not a date", 4, 10, "unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        StageNodeModule* m = MakeModule(100);
        // Written after the module is built, so the check itself must fetch the day and the count
        // from the record. Module and record must then agree.
        Record().adsJumpTime = c.stored;
        Record().adsJumpNumber = c.count;
        m->CheckWatchADSTime();
        EXPECT_EQ(m->adsJumpNumber, c.after);
        EXPECT_EQ(Record().adsJumpNumber, c.after);
        // A count that differs from the stored one marks a refill, and a refill must stamp today's
        // date.
        if (c.after != c.count) EXPECT_EQ(Record().adsJumpTime, GameClock::Format(Today()));
        ASSERT_TRUE(m->adsJumpTime.has_value());
        // The stored text is dereferenced just for the rows that keep their count, and those have
        // a date; the row without one takes the refill branch.
        EXPECT_EQ(m->adsJumpTime->day, c.after != c.count ? 27 : GameClock::Parse(*c.stored)->day);
    }

    // A jump is offered only with one left and a video ready.
    StageNodeModule* m = MakeModule(104);
    m->adsJumpNumber = 1;
    EXPECT_TRUE(m->IsCanWatchADS());
    HostSettingsData s;
    // The jump count stays at 1, so the refusal below can come from the video alone.
    s.video.ready = false;
    HostSettings::Set(s);
    EXPECT_FALSE(m->IsCanWatchADS());
    // Position 3 would otherwise be worth a continue at 1-4, so the missing dialog is due to the
    // missing video.
    Record().mapPassStates[0]->passState[0] = 3;
    bool dialog = false;
    // The module asks for the dialog through this callback; when it decides against one, it starts
    // the stage itself within the same call.
    m->CheckStartGame([&] { dialog = true; });
    EXPECT_FALSE(dialog) << "no video: the frontier map starts over at level 1";
    EXPECT_EQ(BattleModel::Instance()->Chapter(), 101);
}

// ---- tasks ----

class TaskTest : public StageMapTest {
protected:
    // The module over a record at chapter 205 with a table of the given rows; slot i starts at
    // the id given.
    StageNodeModule* WithTasks(const std::string& rows, std::vector<int> ids = {2001, 3001, 4001}) {
        StageNodeModule* m = MakeModule(205);
        // Parsing replaces the table the module loaded with, so a test sees just its own rows.
        EXPECT_TRUE(m->ParseTaskTable(rows));
        for (size_t i = 0; i < ids.size(); ++i) m->Slot(int(i))->id = ids[i];
        return m;
    }
    // The meaning of data1 and data2 depends on the condition. For kills (3), data1 is the number
    // wanted and data2 the ball kind; for wins in a mode (1), they are the mode and the stage.
    static std::string Row(int id, int condition, int data1, int data2, int diamonds = 0, int gold = 0, int tank = 1,
                           int pieces = 0) {
        return "{\"ID\":" + std::to_string(id) + ",\"condition\":" + std::to_string(condition) +
               ",\"data1\":" + std::to_string(data1) + ",\"data2\":" + std::to_string(data2) +
               ",\"DiamondReward\":" + std::to_string(diamonds) + ",\"GoldReward\":" + std::to_string(gold) +
               ",\"TankPiece\":" + std::to_string(tank) + ",\"PieceNumber\":" + std::to_string(pieces) + "}";
    }
    static std::string Table(std::initializer_list<std::string> rows) {
        std::string s = "[";
        // The string already holds the opening bracket, so a size above 1 means a row has been
        // added and a comma is due.
        for (auto& r : rows) s += (s.size() > 1 ? "," : "") + r;
        return s + "]";
    }
    // Gives the ids of completed tasks in the order they were reported, so a test can check both
    // the order and that no task is reported twice.
    std::vector<std::string> OverTasks() {
        std::vector<std::string> out;
        for (auto& a : Calls("OverTask")) out.push_back(a[0].get<std::string>());
        return out;
    }
};

TEST_F(TaskTest, KillsOfOneKindCompleteOnceAndShowTheirProgress) {
    StageNodeModule* m = WithTasks(Table({Row(2001, 3, 6, 1001), Row(3001, 3, 2, 1001), Row(4001, 3, 6, 1002)}));
    TaskState& s0 = *m->Slot(0);
    // Five kills of kind 1001 leave slot 0 at 5 of 6, while slot 1 finishes at the second and
    // stops at 2.
    for (int i = 0; i < 5; ++i) TaskCheck::Get().CheckWipeOutBall(1001);  // through the installed hooks
    EXPECT_FALSE(s0.isAccomplish);
    EXPECT_EQ(s0.totalNum, 5);
    EXPECT_TRUE(m->Slot(1)->isAccomplish) << "two slots on one kind both count";
    EXPECT_EQ(m->Slot(1)->totalNum, 2) << "an accomplished slot counts no more";
    EXPECT_EQ(m->Slot(2)->totalNum, 0) << "another kind";
    TaskCheck::Get().CheckWipeOutBall(1001);
    EXPECT_TRUE(s0.isAccomplish);
    EXPECT_EQ(s0.startTotalNum, 6);
    // A seventh kill, after the task is done: the total must stay at 6 and no second OverTask may
    // be sent.
    TaskCheck::Get().CheckWipeOutBall(1001);
    EXPECT_EQ(s0.totalNum, 6);
    EXPECT_EQ(OverTasks(), (std::vector<std::string>{"3001", "2001"}));
    // No ball manager here: the kind shows as its id; the ball table names it in a battle.
    EXPECT_EQ(m->GetTaskCondition(*m->GetTaskData(0), 0), "累计消灭6个1001(6/6)[1]");
    // The map text is the condition text without the closing flag, which is [1] for an
    // accomplished task and [0] for an open one.
    EXPECT_EQ(m->GetTaskMapText(0), "累计消灭6个1001(6/6)");
    EXPECT_EQ(m->GetTaskMapText(2), "累计消灭6个1002(0/6)");
}

TEST_F(TaskTest, WinsCountByTimeAndByMode) {
    // In a mode task, data1 is one above the module type: 2 stands for hard (type 1) and 3 for
    // rapid (type 2).
    StageNodeModule* m = WithTasks(Table({Row(2001, 2, 90, 203), Row(3001, 1, 3, 203), Row(4001, 1, 2, 203)}));
    m->SetCurrGameLevel(1);
    // CheckPassNode receives just the seconds and the stage, so the mode must be set on the module
    // before the win is reported.
    m->SetHeroGame();
    m->CheckPassNode(89, 203);
    EXPECT_FALSE(m->Slot(0)->isAccomplish) << "89 s is less than the 90 the task wants";
    EXPECT_FALSE(m->Slot(1)->isAccomplish) << "a hard win is not a rapid one";
    EXPECT_TRUE(m->Slot(2)->isAccomplish);
    m->SetSpeedGame();
    m->CheckPassNode(120, 204);
    EXPECT_FALSE(m->Slot(0)->isAccomplish) << "another stage";
    m->CheckPassNode(120, 203);
    EXPECT_TRUE(m->Slot(0)->isAccomplish);
    EXPECT_TRUE(m->Slot(1)->isAccomplish);
    // For a timed win the total holds the seconds of that win, here 120, while startTotalNum
    // counts one event.
    EXPECT_EQ(m->Slot(0)->totalNum, 120);
    EXPECT_EQ(m->Slot(0)->startTotalNum, 1);
    EXPECT_EQ(m->GetTaskMapText(0), "在90时间内通关2-3关卡(120/90)");
    EXPECT_EQ(m->GetTaskCondition(*m->GetTaskData(1), 1), "在ripid模式通关2-3关卡[1]");
    // The hard win finished 4001 first; the single rapid win then finished two slots, reported in
    // slot order.
    EXPECT_EQ(OverTasks(), (std::vector<std::string>{"4001", "2001", "3001"}));
}

TEST_F(TaskTest, EachHookCountsOnlyItsOwnCondition) {
    // One row per case in slot 0; then the calls made and the progress expected.
    struct Case {
        const char* name;
        std::string row;
        std::function<void(TaskCheck&)> calls;
        int progress;
        bool done;
        std::string mapText;
    };
    // Calls with a different argument are mixed in, so a hook that ignored it would count too
    // much: skill 2 is skipped and two calls of skill 1 give 2/2. For revives the roles are
    // swapped: data1 is the way and data2 the number, so one call with way 2 gives 1/3. The last
    // row reports a win on a stage numbered like the ball kind, which must not count as a kill.
    const Case cases[] = {
        {"big skill", Row(2001, 5, 2, 1),
         [](TaskCheck& t) {
             t.CheckBigSkill(2);
             t.CheckBigSkill(1);
             t.CheckBigSkill(1);
         },
         2, true, "释放2次1大招(2/2)"},
        {"buff 3", Row(2001, 6, 2, 3),
         [](TaskCheck& t) {
             t.CheckAcquireBuff("FireIncreaseBuff");
             t.CheckAcquireBuff("ShieldBuff");
             t.CheckAcquireBuff("NoSuchBuff");
         },
         1, false, "获得2个3BUFF(1/2)"},
        {"revives for diamonds", Row(2001, 8, 2, 3),
         [](TaskCheck& t) {
             t.CheckRevive(1);
             t.CheckRevive(2);
             t.CheckRevive(1);
         },
         1, false, "通过2方式复活3次(1/3)"},
        {"ball skill: nothing calls it in a battle", Row(2001, 4, 1, 1005),
         [](TaskCheck& t) {
             t.CheckWipeOutBall(1005);
             t.CheckBigSkill(1);
         },
         0, false, "触发1次能力ID为1005的球"},
        {"combo: nothing calls it in a battle", Row(2001, 7, 10, 1),
         [](TaskCheck& t) { t.CheckRevive(1); }, 0, false, "连击达到10击1次"},
        {"kills are not wins", Row(2001, 3, 1, 1001), [](TaskCheck& t) { t.CheckPassNode(500, 1001); }, 0, false,
         "累计消灭1个1001(0/1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Slots 1 and 2 keep ids that this one-row table lacks, so slot 0 alone can progress.
        StageNodeModule* m = WithTasks("[" + c.row + "]");
        c.calls(TaskCheck::Get());
        EXPECT_EQ(m->Slot(0)->totalNum, c.progress);
        EXPECT_EQ(m->Slot(0)->isAccomplish, c.done);
        EXPECT_EQ(m->GetTaskMapText(0), c.mapText);
    }
}

TEST_F(TaskTest, TextsOfOddRowsAndTheBossSettlementsList) {
    StageNodeModule* m = WithTasks(Table({Row(2001, 1, 7, 105), Row(3001, 3, 2, 1001), Row(4001, 5, 3, 1)}));
    EXPECT_EQ(m->GetTaskMapText(0), "在7模式通关1-5关卡") << "a mode number without a name shows as a number";
    // Filled beforehand to show that GetChangeTask empties the list instead of appending to it.
    std::vector<std::string> changed{"stale"};
    m->GetChangeTask(changed);
    EXPECT_TRUE(changed.empty());
    m->CheckWipeOutBall(1001);
    m->CheckBigSkill(1);
    // Lists the slots that have progressed, in slot order; slot 0 has counted nothing and is left
    // out.
    m->GetChangeTask(changed);
    EXPECT_EQ(changed, (std::vector<std::string>{"累计消灭2个1001(1/2)[0]", "释放3次1大招(1/3)[0]"}));
    // A slot whose chain has run out has no text, no award and counts nothing.
    m->Slot(1)->id = 3999;
    EXPECT_EQ(m->GetTaskData(1), nullptr);
    m->CheckWipeOutBall(1001);
    // The 1 is left from the kill before the id was changed; the later kill adds nothing.
    EXPECT_EQ(m->Slot(1)->totalNum, 1);
    EXPECT_EQ(m->GetAwardData(1), (std::array<int, 3>{0, 0, 0}));
    EXPECT_FALSE(m->ReceiveAward(1));
}

TEST_F(TaskTest, ClaimingPaysTheRowAndMovesToTheNextTask) {
    StageNodeModule* m = WithTasks(Table({Row(2001, 3, 1, 1001), Row(3001, 3, 1, 1001, 150, 200, 4, 2),
                                          Row(3002, 5, 1, 1), Row(4001, 3, 1, 1001, 5, 6, 9, 7)}));
    PlayerModel& r = Record();
    // Copies of the starting amounts, so the checks compare what was paid and don't depend on what
    // a new record holds.
    const int diamonds = r.diamond, gold = r.gold;
    EXPECT_FALSE(m->ReceiveAward(1)) << "an open task pays nothing";
    // One kill completes all three slots, which also readies slot 2 for its claim further down.
    m->CheckWipeOutBall(1001);
    EXPECT_EQ(m->GetAwardData(1), (std::array<int, 3>{150, 200, 2}));
    ASSERT_TRUE(m->ReceiveAward(1));
    EXPECT_EQ(r.diamond, diamonds + 150);
    EXPECT_EQ(r.gold, gold + 200);
    // Tank numbers count from 1 and fragments from 0, so two pieces for tank 4 land at index 3.
    EXPECT_EQ(r.tankFragment, (std::vector<int>{0, 0, 0, 2, 0}));
    // The next task is the id plus one, with the flag and both counters reset; that open task is
    // why a second claim is refused.
    EXPECT_EQ(*r.tankDatas[1], (TaskState{3002, false, 0, 0}));
    EXPECT_FALSE(m->ReceiveAward(1)) << "claimed once";
    EXPECT_EQ(m->GetTaskMapText(1), "释放1次1大招(0/1)");
    // A row naming no tank still pays its diamonds and gold, and no fragment anywhere.
    ASSERT_TRUE(m->ReceiveAward(2));
    EXPECT_EQ(r.diamond, diamonds + 155);
    EXPECT_EQ(r.gold, gold + 206);
    // Tank 9 lies outside the five entries, so its 7 pieces are dropped and the list keeps its
    // size.
    EXPECT_EQ(r.tankFragment, (std::vector<int>{0, 0, 0, 2, 0}));
    // The id moves on even though the table has no 4002; the slot then counts as a chain that has
    // run out.
    EXPECT_EQ(r.tankDatas[2]->id, 4002);
}

TEST_F(TaskTest, TheTableSkipsBadRowsAndKeepsTheFirstOfARepeatedId) {
    StageNodeModule* m = MakeModule(100);
    EXPECT_FALSE(m->ParseTaskTable("{not json"));
    // The module had a table from loading, so a failed parse empties it rather than keeping the
    // old rows.
    EXPECT_TRUE(m->taskDict.empty());
    // Valid JSON, but a single object: the table must be an array.
    EXPECT_FALSE(m->ParseTaskTable("{\"ID\": 1}"));
    // Bad rows don't fail the table. Dropped here are a bare number, a condition given as text, a
    // second 2001 and a data1 too large for an int; 2004, after all of them, is still read.
    EXPECT_TRUE(m->ParseTaskTable(
        Table({Row(2001, 3, 5, 1001), "7", "{\"ID\":2002,\"condition\":\"3\"}", Row(2001, 5, 1, 1),
               "{\"ID\":2003,\"data1\":99999999999}", Row(2004, 6, 1, 2)})));
    ASSERT_EQ(m->taskDict.size(), 2u);
    EXPECT_EQ(m->taskDict.at(2001).condition, 3);
    EXPECT_EQ(m->taskDict.at(2004).condition, 6);
}

// The shipped table: three chains from 2001, 3001 and 4001, every task of a condition that
// something in the game counts, every award on a tank of the list.
TEST_F(TaskTest, TheDefaultTableHoldsThreeChainsThatCanProgress) {
    // No table is parsed here, so the checks run on the one the module loads by itself.
    StageNodeModule* m = MakeModule(100);
    ASSERT_FALSE(m->taskDict.empty());
    for (int first : {2001, 3001, 4001}) {
        SCOPED_TRACE(first);
        int length = 0;
        // Walks the ids as claims do, one at a time, and stops at the first gap, so a missing row
        // would cut the chain short.
        for (int id = first; m->taskDict.count(id); ++id, ++length) {
            const TaskData& d = m->taskDict.at(id);
            // Conditions 4 and 7 are left out because nothing in a battle reports them, and a task
            // of that kind would block its chain.
            EXPECT_TRUE(d.condition == 1 || d.condition == 2 || d.condition == 3 || d.condition == 5 ||
                        d.condition == 6 || d.condition == 8)
                << id;
            // The range 2 to 5 maps to fragment indices 1 to 4, inside the five entries of the
            // record.
            EXPECT_GE(d.TankPiece, 2) << id;
            EXPECT_LE(d.TankPiece, 5) << id;
            EXPECT_GT(d.DiamondReward + d.GoldReward + d.PieceNumber, 0) << id;
        }
        EXPECT_GE(length, 3);
    }
    EXPECT_EQ(m->GetTaskData(0)->ID, 2001);
    EXPECT_FALSE(m->GetTaskMapText(0).empty());
}

}  // namespace
