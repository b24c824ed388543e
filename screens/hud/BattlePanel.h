#pragma once
// The battle HUD. Its counters, progress bar, gauge, combo and pause come with the HUD; for
// now it is a panel that opens and closes, holding the two shares of the stage progress.
//
// Until the HUD's energy star exists this placeholder feeds the big-skill bar as the star
// will: a dead ball's energy, read when the ball dies, is credited 0.5 s later (the star's
// flight). The HUD replaces this feeding with the star itself.
#include "battle/flow/BattleModel.h"
#include "engine/core/Coroutine.h"
#include "framework/core/EventCallback.h"
#include "framework/ui/BasePanel.h"

class BattlePanel : public BasePanel {
    VT_COMPONENT(BattlePanel)
public:
    // The two shares of the stage progress; the battle owns them (its director zeroes them at
    // each stage start), the HUD draws and fills them.
    static inline float& ballRate = BattleModel::ballRate;
    static inline float& bossRate = BattleModel::bossRate;
    static constexpr float kStarFlight = 0.5f;

    void OnReStart() override {}
    void OnExit() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    // The placeholder's feeding of the bar (see above).
    void OnAddEnerayAndGold(const EventArg& param);
    engine::Coroutine CreditEnergy(int energy);
};
