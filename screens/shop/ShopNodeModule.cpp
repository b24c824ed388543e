#include "screens/shop/ShopNodeModule.h"

#include "framework/ui/UIModuleMgr.h"

VT_REGISTER_UI_MODULE(ShopNodeModule, 2);
