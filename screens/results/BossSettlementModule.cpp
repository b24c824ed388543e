#include "screens/results/BossSettlementModule.h"

#include "framework/ui/UIModuleMgr.h"

VT_REGISTER_UI_MODULE(BossSettlementModule, 6);
