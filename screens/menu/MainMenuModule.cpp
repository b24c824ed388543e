#include "screens/menu/MainMenuModule.h"

#include "framework/ui/UIModuleMgr.h"

VT_REGISTER_UI_MODULE(MainMenuModule, 1);
