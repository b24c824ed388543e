#pragma once
// The battle HUD. Its counters, progress bar, combo and pause come with the HUD; for now it
// is a panel that opens and closes, holding the two shares of the stage progress.
#include "framework/ui/BasePanel.h"

class BattlePanel : public BasePanel {
    VT_COMPONENT(BattlePanel)
public:
    static inline float ballRate = 0.0f;
    static inline float bossRate = 0.0f;
    void OnReStart() override {}
    void OnExit() override {}
};
