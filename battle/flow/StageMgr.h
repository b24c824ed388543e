#pragma once
// Owns the stage tables and runs a stage: at its start it draws the whole stage's ball queue
// and the number of ball deaths that clear it; during play it starts each wave on its delay
// or on an empty field, spawns the wave's balls one by one, and on a boss stage brings the
// boss in once the last wave has begun and the field is empty.
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "battle/flow/ChapterType.h"
#include "battle/flow/GameMode.h"
#include "battle/flow/StageJsonData.h"
#include "battle/flow/WaveState.h"
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"

class StageSelection;

class StageMgr : public engine::MonoBehaviour {
    VT_COMPONENT(StageMgr)
public:
    StageMgr() = default;
    StageMgr(const StageMgr& o);

    static StageMgr* Instance();

    int waveCount = 0;  // 1-based number of the wave started last; 0 before the first
    StageSelection* stageNodeModule = nullptr;
    std::map<int, StageJsonData> stageDatas[2];  // [0] normal table, [1] hard table
    std::map<int, int> stageMaxDict;             // key -> highest level, from the normal table
    ChapterType chapterType = ChapterType::NORMAL;
    int ballQuantity = 0;  // ball deaths that clear the stage
    float time = 0.0f;     // seconds since the last wave started
    WaveState waveState = WaveState::NORMAL;
    std::deque<int> ballQueue;  // per ball of the stage, in spawn order: its index in its wave's list
    float createTime = 0.5f;    // seconds between spawns
    bool isCreatingBall = false;
    GameMode gameMode = GameMode::NORMAL;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Replaces both tables by the given texts (start-up reads "Util/NormalStage" and
    // "Util/HardStage"). Bad stages are logged and left out.
    void LoadTables(std::string_view normalText, std::string_view hardText);

    // The stage start: picks the table of the mode, draws the ball queue, resets the waves.
    void OnInit();
    // The per-frame wave driver; the director calls it while the battle is playing.
    void BattleStage();

    // Draws the whole current stage's queue and sets BallQuantity from it.
    void PreloadBall(std::deque<int>& queue);
    // A fresh queue of `quantity` entries of wave `wave` (1-based), BallQuantity untouched.
    void PreloadBall(std::deque<int>& queue, int wave, int quantity);
    // Entry `index` of the current wave's ball list, or null.
    const StageJsonData_Wave_BallData* GetBallData(int index) const;
    // Wave n (1-based) of the current stage, or null.
    const StageJsonData_Wave* GetWaveData(int n) const;

    // Queries about the current stage (BattleModel's chapter in the active table).
    int StageID() const;
    bool HasStage() const { return CurrentStage() != nullptr; }
    int WaveCount() const { return waveCount; }
    void SetWaveCount(int v);
    int GetWaveQuantity() const;
    int GetAllBallQuantity() const;
    const StageJsonData_Boss& BossData() const;
    const std::array<int, 2>* GetChapter() const;
    const std::array<int, 2>* GetChapter(int stageID) const;
    int GetPlayLevel() const;
    int GetMaxLevelByKey(int key) const;
    bool GetCurrIsMaxLevel() const;
    int NextStageID() const;
    const StageJsonData_Reward* GetCurrMaxLevelRewardData() const;
    ChapterType GetChapterType() const { return chapterType; }
    int BallQuantity() const { return ballQuantity; }
    void SetBallQuantity(int v) { ballQuantity = v; }

    const std::map<int, StageJsonData>& ActiveTable() const { return stageDatas[activeTable_]; }
    const StageJsonData* CurrentStage() const;

protected:
    engine::Coroutine CreateRoutine(std::string_view name) override;

    // Where the waves meet the ball and boss managers.
    virtual bool NoBallAlive() const;
    virtual void SpawnWaveBall(const std::string& kind, const engine::Vector3& pos, int level, int blood,
                               float speedFactor);
    virtual void SpawnBoss(const engine::Vector3& pos, int blood);

private:
    engine::Coroutine CreateBall(int wave);
    engine::Coroutine CreateBoss();
    // One weighted draw without repetition from a wave's list; `used` marks dealt entries.
    static int DealOne(const StageJsonData_Wave& wave, std::vector<char>& used);
    bool SpeedGame() const;
    bool HeroGame() const;

    int activeTable_ = 0;
    engine::CoroutineHandle spawnRoutine_{};
};
