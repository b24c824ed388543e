#pragma once
// The chapter result's module. Its rules come with the settlement screens; LoadData and
// LoadOtherModel do nothing yet.
#include "framework/ui/UIModuleBase.h"

class BossSettlementModule : public UIModuleBase {
    VT_UI_MODULE(BossSettlementModule)
};
