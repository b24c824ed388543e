/*
 * Keeps the map selection, the start of a stage and the task slots in step with the saved player
 * record. Most methods work on the selected map and its mode flags, which together pick one saved
 * position. A start runs from CheckStartGame through StartGame to EnterStage, directly or after a
 * jump video, and EnterStage sets the chapter before anything that reads it. During battle the
 * Check hooks advance the slots, and ReceiveAward later pays a finished slot and moves it on.
 * LoadOtherModel has to run after the save is read, because it fills gaps in the record's arrays
 * and selects a map from the record.
 */
#include "screens/stagemap/StageNodeModule.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "battle/balls/BallMgr.h"
#include "battle/flow/BattleModel.h"
#include "battle/flow/RenderControl.h"
#include "battle/flow/StageMgr.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/PlayerModel.h"
#include "framework/host/AppCallUm.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/menu/MainMenuModule.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/results/SettlementModule.h"
#include "screens/shop/ShopNodeModule.h"
#include "screens/upgrade/UpgradeNodeModule.h"

using nlohmann::json;

VT_REGISTER_UI_MODULE(StageNodeModule, 3);

namespace {

// The buff classes in the order their numbers count (1-based).
constexpr std::string_view kBuffNames[] = {"ShieldBuff", "FrozenBuff", "FireIncreaseBuff", "SeperateBuff"};

// Splits a stage id into map key and level: 305 becomes "3-5".
std::string StageText(int stageId) { return fmt::format("{0}-{1}", stageId / 100, stageId % 100); }

}  // namespace

// ---- TaskData ----

int TaskData::Get(std::string_view field) const {
    // GetAwardData reads its columns through these names, so a name in awardName that matches none
    // of them shows as an award of 0 without any error.
    if (field == "ID") return ID;
    if (field == "condition") return condition;
    if (field == "data1") return data1;
    if (field == "data2") return data2;
    if (field == "GoldReward") return GoldReward;
    if (field == "DiamondReward") return DiamondReward;
    if (field == "TankPiece") return TankPiece;
    if (field == "PieceNumber") return PieceNumber;
    return 0;
}

// ---- life ----

StageNodeModule::StageNodeModule() = default;

// LoadData installed this object as the receiver of the task hooks; it has to be withdrawn before
// the object is gone.
StageNodeModule::~StageNodeModule() { TaskCheck::Uninstall(this); }

void StageNodeModule::LoadData() {
    TaskJson();
    UIModuleMgr* mgr = UIModuleMgr::Instance();
    mainMenuModule = mgr->GetModule<MainMenuModule>();
    upgradeNodeModule = mgr->GetModule<UpgradeNodeModule>();
    mapModuleState = {};
    watchADS.Init(4, EventName::GIVE_ADS_4, EventName::GIVE_NO_ADS_4);
    TaskCheck::Install(this);
}

void StageNodeModule::LoadOtherModel() {
    PlayerModel* record = Record();
    if (record) {
        // Slots and saved positions are the record's own arrays: made here when missing so
        // every later read and write goes to what is saved.
        if (record->tankDatas.size() < size_t(TASK_SLOTS)) record->tankDatas.resize(TASK_SLOTS);
        // Called for its side effect: an empty slot is created with its first task id.
        for (int i = 0; i < TASK_SLOTS; ++i) Slot(i);
        if (record->mapPassStates.size() < size_t(MAP_COUNT)) record->mapPassStates.resize(MAP_COUNT);
        for (auto& m : record->mapPassStates) {
            if (!m) m = MapPassState();
            if (m->passState.size() < MapPassState::kModes) m->passState.resize(MapPassState::kModes, 0);
        }
    }
    // With every map cleared GameLevel gives 5, one past the end, and the setter then selects the
    // last map, 4.
    SetCurrGameLevel(GameLevel());
    CheckWatchADSTime();
}

PlayerModel* StageNodeModule::Record() {
    BattleModel* model = BattleModel::Instance();
    return model ? model->GetPlayerModel() : nullptr;
}

// ---- maps ----

int StageNodeModule::LevelCount(int map) {
    // Maps count from 0 here, while the stage table's keys count from 1.
    StageMgr* stages = StageMgr::Instance();
    return stages ? stages->GetMaxLevelByKey(map + 1) : 0;
}

// Derives the frontier map from the highest stage won. If key 1 has 20 levels, chapter 119 gives
// map 0 and chapter 120 gives map 1. The test for level 0 matters when no stage table is present:
// LevelCount is then 0, and a new record at 100 would otherwise count as having cleared its first
// map.
int StageNodeModule::GameLevel() const {
    PlayerModel* record = Record();
    int chapter = record ? record->chapter : 100;
    int key = chapter / 100;
    int level = chapter % 100;
    return level != 0 && level == LevelCount(key - 1) ? key : key - 1;
}

// Levels already won on the frontier map. Winning a map's last level moves the frontier to the
// next map, where nothing is won yet, so the result drops to 0.
int StageNodeModule::MapLevel() const {
    PlayerModel* record = Record();
    int chapter = record ? record->chapter : 100;
    int level = chapter % 100;
    return level != 0 && level == LevelCount(chapter / 100 - 1) ? 0 : level;
}

// Keeps the selection between 0 and MAP_COUNT - 1, since it indexes the mode flags, the saved
// positions and mapId without a further check. A value out of range still changes the selection,
// to the nearest end.
bool StageNodeModule::SetCurrGameLevel(int value) {
    if (value < 0) {
        currGameLevel = 0;
        return false;
    }
    if (value >= MAP_COUNT) {
        currGameLevel = MAP_COUNT - 1;
        return false;
    }
    currGameLevel = value;
    return true;
}

// ---- modes ----

int StageNodeModule::GetModuleType() const {
    // The result indexes both the saved positions and moduleName, so these numbers must keep
    // matching the order of the two. The setters below clear the other flag when they toggle one,
    // so they never lead to 3.
    const MapModuleState& s = mapModuleState[size_t(currGameLevel)];
    if (s.isHero && s.isSpeed) return 3;
    if (s.isHero) return 1;
    if (s.isSpeed) return 2;
    return 0;
}

// A toggle: a second call on the same map brings back normal mode. Since the mode picks the saved
// position, this also changes which position is read and written from here on.
void StageNodeModule::SetHeroGame() {
    MapModuleState& s = mapModuleState[size_t(currGameLevel)];
    s.isHero = !s.isHero;
    s.isSpeed = false;
}

void StageNodeModule::SetSpeedGame() {
    MapModuleState& s = mapModuleState[size_t(currGameLevel)];
    s.isSpeed = !s.isSpeed;
    s.isHero = false;
}

void StageNodeModule::SetNormalGame() { mapModuleState[size_t(currGameLevel)] = {}; }

bool StageNodeModule::GetHeroGame() const { return mapModuleState[size_t(currGameLevel)].isHero; }

bool StageNodeModule::GetSpeedGame() const { return mapModuleState[size_t(currGameLevel)].isSpeed; }

// ---- saved positions ----

std::vector<int>* StageNodeModule::PassStates() const {
    PlayerModel* record = Record();
    if (!record) return nullptr;
    if (record->mapPassStates.size() < size_t(MAP_COUNT)) record->mapPassStates.resize(MAP_COUNT);
    auto& entry = record->mapPassStates[size_t(currGameLevel)];
    if (!entry) entry = MapPassState();
    if (entry->passState.size() < MapPassState::kModes) entry->passState.resize(MapPassState::kModes, 0);
    return &entry->passState;
}

int StageNodeModule::GetCurrMapLevel() const {
    std::vector<int>* states = PassStates();
    if (!states) return 0;
    int value = (*states)[size_t(GetModuleType())];
    // A position the map lacks would continue into a stage the table does not have.
    return value >= 0 && value < LevelCount(currGameLevel) ? value : 0;
}

void StageNodeModule::SetCurrMapLevel() {
    // Positions count from 0, so chapter 207 is stored as 6. The value comes from the battle's
    // current chapter but goes to the selected map and mode, so the chapter must be set first and
    // must belong to that map.
    if (std::vector<int>* states = PassStates()) (*states)[size_t(GetModuleType())] = BattleModel::Instance()->Chapter() % 100 - 1;
}

void StageNodeModule::ResetCurrMapLevel() {
    if (std::vector<int>* states = PassStates()) (*states)[size_t(GetModuleType())] = 0;
}

void StageNodeModule::SetNextGameLevel() {
    // The reset works on the selected map, so it has to come before the selection moves on. On the
    // last map the selection then stays where it is.
    ResetCurrMapLevel();
    SetCurrGameLevel(currGameLevel + 1);
}

std::string StageNodeModule::GetCurrGameLevelAndMapLevel() const {
    // Both numbers are kept from 0 and shown from 1: map 2 with position 6 reads "3-7".
    return fmt::format("{0}-{1}", currGameLevel + 1, GetCurrMapLevel() + 1);
}

std::string StageNodeModule::GetPassLevel() const {
    if (IsCleared(currGameLevel)) return "已通关";
    if (!IsUnlocked(currGameLevel)) return "未解锁";
    // Only the frontier map gets this far, which is the map MapLevel speaks of. The first number
    // is the level to be played next: with 7 of 20 won it shows "8/20".
    return fmt::format("{0}/{1}", MapLevel() + 1, LevelCount(currGameLevel));
}

std::string StageNodeModule::GetCurrModuleId() const {
    int type = GetModuleType();
    std::string chapter = std::to_string(BattleModel::Instance()->Chapter());
    return type == 0 ? chapter : moduleName[size_t(type)] + "_" + chapter;
}

// ---- jump videos and the start ----

bool StageNodeModule::IsCanWatchADS() { return adsJumpNumber > 0 && watchADS.IsCan(); }

void StageNodeModule::CheckWatchADSTime() {
    PlayerModel* record = Record();
    if (!record) return;
    int daily = 0;
    if (auto* shop = UIModuleMgr::Instance()->GetModule<ShopNodeModule>()) daily = shop->GetVideoJump();
    // The quota is refilled in the record first and then copied into the members, which
    // IsCanWatchADS reads. Without the shop module the daily number passed on is 0.
    DailyQuota::Refill(record->adsJumpTime, record->adsJumpNumber, daily);
    adsJumpNumber = record->adsJumpNumber;
    adsJumpTime = record->adsJumpTime ? GameClock::Parse(*record->adsJumpTime) : std::nullopt;
}

void StageNodeModule::CheckStartGame(const std::function<void()>& action) {
    if (!IsUnlocked(currGameLevel)) return;
    // Position 0 is level 1, so there is nothing to continue. On the frontier map with no video to
    // offer, a saved position is passed over as well, and the fresh start below overwrites it with
    // 0.
    if (GetCurrMapLevel() != 0 && (IsCleared(currGameLevel) || IsCanWatchADS())) {
        if (action) action();
        return;
    }
    StartGame(true);
}

void StageNodeModule::StartGame(bool isInitLevel) {
    if (!IsUnlocked(currGameLevel)) return;
    if (isInitLevel) {
        // A refused first battle hands over to the menu instead.
        if (!EnterStage(1)) UIMgr::Instance()->OpenPanel<MainMenuPanel>(true);
    } else if (IsCleared(currGameLevel)) {
        // Saved positions count from 0 and levels from 1, hence the added 1.
        EnterStage(GetCurrMapLevel() + 1);
    } else {
        PlayJumpVideo();
    }
}

void StageNodeModule::PlayJumpVideo() {
    // The map selected when the video was asked for is the one continued; the reward may come
    // back frames later.
    const int map = currGameLevel;
    // The quota is spent in this callback, so asking for a video costs nothing until the reward
    // comes. The map is captured, but the mode is not: the level continued is the one saved for
    // the mode that map has when the reward arrives.
    watchADS.PlayWatch([this, map](const EventArg&) {
        PlayerModel* record = Record();
        if (!record) return;
        DailyQuota::Spend(record->adsJumpTime, record->adsJumpNumber);
        adsJumpNumber = record->adsJumpNumber;
        adsJumpTime = GameClock::Now();
        // EnterStage and GetCurrMapLevel both work on the selected map, so the selection is
        // restored before either runs.
        SetCurrGameLevel(map);
        EnterStage(GetCurrMapLevel() + 1);
    });
}

// Carries the start from the permission check to the run's report. The stage id joins map key and
// level: level 7 of map 2 is 7 + 200 + 100 = 307.
bool StageNodeModule::EnterStage(int level) {
    // A stage that cannot be played is refused here, before anything of the road has run.
    const int stageId = level + 100 * currGameLevel + 100;
    // Without a stage manager there is nobody to refuse, and the start goes ahead.
    if (StageMgr* stages = StageMgr::Instance(); stages && !stages->StartAllowed(stageId)) return false;
    if (RenderControl* render = RenderControl::instance.get()) render->InitRender(mapId[size_t(currGameLevel)]);
    BattleModel* model = BattleModel::Instance();
    // SetCurrMapLevel and GetCurrModuleId both read the chapter back from the model, so it is set
    // before them.
    model->SetChapter(stageId);
    SetCurrMapLevel();
    // startTotalNum counts the progress of this run alone and starts again here; totalNum carries
    // on from run to run. GetChangeTask uses the first to find the tasks that moved.
    for (int i = 0; i < TASK_SLOTS; ++i)
        if (TaskState* s = Slot(i)) s->startTotalNum = 0;
    UIMgr* ui = UIMgr::Instance();
    ui->ClosePanel();  // the main menu, when the start comes from the map
    ui->OpenPanel("BattlePanel");
    EventMgr::DispachEvent(EventName::START_CHAPTER);
    EventMgr::DispachEvent(EventName::UPDATE_CAR);
    if (AudioMgr* audio = AudioMgr::Instance()) audio->StartMusic();
    if (auto* settlement = UIModuleMgr::Instance()->GetModule<SettlementModule>()) settlement->SetStartTaskTime();
    AppCallUm* um = AppCallUm::GetInstance();
    if (um) um->StartLevel(GetCurrModuleId());
    PlayerModel* record = Record();
    // The battle is already open by now, so a missing record only skips the first-time reports and
    // still counts as a start.
    if (!record) return true;
    const int type = GetModuleType();
    // Each flag in the record lets its report go out once. The number reported is the record's
    // highest stage won, not the stage being entered.
    if (type == 2 && !record->First_enterRipid) {
        if (um) um->First_enterRipid(std::to_string(record->chapter));
        record->First_enterRipid = true;
    } else if (type == 1 && !record->First_enterHard) {
        if (um) um->First_enterHard(std::to_string(record->chapter));
        record->First_enterHard = true;
    }
    return true;
}

// ---- tasks ----

void StageNodeModule::TaskJson() {
    // Cleared before loading, so a missing asset leaves no rows of an earlier table behind. With
    // no rows, GetTaskData gives null and the hooks pass over every slot.
    taskDict.clear();
    auto* text = ResourceMgr::Load<engine::TextAsset>(TASK_TABLE);
    if (!text) {
        engine::Debug::LogError(std::string("发生错误: no task table ") + TASK_TABLE);
        return;
    }
    ParseTaskTable(text->text);
}

bool StageNodeModule::ParseTaskTable(std::string_view text) {
    taskDict.clear();
    json doc;
    if (!engine::Resources::ParseJson(std::string(text), TASK_TABLE, "task table", doc)) return false;
    if (!doc.is_array()) {
        engine::Debug::LogError("解析错误: the task table is not a list");
        return false;
    }
    // The names and the pointers in out below are matched by position. A new column has to be
    // added at the same place in both lists.
    static constexpr const char* kFields[] = {"ID", "condition", "data1", "data2",
                                              "GoldReward", "DiamondReward", "TankPiece", "PieceNumber"};
    for (size_t i = 0; i < doc.size(); ++i) {
        const json& row = doc[i];
        if (!row.is_object()) {
            engine::Debug::LogError("解析错误: task row " + std::to_string(i) + " is not an object");
            continue;
        }
        TaskData d;
        int* out[] = {&d.ID, &d.condition, &d.data1, &d.data2, &d.GoldReward, &d.DiamondReward, &d.TankPiece,
                      &d.PieceNumber};
        bool ok = true;
        for (size_t f = 0; f < std::size(kFields); ++f) {
            auto it = row.find(kFields[f]);
            // An absent column keeps its 0. This holds for ID too, so a row without one is filed
            // under 0.
            if (it == row.end()) continue;
            if (!it->is_number_integer() || it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX) {
                engine::Debug::LogError("解析错误: task row " + std::to_string(i) + ": field " + kFields[f] +
                                        " is not an integer");
                ok = false;
                break;
            }
            *out[f] = int(it->get<int64_t>());
        }
        // One bad column drops the whole row, so no task is stored half filled.
        if (!ok) continue;
        if (!taskDict.emplace(d.ID, d).second)
            engine::Debug::LogError("解析错误: task id " + std::to_string(d.ID) + " appears twice; the first row is kept");
    }
    return true;
}

// Const, yet it can write: a missing slot is created in the record. The pointer leads into the
// saved array and is lost if that array is resized.
TaskState* StageNodeModule::Slot(int index) const {
    if (index < 0 || index >= TASK_SLOTS) return nullptr;
    PlayerModel* record = Record();
    if (!record) return nullptr;
    if (record->tankDatas.size() < size_t(TASK_SLOTS)) record->tankDatas.resize(TASK_SLOTS);
    auto& slot = record->tankDatas[size_t(index)];
    if (!slot) {
        slot = TaskState();
        // Each slot walks its own run of ids. The three start at 2001, 3001 and 4001, and
        // ReceiveAward raises them by one.
        slot->id = 2001 + 1000 * index;
    }
    return &*slot;
}

const TaskData* StageNodeModule::GetTaskData(int index) const {
    TaskState* s = Slot(index);
    if (!s) return nullptr;
    // An id without a row is normal once a slot has gone past its last task. Null then makes the
    // hooks and the texts skip that slot.
    auto it = taskDict.find(s->id);
    return it == taskDict.end() ? nullptr : &it->second;
}

bool StageNodeModule::GetTaskAccomplish(int index) const {
    TaskState* s = Slot(index);
    return s && s->isAccomplish;
}

void StageNodeModule::OverTask(const TaskState& state) {
    if (AppCallUm* um = AppCallUm::GetInstance()) um->OverTask(std::to_string(state.id));
}

// The shared step of the counting hooks. counts decides whether this event matters to a slot's
// task, and done is asked after the counters have gone up, so it sees the new total. One event can
// advance several slots. A finished slot stands still until its award is taken.
void StageNodeModule::Count(int condition, const std::function<bool(const TaskData&)>& counts,
                            const std::function<bool(const TaskData&, const TaskState&)>& done) {
    for (int i = 0; i < TASK_SLOTS; ++i) {
        TaskState* s = Slot(i);
        const TaskData* d = GetTaskData(i);
        if (!s || !d || s->isAccomplish || d->condition != condition || !counts(*d)) continue;
        ++s->totalNum;
        ++s->startTotalNum;
        if (done(*d, *s)) {
            s->isAccomplish = true;
            OverTask(*s);
        }
    }
}

// Called with a stage that was passed; data2 of the task must name that stage. The conditions
// handled here finish in a single event rather than by adding up, which is why this does not go
// through Count.
void StageNodeModule::CheckPassNode(int value1, int value2) {
    for (int i = 0; i < TASK_SLOTS; ++i) {
        TaskState* s = Slot(i);
        const TaskData* d = GetTaskData(i);
        if (!s || !d || s->isAccomplish || d->data2 != value2) continue;
        if (d->condition == 2 && value1 >= d->data1) {
            s->isAccomplish = true;
            ++s->startTotalNum;
            s->totalNum = value1;
        } else if (d->condition == 1) {
            // In the table the modes count from 1 (1 normal, 2 hard, 3 rapid), one higher than the
            // numbers of GetModuleType. The flags read are those of the selected map.
            const MapModuleState& m = mapModuleState[size_t(currGameLevel)];
            bool match = (d->data1 == 1 && !m.isHero && !m.isSpeed) || (d->data1 == 2 && m.isHero) ||
                         (d->data1 == 3 && m.isSpeed);
            if (!match) continue;
            s->isAccomplish = true;
            ++s->startTotalNum;
        } else {
            // Tasks of other conditions may share this data2 value. They leave here, so OverTask
            // below reports only slots that were finished in this call.
            continue;
        }
        OverTask(*s);
    }
}

void StageNodeModule::CheckWipeOutBall(int ballId) {
    // Conditions 3 to 6 share one layout: data2 names what is counted and data1 how many are
    // needed.
    Count(3, [ballId](const TaskData& d) { return d.data2 == ballId; },
          [](const TaskData& d, const TaskState& s) { return s.totalNum >= d.data1; });
}

void StageNodeModule::CheckBallSkill(int ballId) {
    Count(4, [ballId](const TaskData& d) { return d.data2 == ballId; },
          [](const TaskData& d, const TaskState& s) { return s.totalNum >= d.data1; });
}

void StageNodeModule::CheckBigSkill(int skillId) {
    Count(5, [skillId](const TaskData& d) { return d.data2 == skillId; },
          [](const TaskData& d, const TaskState& s) { return s.totalNum >= d.data1; });
}

void StageNodeModule::CheckAcquireBuff(std::string_view sBuffId) {
    // An unlisted name becomes 0, which matches only a row whose data2 is 0.
    const int buff = GetBuffId(sBuffId);
    Count(6, [buff](const TaskData& d) { return d.data2 == buff; },
          [](const TaskData& d, const TaskState& s) { return s.totalNum >= d.data1; });
}

void StageNodeModule::CheckDoubleHit(int hitNum) {
    // Here the two columns swap roles: data1 is the combo length and data2 the number of times.
    // With 10 and 3, combos of 12, 8, 15 and 10 count the first, third and fourth, and the last
    // one finishes the task.
    Count(7, [hitNum](const TaskData& d) { return hitNum >= d.data1; },
          [](const TaskData& d, const TaskState& s) { return s.totalNum >= d.data2; });
}

void StageNodeModule::CheckRevive(int type) {
    // data1 is the way of reviving and must match exactly; data2 is the number of revivals needed.
    Count(8, [type](const TaskData& d) { return d.data1 == type; },
          [](const TaskData& d, const TaskState& s) { return s.totalNum >= d.data2; });
}

int StageNodeModule::GetBuffId(std::string_view name) {
    // The task table refers to buffs by these numbers, so changing the order of kBuffNames changes
    // what existing rows ask for.
    for (size_t i = 0; i < std::size(kBuffNames); ++i)
        if (kBuffNames[i] == name) return int(i) + 1;
    return 0;
}

// Fills the two text values of the pattern and a progress pair. value3 is the progress and value4
// the target; if both stay 0, GetTaskCondition shows no counter. The default texts are the plain
// numbers, and the cases replace those that have something better to show.
void StageNodeModule::GetTaskShowCondition(const TaskData& data, const TaskState& state, std::string& value1,
                                           std::string& value2, int& value3, int& value4) const {
    value1 = std::to_string(data.data1);
    value2 = std::to_string(data.data2);
    value3 = 0;
    value4 = 0;
    switch (data.condition) {
        case 1:
            // Only the four mode numbers have names; any other shows as it stands.
            if (data.data1 >= 1 && data.data1 <= int(moduleName.size())) value1 = moduleName[size_t(data.data1 - 1)];
            value2 = StageText(data.data2);
            break;
        case 2:
            value2 = StageText(data.data2);
            value3 = state.totalNum;
            value4 = data.data1;
            break;
        case 3: {
            BallMgr* balls = BallMgr::instance.get();
            value2 = balls ? balls->GetBallNameByID(data.data2) : std::to_string(data.data2);
            value3 = state.totalNum;
            value4 = data.data1;
            break;
        }
        case 5:
        case 6:
            value3 = state.totalNum;
            value4 = data.data1;
            break;
        // The target comes from data2 here, just as CheckRevive counts towards data2.
        case 8:
            value3 = state.totalNum;
            value4 = data.data2;
            break;
        default:  // 4 and 7 show only their flag
            break;
    }
}

std::string StageNodeModule::GetTaskCondition(const TaskData& data, int index) const {
    TaskState* s = Slot(index);
    TaskState empty;
    // Without a player record the text is still built, with progress and flag from a blank state.
    const TaskState& state = s ? *s : empty;
    std::string v1, v2;
    int progress = 0, target = 0;
    GetTaskShowCondition(data, state, v1, v2, progress, target);
    const std::string& pattern =
        data.condition >= 1 && data.condition <= 8 ? taskCondition[size_t(data.condition)] : taskCondition[0];
    // The pattern is chosen at run time, so fmt cannot check it while compiling. A condition
    // outside 1 to 8 takes the empty pattern and leaves only the flag.
    std::string base = fmt::format(fmt::runtime(pattern), v1, v2);
    // In this form the flag comes from the numbers and not from isAccomplish: 4 of 10 ends in
    // "(4/10)[0]", 10 of 10 in "(10/10)[1]".
    if (progress != 0 || target != 0)
        return base + fmt::format("({0}/{1})[{2}]", progress, target, progress >= target ? 1 : 0);
    return base + fmt::format("[{0}]", state.isAccomplish ? 1 : 0);
}

std::string StageNodeModule::GetTaskMapText(int index) const {
    const TaskData* d = GetTaskData(index);
    if (!d) return {};
    std::string text = GetTaskCondition(*d, index);
    // The flag is exactly three ASCII bytes, "[0]" or "[1]", so cutting by bytes cannot split a
    // Chinese character before it. A longer flag in GetTaskCondition would need this number
    // changed.
    return text.size() >= 3 ? text.substr(0, text.size() - 3) : text;
}

void StageNodeModule::GetChangeTask(std::vector<std::string>& taskList) const {
    taskList.clear();
    for (int i = 0; i < TASK_SLOTS; ++i) {
        TaskState* s = Slot(i);
        const TaskData* d = GetTaskData(i);
        // EnterStage sets startTotalNum to 0, so this picks the tasks that made progress since the
        // latest start, finished ones included.
        if (s && d && s->startTotalNum > 0) taskList.push_back(GetTaskCondition(*d, i));
    }
}

std::array<int, 3> StageNodeModule::GetAwardData(int index) const {
    std::array<int, 3> out{};
    if (const TaskData* d = GetTaskData(index))
        for (size_t j = 0; j < out.size(); ++j) out[j] = d->Get(awardName[j]);
    return out;
}

// Pays first and moves on after, because the row is found through the slot's id. If the id has no
// row, nothing is paid, but the slot still advances and the result is true.
bool StageNodeModule::ReceiveAward(int index) {
    TaskState* s = Slot(index);
    if (!s || !s->isAccomplish) return false;
    if (const TaskData* d = GetTaskData(index)) {
        if (mainMenuModule) {
            mainMenuModule->AddDiamond(d->DiamondReward);
            mainMenuModule->AddGold(d->GoldReward);
        }
        // A row naming no tank of the list still pays its diamonds and gold.
        PlayerModel* record = Record();
        // Without a record the fixed tank count stands in as the upper bound for TankPiece, which
        // counts from 1.
        const int tanks = record ? int(record->tankFragment.size()) : int(PlayerModel::kTanks);
        if (d->TankPiece >= 1 && d->TankPiece <= tanks) {
            if (upgradeNodeModule) upgradeNodeModule->SetTankFragment(d->TankPiece, d->PieceNumber);
        } else {
            engine::Debug::LogError("task " + std::to_string(d->ID) + ": TankPiece " + std::to_string(d->TankPiece) +
                                    " names no tank; no fragment given");
        }
    }
    ++s->id;
    // Clearing the flag is what stops a second payment: the next call returns false until the new
    // task is finished. Both counters restart so the new task inherits no progress.
    s->isAccomplish = false;
    s->startTotalNum = 0;
    s->totalNum = 0;
    return true;
}
