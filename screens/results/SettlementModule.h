#pragma once
// The stage result's module. Its rules come with the settlement; for now banking a result
// does nothing.
#include "framework/ui/SettlementResult.h"
#include "framework/ui/UIModuleBase.h"

class SettlementModule : public UIModuleBase, public SettlementResult {
    VT_UI_MODULE(SettlementModule)
public:
    void SetIsWin(bool /*value*/) override {}
};
