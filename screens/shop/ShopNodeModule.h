#pragma once
// The shop tab's module. Its tables and deals come with the shop; LoadData and
// LoadOtherModel do nothing yet.
#include "framework/ui/UIModuleBase.h"

class ShopNodeModule : public UIModuleBase {
    VT_UI_MODULE(ShopNodeModule)
};
