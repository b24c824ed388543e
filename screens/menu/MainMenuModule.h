#pragma once
// The main menu's module: the player's gold and diamonds. The menu's counters come with the
// main menu; for now adding only changes the record.
#include "battle/flow/BattleModel.h"
#include "framework/core/PlayerModel.h"
#include "framework/ui/UIModuleBase.h"

class MainMenuModule : public UIModuleBase {
    VT_UI_MODULE(MainMenuModule)
public:
    void AddGold(int value) {
        if (PlayerModel* r = BattleModel::Instance()->GetPlayerModel()) r->gold += value;
    }
    void AddDiamond(int value) {
        if (PlayerModel* r = BattleModel::Instance()->GetPlayerModel()) r->diamond += value;
    }
};
