#pragma once
// The battle HUD. Its counters, progress bar, combo and pause come with the HUD; for now it
// is a panel that opens and closes, holding the two shares of the stage progress.
#include "battle/flow/BattleModel.h"
#include "framework/ui/BasePanel.h"

class BattlePanel : public BasePanel {
    VT_COMPONENT(BattlePanel)
public:
    // The two shares of the stage progress; the battle owns them (its director zeroes them at
    // each stage start), the HUD draws and fills them.
    static inline float& ballRate = BattleModel::ballRate;
    static inline float& bossRate = BattleModel::bossRate;
    void OnReStart() override {}
    void OnExit() override {}
};
