#pragma once
// The upgrades tab's module. Its tables and lottery come with the upgrades; LoadData and
// LoadOtherModel do nothing yet.
#include "framework/ui/UIModuleBase.h"

class UpgradeNodeModule : public UIModuleBase {
    VT_UI_MODULE(UpgradeNodeModule)
};
