/*
 * Works out the chapter chest, credits it and leads back to the main menu. IssueReward combines
 * lottery draws from RandomAward with the fixed pass reward in resultAward, then applies that to
 * upgrades, the player's record and tank fragments. The result stays in resultAward for the panel
 * to display until the next draw.
 */
#include "screens/results/BossSettlementModule.h"

#include "battle/flow/BattleModel.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/PlayerModel.h"
#include "framework/ui/UIMgr.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/menu/MainMenuPanel.h"
#include "screens/results/SettlementModule.h"
#include "screens/stagemap/StageNodeModule.h"
#include "screens/upgrade/UpgradeNodeModule.h"

VT_REGISTER_UI_MODULE(BossSettlementModule, 6);

void BossSettlementModule::LoadData() {
    UIModuleMgr* mgr = UIModuleMgr::Instance();
    stageNodeModule = mgr->GetModule<StageNodeModule>();
    settlementModule = mgr->GetModule<SettlementModule>();
    upgradeNodeModule = mgr->GetModule<UpgradeNodeModule>();
}

const std::vector<std::string>& BossSettlementModule::GetTaskSettlement() {
    // The list is a member that is refilled on each call, so the returned reference shows new
    // contents after the next one.
    taskList.clear();
    if (stageNodeModule) stageNodeModule->GetChangeTask(taskList);
    return taskList;
}

std::array<int, 4> BossSettlementModule::GetMaxLevelReward() {
    return settlementModule ? settlementModule->GetMaxLevelReward() : std::array<int, 4>{};
}

// Clears the result, then draws once from each of three upgrade rows per round: number 2 makes 6
// draws. Without the upgrade module the result stays all zero.
void BossSettlementModule::RandomAward(int number) {
    resultAward = {};
    if (!upgradeNodeModule) return;
    for (int n = 0; n < number; ++n)
        for (int row = 0; row < 3; ++row) {
            const int outcome = upgradeNodeModule->RandomAwardByIndex(row);
            // Outcomes below kAttributes are an attribute's index and add one level to it; gold
            // and diamonds add the amount set for the drawn row.
            if (outcome >= 0 && outcome < UpgradeNodeModule::kAttributes)
                resultAward[size_t(outcome)] += 1;
            else if (outcome == kGold)
                resultAward[kGold] += upgradeNodeModule->GetUpgradeDataGold(row);
            else if (outcome == kDiamond)
                resultAward[kDiamond] += upgradeNodeModule->GetUpgradeDataDiamond(row);
            // outcome 7 is the empty slot
        }
}

void BossSettlementModule::IssueReward() {
    const std::array<int, 4> r = GetMaxLevelReward();
    // Must come before the additions below, because it resets resultAward. The reward holds gold,
    // diamonds, tank id and number of draws, in that order.
    RandomAward(r[3]);
    resultAward[kGold] += r[0];
    resultAward[kDiamond] += r[1];
    resultAward[kPiece] = r[2];
    if (upgradeNodeModule)
        for (int i = 0; i < UpgradeNodeModule::kAttributes; ++i)
            if (resultAward[size_t(i)] > 0) upgradeNodeModule->AddAttributeLevel(i, resultAward[size_t(i)]);
    if (PlayerModel* record = BattleModel::Instance()->GetPlayerModel()) {
        record->gold += resultAward[kGold];
        record->diamond += resultAward[kDiamond];
    }
    // The fragment table has one entry per tank 1..5; any other id gives none.
    if (upgradeNodeModule && r[2] >= 1 && r[2] <= kTanks) upgradeNodeModule->SetTankFragment(r[2], 1);
    // Sent last, so that a save made on it includes the whole award.
    EventMgr::DispachEvent(EventName::SAVE_GAME);
}

void BossSettlementModule::GotoMainPanel() {
    // Done before the main menu opens, so the menu finds the stage already advanced.
    if (stageNodeModule) stageNodeModule->SetNextGameLevel();
    UIMgr* ui = UIMgr::Instance();
    ui->ClosePanel("BattlePanel");
    ui->OpenPanel<MainMenuPanel>(true);
    EventMgr::DispachEvent(EventName::CLEAR_CHAPTER);
}
