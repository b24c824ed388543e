#pragma once
// The tank manager: the tank table, the selected tank's values at the player's five upgrade
// levels, and the creation and replacement of the tank on "update_car".
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "battle/tank/TankJsonData.h"
#include "engine/core/MonoBehaviour.h"
#include "framework/core/ClonePool.h"

class BasePlayer;

class PlayerMgr : public engine::MonoBehaviour {
    VT_COMPONENT(PlayerMgr)
public:
    static PlayerMgr* Instance() { return instance_.get(); }

    // Each tank id's rows in level order, and the ids in order of first appearance.
    std::map<int, std::vector<TankJsonData>> tankDic;
    std::vector<int> tankIds;
    engine::Ref<engine::GameObject> parent;  // "GameMain"
    // Idle tanks by object name. Replaced tanks are destroyed, so nothing files one here.
    static ClonePool pool;

    void Awake() override;
    void OnDestroy() override;

    // The current tank; null before the first "update_car".
    static BasePlayer* Player();

    // Level of the selected tank's last row: the upgrade cap.
    static int GetTankLevelCount();
    // The selected tank's row at list position `level` (from 0). A position outside the
    // rows gives the nearest row, a tank missing from the table an empty row; both logged.
    static TankJsonData GetTankData(int level);
    // Row at list position `level` (from 0) of tank `ID`; null outside its rows.
    static const TankJsonData* GetTankData(int ID, int level);
    // Values of the selected tank at the player's upgrade levels (1-based).
    static int GetFireSpeed();
    static int GetFireNum();
    static float GetFireTime();  // seconds between volleys
    static int GetFirePower();
    static int GetAbility();  // lightning cooldown, ms
    static int GetAbilityPower();
    static int GetSkillPower();
    // Hit points against which the balls pick their colour.
    static float GetColorRange();
    static std::vector<int> GetTankId();

    // Creates or replaces the tank of the selected id; null (logged) when it has no template.
    static engine::GameObject* CreatePlayer();
    static engine::GameObject* CreatePlayer(int ID);
    // Takes a tank out of play: its helper tanks, its skills, then the object itself.
    static void RemovePlayer(engine::GameObject* o);
    // Resets the current tank for a new stage, a revive or the way home.
    static void OnReset();

    // The pool idiom for tanks: "Player/" + name under "GameMain".
    static engine::GameObject* Get(std::string_view name);
    static engine::GameObject* Return(engine::GameObject* o);

    // Where a new tank stands.
    static engine::Vector3 StartPosition() { return engine::Vector3(0.0f, -0.7f, 0.0f); }

private:
    static engine::Ref<PlayerMgr> instance_;
    void LoadTable();
    // The selected tank's row for a 1-based upgrade level.
    const TankJsonData& RowAt(int id, int index, std::string_view what);
    engine::GameObject* Spawn(int id, bool setId);

    engine::Ref<BasePlayer> player_;
    std::set<std::string> warned_;  // lookups already reported, so a bad save logs once
};
