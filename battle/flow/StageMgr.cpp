/*
 * Runs a stage from its table: which balls come, when each wave starts, and the boss. Awake loads
 * the normal and hard tables, and OnInit prepares a stage by choosing the table, dealing the ball
 * queue and resetting the wave state. BattleStage then moves that state on with each call and
 * starts the CreateBall routine for a wave, which takes its balls from the front of the queue.
 * Queue and routine agree only because both go through the waves in the same order. The current
 * stage is not stored but looked up from BattleModel's chapter and the active table.
 */
#include "battle/flow/StageMgr.h"

#include <fmt/format.h>

#include "battle/balls/BallMgr.h"
#include "battle/balls/BallType.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleModel.h"
#include "battle/skills/SkillMgr.h"
#include "bosses/BossMgr.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/ui/StageSelection.h"
#include "framework/ui/UIModuleMgr.h"

VT_REGISTER_COMPONENT(StageMgr)

namespace {
engine::Ref<StageMgr> g_instance;
// BossData returns a reference, so it needs an object that lives on when there is no current
// stage.
const StageJsonData_Boss kNoBoss{};
// Spawn height when a kind has no row in the ball table (the table should cover every kind).
constexpr float kFallbackSpawnHeight = 10.0f;
}  // namespace

StageMgr* StageMgr::Instance() { return g_instance.get(); }

// A copy runs no routine of the original's.
StageMgr::StageMgr(const StageMgr& o)
    : engine::MonoBehaviour(o),
      waveCount(o.waveCount),
      stageNodeModule(o.stageNodeModule),
      stageMaxDict(o.stageMaxDict),
      chapterType(o.chapterType),
      ballQuantity(o.ballQuantity),
      time(o.time),
      waveState(o.waveState),
      ballQueue(o.ballQueue),
      createTime(o.createTime),
      isCreatingBall(false),
      gameMode(o.gameMode),
      activeTable_(o.activeTable_) {
    stageDatas[0] = o.stageDatas[0];
    stageDatas[1] = o.stageDatas[1];
}

void StageMgr::Awake() {
    g_instance = this;
    auto* normal = ResourceMgr::Load<engine::TextAsset>("Util/NormalStage");
    auto* hard = ResourceMgr::Load<engine::TextAsset>("Util/HardStage");
    if (!normal) engine::Debug::LogError("stage table Util/NormalStage is missing");
    if (!hard) engine::Debug::LogError("stage table Util/HardStage is missing");
    // A missing table is passed as empty text, which LoadTables skips, so it is logged once as
    // missing and not again as bad JSON.
    LoadTables(normal ? std::string_view(normal->text) : std::string_view(),
               hard ? std::string_view(hard->text) : std::string_view());
    gameMode = GameMode::NORMAL;
    activeTable_ = 0;
}

// If the module is not found, HeroGame and SpeedGame both answer false and stages run in normal
// mode at normal speed.
void StageMgr::Start() { stageNodeModule = UIModuleMgr::Instance()->GetModuleAs<StageSelection>("StageNodeModule"); }

void StageMgr::OnDestroy() {
    if (g_instance.get() == this) g_instance.reset();
}

// Replaces both tables, so pointers handed out by CurrentStage, GetWaveData and the like end here.
// The highest level per key comes from the normal table alone and also serves the hard mode.
void StageMgr::LoadTables(std::string_view normalText, std::string_view hardText) {
    stageDatas[0].clear();
    stageDatas[1].clear();
    stageMaxDict.clear();
    if (!normalText.empty()) {
        for (auto& s : StageDataList::Parse(normalText, "Util/NormalStage").stageDataList) {
            // Taken out first, because the stage is moved away in the next statement.
            int id = s.StageID;
            // The first stage with an id stays and later ones are dropped.
            if (!stageDatas[0].emplace(id, std::move(s)).second) {
                engine::Debug::LogError(fmt::format("stage table Util/NormalStage: stage {} refused: listed twice", id));
                continue;
            }
            // Stages 101, 102 and 105 give key 1 the highest level 5, whether or not the levels
            // between are listed.
            int key = id / 100, level = id % 100;
            auto it = stageMaxDict.find(key);
            if (it == stageMaxDict.end()) stageMaxDict.emplace(key, level);
            else if (level > it->second) it->second = level;
        }
    }
    if (!hardText.empty()) {
        for (auto& s : StageDataList::Parse(hardText, "Util/HardStage").stageDataList) {
            int id = s.StageID;
            if (!stageDatas[1].emplace(id, std::move(s)).second)
                engine::Debug::LogError(fmt::format("stage table Util/HardStage: stage {} refused: listed twice", id));
        }
    }
}

// Checks a stage without starting it or changing any state. The first obstacle decides, and its
// text goes to why unless that is null.
bool StageMgr::CanPlayStage(int stageId, bool hard, std::string* why) const {
    auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    const auto& table = stageDatas[hard ? 1 : 0];
    const char* tableName = hard ? "Util/HardStage" : "Util/NormalStage";
    auto it = table.find(stageId);
    if (it == table.end()) return refuse(fmt::format("stage {} is not in {}", stageId, tableName));
    const StageJsonData& stage = it->second;
    int balls = 0;
    for (const StageJsonData_Wave& wave : stage.Wave) {
        balls += wave.Quantity;
        if (wave.Quantity > 0 && wave.BallData.empty())
            return refuse(fmt::format("stage {} of {} has a wave with balls but no ball kinds", stageId, tableName));
        for (const StageJsonData_Wave_BallData& entry : wave.BallData) {
            int index = entry.BallID - StageLimits::kFirstBallId;
            // Parse checks the id against fixed limits, this against the names that exist.
            // CreateBall indexes the names without a test of its own and relies on it.
            if (index < 0 || index >= int(BallType::BALL_NAME.size()))
                return refuse(fmt::format("stage {} of {} names ball kind {}, which does not exist", stageId,
                                          tableName, entry.BallID));
            if (!BallTemplateExists(BallType::BALL_NAME[size_t(index)]))
                return refuse(fmt::format("stage {} of {} names ball kind {} ({}), which has no template", stageId,
                                          tableName, entry.BallID, BallType::BALL_NAME[size_t(index)]));
        }
    }
    if (balls == 0) return refuse(fmt::format("stage {} of {} has no balls", stageId, tableName));
    // The boss comes on the last level of a map (by the normal table's levels).
    auto max = stageMaxDict.find(stageId / 100);
    // Other levels are not held up by a missing boss template.
    if (max != stageMaxDict.end() && max->second == stageId % 100) {
        if (!BossTemplateExists(stage.Boss.GetBossType()))
            return refuse(fmt::format("stage {} of {} is a boss stage and its boss {} has no template", stageId,
                                      tableName, stage.Boss.GetBossType()));
    }
    return true;
}

bool StageMgr::BallTemplateExists(std::string_view kind) const {
    engine::GameObject* proto = engine::Resources::TryLoad<engine::GameObject>("Ball/" + std::string(kind));
    // A template that lacks the BaseBall component counts as missing.
    return proto && proto->GetComponent<BaseBall>();
}

bool StageMgr::BossTemplateExists(std::string_view kind) const {
    return engine::Resources::TryLoad<engine::GameObject>("Boss/" + std::string(kind)) != nullptr;
}

bool StageMgr::StartAllowed(int stageId) const {
    std::string why;
    // Asks the selection for the mode and not gameMode, which still has the mode of the last stage
    // until OnInit runs.
    if (CanPlayStage(stageId, HeroGame(), &why)) return true;
    engine::Debug::LogError("stage start refused: " + why);
    return false;
}

bool StageMgr::HeroGame() const { return stageNodeModule && stageNodeModule->GetHeroGame(); }
bool StageMgr::SpeedGame() const { return stageNodeModule && stageNodeModule->GetSpeedGame(); }

// The order matters: the old routines stop before the queue is dealt anew, and the table is chosen
// before PreloadBall and CurrentStage look into it.
void StageMgr::OnInit() {
    // Whatever the last stage was still spawning ends with it.
    if (spawnRoutine_) StopCoroutine(spawnRoutine_);
    spawnRoutine_ = {};
    // The boss routine is started by name, so it is stopped by name.
    StopCoroutine("CreateBoss");
    // A stopped CreateBall does not reach its last line, which clears this flag. Left set, it
    // would make BattleStage return early for the whole stage.
    isCreatingBall = false;

    if (HeroGame()) {
        gameMode = GameMode::HERO;
        activeTable_ = 1;
    } else {
        gameMode = GameMode::NORMAL;
        activeTable_ = 0;
    }
    PreloadBall(ballQueue);
    time = 0.0f;
    waveCount = 0;
    if (SkillMgr* skills = SkillMgr::Instance()) skills->OnInit();
    waveState = WaveState::NORMAL;
    chapterType = GetCurrIsMaxLevel() ? ChapterType::BOSS : ChapterType::NORMAL;
    if (!CurrentStage()) {
        engine::Debug::LogError(fmt::format("stage {} is not in the {} stage table; it has no waves", StageID(),
                                            activeTable_ == 0 ? "normal" : "hard"));
        // In this state BattleStage does nothing.
        waveState = WaveState::NULL_;
    }
}

void StageMgr::BattleStage() {
    switch (waveState) {
        case WaveState::NORMAL: {
            // Time runs on while a wave is still spawning, so Delay counts from the start of the
            // previous wave. With a delay of 20 and 8 seconds of spawning, the next wave comes 12
            // seconds after the last ball; with 25 seconds of spawning it comes right after it.
            time += engine::Time::deltaTime();
            if (isCreatingBall) return;
            const StageJsonData* stage = CurrentStage();
            int total = stage ? int(stage->Wave.size()) : 0;
            // Also ends the stage's waves when SetWaveCount has moved to the end or when there is
            // no stage.
            if (waveCount >= total) {
                waveState = WaveState::NULL_;
                return;
            }
            // An empty field cuts the wait short, so clearing a wave early brings the next one at
            // once.
            if (time >= float(stage->Wave[size_t(waveCount)].Delay) || NoBallAlive()) {
                // With three waves this is true at waveCount 2, as the last one starts. Leaving
                // NORMAL here means that no further wave is looked for.
                if (waveCount + 1 == total)
                    waveState = chapterType == ChapterType::BOSS ? WaveState::BOSS : WaveState::NULL_;
                time = 0.0f;
                // From here waveCount is the number of the running wave counted from 1, which is
                // what CreateBall and GetWaveData take.
                waveCount += 1;
                spawnRoutine_ = StartCoroutine(CreateBall(waveCount));
            }
            break;
        }
        case WaveState::BOSS:
            if (NoBallAlive()) {
                StartCoroutine("CreateBoss");
                // Leaving the BOSS state in the same step keeps the boss from being started again
                // by the next call.
                waveState = WaveState::NULL_;
            }
            break;
        case WaveState::NULL_:
            break;
    }
}

// Gives the routine for a name passed to StartCoroutine; an unknown name gives an empty one.
engine::Coroutine StageMgr::CreateRoutine(std::string_view name) {
    if (name == "CreateBoss") return CreateBoss();
    return {};
}

engine::Coroutine StageMgr::CreateBall(int wave) {
    isCreatingBall = true;
    // Read once per wave, so a change of the speed setting takes effect with the next wave.
    const float speedFactor = SpeedGame() ? 1.2f : 1.0f;
    const StageJsonData_Wave* w = GetWaveData(wave);
    const int quantity = w ? w->Quantity : 0;
    for (int i = 0; i < quantity; ++i) {
        // Fetched again for each ball, because the routine slept since the last one and the
        // current stage may have changed meanwhile.
        w = GetWaveData(wave);
        if (!w || ballQueue.empty()) {
            engine::Debug::LogError(fmt::format("stage {}: wave {} ran out of queued balls", StageID(), wave));
            break;
        }
        size_t index = size_t(ballQueue.front());
        ballQueue.pop_front();
        // An index that does not fit this wave's list falls back to the first kind.
        if (index >= w->BallData.size()) index = 0;
        // Copied, like the name below, so that nothing used after the wait points into the stage
        // table.
        const StageJsonData_Wave_BallData entry = w->BallData[index];
        const std::string kind(BallType::BALL_NAME[size_t(entry.BallID - StageLimits::kFirstBallId)]);

        // Balls enter at the left or the right, at x -5 or 5, with equal chance.
        float x = engine::Random::Range(0, 2) == 0 ? -5.0f : 5.0f;
        float y = kFallbackSpawnHeight;
        const BallMgr* balls = BallMgr::Instance();
        const BallJsonData* row = balls ? balls->FindRow(entry.BallID) : nullptr;
        if (row)
            y = engine::Random::Range(float(row->MinHigh), float(row->MaxHigh));
        else
            engine::Debug::LogError(fmt::format("ball kind {} has no row in the ball table", entry.BallID));

        // The wait comes before each ball, the first included, so a wave of 10 balls takes ten
        // times createTime to come out.
        co_await engine::WaitForSeconds(createTime);
        // The ball is already part of ballQuantity, so one that could not be made is reported
        // instead of being passed over.
        if (!SpawnWaveBall(kind, engine::Vector3(x, y, 0.0f), entry.BallLevel, entry.BallBlood, speedFactor))
            BallMgr::CountUnspawned(kind, entry.BallLevel);
    }
    // Reached after an early break too, so a wave cut short still lets the next one start.
    isCreatingBall = false;
}

engine::Coroutine StageMgr::CreateBoss() {
    co_await engine::WaitForSeconds(createTime);
    // The boss data is read after the wait, from the stage that is current then; without one the
    // blood is 0.
    SpawnBoss(engine::Vector3(0.0f, 14.0f, 0.0f), BossData().BossBlood);
}

bool StageMgr::NoBallAlive() const {
    const BallMgr* balls = BallMgr::Instance();
    // Without a ball manager the field counts as empty.
    return !balls || balls->balls.empty();
}

bool StageMgr::SpawnWaveBall(const std::string& kind, const engine::Vector3& pos, int level, int blood,
                             float speedFactor) {
    BallMgr* balls = BallMgr::Instance();
    if (!balls) return true;  // no field to spawn on (a battle-less scene): nothing to count
    BaseBall* ball = balls->CreateBall(kind, pos, level, blood, nullptr);
    if (!ball) return false;
    ball->BallSpeed *= speedFactor;
    return true;
}

void StageMgr::SpawnBoss(const engine::Vector3& pos, int blood) {
    if (BossMgr* bosses = BossMgr::Instance()) bosses->CreateBoss("HelmetBoss", pos, blood);
}

// Draws a ball kind by weight without putting it back, and returns its index. When all weights are
// above 0 and add up to 100, every kind comes once before any comes again. The caller keeps the
// marks in used between draws of the same wave.
int StageMgr::DealOne(const StageJsonData_Wave& wave, std::vector<char>& used) {
    const size_t n = wave.BallData.size();
    if (n == 0) return 0;
    used.resize(n, 0);
    bool allUsed = true;
    for (size_t i = 0; i < n; ++i) allUsed = allUsed && used[i];
    // Every kind has had its turn, so a new round begins with all of them.
    if (allUsed) std::fill(used.begin(), used.end(), 0);

    int usedWeights = 0;
    for (size_t i = 0; i < n; ++i)
        if (used[i]) usedWeights += wave.BallData[i].BallWeights;
    // The upper bound is exclusive. With weights 50, 30 and 20 and the first one used, the limit
    // is 51 and the draw is 1 to 50. A draw of 35 passes the second kind at 30 and stops at the
    // third at 50. As the weights add up to at most 100, the limit does not fall below 1.
    const int limit = 101 - usedWeights;
    const int r = engine::Random::Range(1, limit);
    int sum = 0;
    for (size_t i = 0; i < n; ++i) {
        if (used[i]) continue;
        sum += wave.BallData[i].BallWeights;
        if (sum >= r) {
            used[i] = 1;
            return int(i);
        }
    }
    // Weights short of 100: the draw fell past them and takes the first entry, unmarked.
    return 0;
}

// Deals the kinds for all waves of the stage in advance, in play order, and totals the balls.
// Without a stage, queue and total stay empty.
void StageMgr::PreloadBall(std::deque<int>& queue) {
    queue.clear();
    ballQuantity = 0;
    const StageJsonData* stage = CurrentStage();
    if (!stage) return;
    std::vector<char> used;
    for (const StageJsonData_Wave& wave : stage->Wave) {
        // The marks start afresh for each wave, since they belong to that wave's own list.
        used.assign(wave.BallData.size(), 0);
        for (int i = 0; i < wave.Quantity; ++i) {
            int index = DealOne(wave, used);
            queue.push_back(index);
            // A ball of level n counts as 2^n - 1: levels 1 to 4 give 1, 3, 7 and 15. Ten balls of
            // level 2 add 30. The index is good even after the fallback to 0, because Parse
            // refuses an empty ball list.
            ballQuantity += (1 << wave.BallData[size_t(index)].BallLevel) - 1;
        }
    }
}

// Deals for one wave only, with a quantity independent of the table's, and leaves ballQuantity as
// it is. A negative quantity leaves the queue empty.
void StageMgr::PreloadBall(std::deque<int>& queue, int wave, int quantity) {
    queue.clear();
    const StageJsonData_Wave* w = GetWaveData(wave);
    if (!w || w->BallData.empty()) return;
    quantity = std::min(quantity, StageLimits::kMaxQuantity);
    std::vector<char> used(w->BallData.size(), 0);
    for (int i = 0; i < quantity; ++i) queue.push_back(DealOne(*w, used));
}

// Looks the stage up on every call, so it follows a change of chapter or table at once. Needs a
// living BattleModel. The result points into the table and is null when the stage is not there.
const StageJsonData* StageMgr::CurrentStage() const {
    const auto& table = stageDatas[activeTable_];
    auto it = table.find(BattleModel::Instance()->Chapter());
    return it == table.end() ? nullptr : &it->second;
}

// Waves count from 1, so 0, the value of waveCount before the first wave, gives null.
const StageJsonData_Wave* StageMgr::GetWaveData(int n) const {
    const StageJsonData* stage = CurrentStage();
    if (!stage || n < 1 || n > int(stage->Wave.size())) return nullptr;
    return &stage->Wave[size_t(n - 1)];
}

// The index is that of the running wave's list, so there is no result before the first wave
// starts.
const StageJsonData_Wave_BallData* StageMgr::GetBallData(int index) const {
    const StageJsonData_Wave* w = GetWaveData(waveCount);
    if (!w || index < 0 || index >= int(w->BallData.size())) return nullptr;
    return &w->BallData[size_t(index)];
}

int StageMgr::StageID() const { return BattleModel::Instance()->Chapter(); }

void StageMgr::SetWaveCount(int v) {
    // Values outside 0 to the number of waves are ignored. Setting 2 makes the third wave the next
    // to start.
    if (v < 0 || v > GetWaveQuantity()) return;
    waveCount = v;
}

int StageMgr::GetWaveQuantity() const {
    const StageJsonData* stage = CurrentStage();
    return stage ? int(stage->Wave.size()) : 0;
}

// Counts only what the waves spawn: ten balls of level 2 are 10 here but 30 in ballQuantity.
int StageMgr::GetAllBallQuantity() const {
    const StageJsonData* stage = CurrentStage();
    int sum = 0;
    if (stage)
        for (const auto& w : stage->Wave) sum += w.Quantity;
    return sum;
}

const StageJsonData_Boss& StageMgr::BossData() const {
    const StageJsonData* stage = CurrentStage();
    return stage ? stage->Boss : kNoBoss;
}

const std::array<int, 2>* StageMgr::GetChapter() const {
    const StageJsonData* stage = CurrentStage();
    return stage ? &stage->StageOrder : nullptr;
}

// Looks up another stage in the table of the current mode, not in both.
const std::array<int, 2>* StageMgr::GetChapter(int stageID) const {
    const auto& table = stageDatas[activeTable_];
    auto it = table.find(stageID);
    return it == table.end() ? nullptr : &it->second.StageOrder;
}

int StageMgr::GetPlayLevel() const {
    const StageJsonData* stage = CurrentStage();
    return stage ? stage->PlayLevel : 0;
}

// Levels start at 1, so 0 marks an unknown key.
int StageMgr::GetMaxLevelByKey(int key) const {
    auto it = stageMaxDict.find(key);
    return it == stageMaxDict.end() ? 0 : it->second;
}

// Makes a stage a boss stage in OnInit. An unknown key gives false.
bool StageMgr::GetCurrIsMaxLevel() const {
    int id = StageID();
    auto it = stageMaxDict.find(id / 100);
    return it != stageMaxDict.end() && it->second == id % 100;
}

int StageMgr::NextStageID() const {
    int id = StageID();
    // If 105 is the last level of key 1, 105 - 5 + 101 gives 201; from 103 it is simply 104.
    // Whether the next stage exists is not checked.
    return GetCurrIsMaxLevel() ? id - id % 100 + 101 : id + 1;
}

const StageJsonData_Reward* StageMgr::GetCurrMaxLevelRewardData() const {
    int key = StageID() / 100;
    const auto& table = stageDatas[activeTable_];
    // An unknown key asks for level 0, an id such as 700 that Parse refuses, so the result is
    // null.
    auto it = table.find(key * 100 + GetMaxLevelByKey(key));
    return it == table.end() ? nullptr : &it->second.Reward;
}
