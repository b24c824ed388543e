#pragma once
// The upgrades tab's rules: five attribute levels shared by every tank, raised by a paid
// lottery of three slots; the tank selector and the tanks' fragments.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/host/WatchADS.h"
#include "framework/ui/AttributeLevels.h"
#include "framework/ui/UIModuleBase.h"

class MainMenuModule;

// A row of "UIJsonConfig/upgrade": one draw table. Read by column name.
struct UpgradeData {
    std::map<std::string, int, std::less<>> columns;
    // 0 for a column the row lacks.
    int Get(std::string_view column) const;
};

// A row of "UIJsonConfig/UpGrageGold": the price of a draw at one level sum.
struct UpgradeGoldData {
    int Level = 0;
    int NeedGold = 0;
    int NeedDiamond = 0;
};

enum class RamdomUpgradeShowType { ADS = 0, Gold = 1, Diamond = 2, Gray = 3 };

class UpgradeNodeModule : public UIModuleBase, public AttributeLevels {
    VT_UI_MODULE(UpgradeNodeModule)
public:
    static constexpr const char* kUpgradePath = "UIJsonConfig/upgrade";
    static constexpr const char* kPricePath = "UIJsonConfig/UpGrageGold";
    static constexpr int kAttributes = 5;
    static constexpr int kOutcomes = 8;
    static constexpr int kSlots = 3;
    static constexpr int kDrawRows = 6;  // rows 0..2 for gold draws, 3..5 for diamonds and videos

    static constexpr std::array<const char*, kOutcomes> attributeName{
        "FireSpeed", "FirePower", "AbilityDelay", "AbilityPower", "SkillPower", "Gold", "Diamond", "empty"};
    static constexpr std::array<const char*, kAttributes> playerModelName{
        "fireSpeedLevel", "firePowerLevel", "abilityLevel", "abilityPowerLevel", "skillPowerLevel"};
    static constexpr std::array<const char*, kAttributes> upAddName{
        "Fire\nSpeed", "Fire\nPower", "Ability\nDelay\nReduce", "Ability\nPower", "Skill\nPower"};

    // Start-up: both tables, the tank ids, the video helper (event 3).
    void LoadData() override;
    // After the record is read: levels, prices, fragments, the tank shown, the video quota.
    void LoadOtherModel() override;
    // Reads the two table texts (tests give their own). Short tables are logged.
    void SetTables(std::string_view upgradeText, std::string_view priceText);

    void UpdateAttributeLevelData();
    void CheckWatchADSTime();
    RamdomUpgradeShowType GetUpgradeButtonType();
    // Pays and draws; actionUpdate runs once the draw is made. False when nothing was paid
    // (nothing affordable: the menu goes to the shop; a draw still waiting to be granted;
    // a video that could not be shown).
    bool UpgradeAttribute(std::function<void()> actionUpdate);
    void RandomAward(int type);
    int RandomAwardByIndex(int index);
    // The draw's outcome for a number a in 0..99 (the engine's dice give a).
    int DrawOutcome(int index, int a) const;
    // Grants the last draw; a draw is granted once, later calls do nothing.
    void IssueAward();
    bool IsDrawPending() const { return drawPending; }

    int GetResultAward(int index) const;
    const std::array<int, kSlots>& GetResultAward() const { return resultAward; }
    int GetUpgradeDataGold(int index) const;
    int GetUpgradeDataDiamond(int index) const;
    void AddAttributeLevel(int index, int value);
    void SetAttributeLevel(int index, int value) override;
    int GetAttributeLevel(int index) const;
    int GetTotalLevel() const { return totalLevel; }
    int GetConsumeGold() const { return UpgradeGoldNum; }
    int GetConsumeDiamond() const { return UpgradeDiamondNum; }
    int GetADSNumber() const { return adsNumber; }
    std::string GetAttributeName(int index) const;
    int GetAttributeLength() const { return kOutcomes; }
    int GetAttributeNum(int index) const;
    std::string GetAttributeUpTips(int index) const;
    bool CutTank(int index);
    std::string GetTankFragment() const;
    // Adds fragments to tank number moduleId (1 = the first tank); others are logged, ignored.
    void SetTankFragment(int moduleId, int num);
    int GetTankFragmentNum(int tankIndex) const;
    int PitchOn() const;
    int CurrTank() const { return currTank; }
    int TankCount() const { return int(tankId.size()); }
    int LevelCap() const;

    MainMenuModule* mainMenuModule = nullptr;
    std::vector<UpgradeData> upgradeDatas;
    std::vector<UpgradeGoldData> upgradeGoldDatas;
    std::array<int, kAttributes> attributeLevel{1, 1, 1, 1, 1};
    int totalLevel = 5;
    int UpgradeGoldNum = 30;
    int UpgradeDiamondNum = 30;
    std::vector<int> tankId;
    int currTank = 0;
    std::array<int, 5> tankMaxFragment{0, 300, 300, 300, 300};
    int adsNumber = 10;
    WatchADS watchADS;
    std::array<int, kSlots> resultAward{7, 7, 7};
    int upgradeType = 0;

private:
    const UpgradeData* Row(int index) const;
    void WriteLevel(int index);
    bool drawPending = false;
};
