#include "screens/upgrade/UpgradeNodeModule.h"

#include "framework/ui/UIModuleMgr.h"

VT_REGISTER_UI_MODULE(UpgradeNodeModule, 4);
