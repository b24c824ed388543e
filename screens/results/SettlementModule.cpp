#include "screens/results/SettlementModule.h"

#include "framework/ui/UIModuleMgr.h"

VT_REGISTER_UI_MODULE(SettlementModule, 5);
