#pragma once
// The tank table "Util/TankJson": one row per tank id and level. Rows of one id stand in
// level order from level 1, so level n is list position n - 1.
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct TankJsonData {
    int ID = 0;
    int Level = 0;
    int FireSpeed = 0;     // shown only
    int FireNum = 0;       // volley pattern 1..18, a row of BulletMgr::combination
    int FireDelay = 0;     // ms between volleys
    int FirePower = 0;     // damage of one bullet unit
    int CriticalHit = 0;   // read by nothing
    int AbilityPower = 0;  // first lightning hit
    int SkillEnergy = 0;   // big-skill energy per charge
    int SkillPower = 0;    // missile damage
    int AbilityDelay = 0;  // lightning cooldown, ms

    // By column name, for the screens that read the table that way; 0 for an unknown name.
    int GetValue(std::string_view field) const;
};

struct TankDataList {
    std::vector<TankJsonData> tankDataList;
};

// The table as the battle uses it: each tank id's rows in file order, and the ids in order
// of first appearance.
struct TankTable {
    std::map<int, std::vector<TankJsonData>> tankDic;
    std::vector<int> ids;
};

// Reads the table text. Tanks whose rows break the rules the lookups depend on (at least
// two rows, levels 1, 2, 3... in file order, FireNum 1..18, every value a 32-bit integer)
// are left out; each problem is reported as one line in `errors`. Text that is no table
// gives an empty table.
TankTable ParseTankTable(std::string_view text, std::vector<std::string>& errors);
