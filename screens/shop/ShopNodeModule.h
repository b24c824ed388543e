#pragma once
// The shop tab's module. Its tables and deals come with the shop; until the settings table is
// read there is no daily allowance of jump videos.
#include "framework/ui/UIModuleBase.h"

class ShopNodeModule : public UIModuleBase {
    VT_UI_MODULE(ShopNodeModule)
public:
    int GetVideoJump() const { return 0; }
};
