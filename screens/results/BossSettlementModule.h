#pragma once
// The chapter result's module: the tasks that progressed in the run, and the chest award made
// of upgrade-lottery draws plus the chapter's pass reward.
#include <array>
#include <string>
#include <vector>

#include "framework/ui/UIModuleBase.h"

class SettlementModule;
class StageNodeModule;
class UpgradeNodeModule;

class BossSettlementModule : public UIModuleBase {
    VT_UI_MODULE(BossSettlementModule)
public:
    // resultAward: five attribute levels, gold, diamonds, the fragment's tank id.
    static constexpr int kGold = 5, kDiamond = 6, kPiece = 7;
    static constexpr int kTanks = 5;  // fragments exist for tanks 1..5

    void LoadData() override;
    const std::vector<std::string>& GetTaskSettlement();
    std::array<int, 4> GetMaxLevelReward();
    // Draws and gives the award once per chapter result; the caller saves the record.
    void IssueReward();
    void RandomAward(int number);
    void GotoMainPanel();
    const std::array<int, 8>& GetResultAward() const { return resultAward; }

    StageNodeModule* stageNodeModule = nullptr;
    SettlementModule* settlementModule = nullptr;
    UpgradeNodeModule* upgradeNodeModule = nullptr;
    std::vector<std::string> taskList;
    std::array<int, 8> resultAward{};
};
