#pragma once
// The stage result's module. Its rules come with the settlement; for now banking a result
// does nothing.
#include "framework/ui/UIModuleBase.h"

class SettlementModule : public UIModuleBase {
    VT_UI_MODULE(SettlementModule)
public:
    void SetIsWin(bool /*value*/) {}
};
