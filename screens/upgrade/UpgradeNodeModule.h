#pragma once
// The upgrades tab's module. Its tables and lottery come with the upgrades; for now it only
// adds tank fragments to the record.
#include "battle/flow/BattleModel.h"
#include "framework/core/PlayerModel.h"
#include "framework/ui/UIModuleBase.h"

class UpgradeNodeModule : public UIModuleBase {
    VT_UI_MODULE(UpgradeNodeModule)
public:
    // Adds `number` fragments to tank `tank` (1 = the first tank of the list).
    void SetTankFragment(int tank, int number) {
        PlayerModel* r = BattleModel::Instance()->GetPlayerModel();
        if (r && tank >= 1 && tank <= int(r->tankFragment.size())) r->tankFragment[size_t(tank - 1)] += number;
    }
};
