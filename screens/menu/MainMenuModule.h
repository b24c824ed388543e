#pragma once
// The main menu's module: the player's gold and diamonds. Its operations come with the main
// menu; for now it is only created and loaded with the others.
#include "framework/ui/UIModuleBase.h"

class MainMenuModule : public UIModuleBase {
    VT_UI_MODULE(MainMenuModule)
};
