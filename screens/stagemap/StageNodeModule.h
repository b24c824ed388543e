#pragma once
// The stage map's module: which map is selected, its modes, the saved position inside each
// map, the daily quota of jump videos, the stage start, and the three task slots with their
// awards. It is also the receiver of the battle's task hooks (TaskCheck).
//
// Progress on the maps comes from PlayerModel.chapter, the highest stage id won (100 in a new
// record). Map m (0..4) has chapter key m + 1; stage id = 100 * key + level, levels from 1.
//   frontier map (GameLevel): key - 1 while the highest won level is not the key's last,
//                             key once it is (5 after the last map);
//   cleared: m < GameLevel;  unlocked: m <= GameLevel;  locked otherwise.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/GameClock.h"
#include "framework/core/TaskCheck.h"
#include "framework/core/TaskState.h"
#include "framework/host/WatchADS.h"
#include "framework/ui/StageSelection.h"
#include "framework/ui/UIModuleBase.h"

class MainMenuModule;
class UpgradeNodeModule;
struct PlayerModel;

// The mode flags of one map; in memory only, all false at every start-up.
struct MapModuleState {
    bool isHero = false;   // hard mode
    bool isSpeed = false;  // rapid mode
};

// One row of the task table "UIJsonConfig/task".
struct TaskData {
    int ID = 0;
    int condition = 0;  // 1..8, see the hooks
    int data1 = 0;
    int data2 = 0;
    int GoldReward = 0;
    int DiamondReward = 0;
    int TankPiece = 0;  // 1 = the first tank of the tank list
    int PieceNumber = 0;

    // An integer column by name; 0 for a name the row lacks.
    int Get(std::string_view field) const;
};

class StageNodeModule : public UIModuleBase, public StageSelection, public TaskCheck {
    VT_UI_MODULE(StageNodeModule)
public:
    static constexpr int MAP_COUNT = 5;
    static constexpr int TASK_SLOTS = 3;
    static constexpr const char* TASK_TABLE = "UIJsonConfig/task";

    StageNodeModule();
    ~StageNodeModule() override;

    // Reads the task table, takes the neighbouring modules, makes the mode flags, sets up the
    // jump video (event 4) and installs this module as the task hooks' receiver.
    void LoadData() override;
    // After the save is read: the task slots, the saved positions, the frontier map selected,
    // the daily refill of the jump quota.
    void LoadOtherModel() override;

    // ---- maps ----
    int GameLevel() const;
    int MapLevel() const;
    int CurrGameLevel() const { return currGameLevel; }
    // Below 0 selects map 0, 5 or more map 4; both return false.
    bool SetCurrGameLevel(int value);
    bool IsCleared(int map) const { return map < GameLevel(); }
    bool IsUnlocked(int map) const { return map <= GameLevel(); }
    // Levels of map `map` (0-based) in the stage table; 0 without a stage table.
    static int LevelCount(int map);

    // ---- modes ----
    int GetModuleType() const;
    void SetHeroGame();
    void SetSpeedGame();
    void SetNormalGame();
    bool GetHeroGame() const override;
    bool GetSpeedGame() const override;

    // ---- saved positions ----
    // The saved position (level - 1) of the selected map and mode. A position the map does not
    // have (outside 0..levels - 1) reads as 0.
    int GetCurrMapLevel() const;
    void SetCurrMapLevel();
    void ResetCurrMapLevel();
    void SetNextGameLevel();
    std::string GetCurrGameLevelAndMapLevel() const;
    std::string GetPassLevel() const;
    // The run id: the chapter as text in normal mode, else "<mode>_<chapter>".
    std::string GetCurrModuleId() const;

    // ---- jump videos and the start ----
    bool IsCanWatchADS();
    void CheckWatchADSTime();
    // The start button: nothing on a locked map; the continue dialog (`action`) when there is a
    // saved position and continuing is free or a jump video is offered; else level 1.
    void CheckStartGame(const std::function<void()>& action);
    // Level 1 when isInitLevel; else the saved position, free on a cleared map and for a jump
    // video on the frontier map. Virtual so a stand-in can watch the loading panel's hand-over.
    virtual void StartGame(bool isInitLevel);
    // The first step of the road of one stage: level `level` of the selected map.
    // False, with nothing changed, when the battle refuses the stage (StageMgr::StartAllowed).
    bool EnterStage(int level);

    // ---- tasks ----
    void TaskJson();
    // Parses a task table text into taskDict (a broken text leaves it empty, a bad or
    // repeated row is skipped); false when the text did not parse.
    bool ParseTaskTable(std::string_view text);
    const TaskData* GetTaskData(int index) const;
    bool GetTaskAccomplish(int index) const;
    // The slot, created when missing; null without a player record or for a bad index.
    TaskState* Slot(int index) const;

    void CheckPassNode(int value1, int value2) override;
    void CheckWipeOutBall(int ballId) override;
    void CheckBallSkill(int ballId) override;
    void CheckBigSkill(int skillId) override;
    void CheckAcquireBuff(std::string_view sBuffId) override;
    void CheckDoubleHit(int hitNum) override;
    void CheckRevive(int type) override;
    // 1-based place of a buff's class name in the buff list; 0 for any other name.
    static int GetBuffId(std::string_view name);

    void GetTaskShowCondition(const TaskData& data, const TaskState& state, std::string& value1, std::string& value2,
                              int& value3, int& value4) const;
    // The task text with its progress and flag: "...({0}/{1})[{2}]" or "...[{0}]".
    std::string GetTaskCondition(const TaskData& data, int index) const;
    // The same without the bracketed flag, as the stage map shows it.
    std::string GetTaskMapText(int index) const;
    void GetChangeTask(std::vector<std::string>& taskList) const;
    // [diamonds, gold, fragments] of the slot's current task; zeros without a row.
    std::array<int, 3> GetAwardData(int index) const;
    // Gives the award of an accomplished slot and moves it to its next task.
    bool ReceiveAward(int index);

    int currGameLevel = 0;
    std::array<std::string, MAP_COUNT> gameLevelName = {"沃野草原", "狂风沙漠", "废弃地牢", "水晶矿洞", "沙漠城堡"};
    std::array<int, MAP_COUNT> mapId = {1, 6, 11, 16, 16};
    std::array<MapModuleState, MAP_COUNT> mapModuleState{};
    std::array<std::string, 4> moduleName = {"normal", "hard", "ripid", "double"};
    int adsJumpNumber = 0;
    std::optional<LocalDateTime> adsJumpTime;
    WatchADS watchADS;
    MainMenuModule* mainMenuModule = nullptr;
    UpgradeNodeModule* upgradeNodeModule = nullptr;

    std::map<int, TaskData> taskDict;
    std::array<std::string, 9> taskCondition = {"",
                                                "在{0}模式通关{1}关卡",
                                                "在{0}时间内通关{1}关卡",
                                                "累计消灭{0}个{1}",
                                                "触发{0}次能力ID为{1}的球",
                                                "释放{0}次{1}大招",
                                                "获得{0}个{1}BUFF",
                                                "连击达到{0}击{1}次",
                                                "通过{0}方式复活{1}次"};
    std::array<std::string, 3> awardName = {"DiamondReward", "GoldReward", "PieceNumber"};

private:
    static PlayerModel* Record();
    // The selected map's saved positions, created when missing.
    std::vector<int>* PassStates() const;
    // One step of every open slot whose task is of `condition` and for which `counts` holds.
    void Count(int condition, const std::function<bool(const TaskData&)>& counts,
               const std::function<bool(const TaskData&, const TaskState&)>& done);
    void OverTask(const TaskState& state);
    void PlayJumpVideo();
};
