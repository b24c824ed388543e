#pragma once
// The stage result's module. Its rules come with the settlement; for now banking a result
// does nothing, and the task clock is only kept.
#include "framework/core/GameClock.h"
#include "framework/ui/SettlementResult.h"
#include "framework/ui/UIModuleBase.h"

class SettlementModule : public UIModuleBase, public SettlementResult {
    VT_UI_MODULE(SettlementModule)
public:
    void SetIsWin(bool /*value*/) override {}
    // When the stage map started the current run; a win's task check counts the run's
    // seconds from here.
    void SetStartTaskTime() { taskTime = GameClock::Now(); }
    LocalDateTime taskTime;
};
