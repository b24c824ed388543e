#pragma once
// The main menu window. Its tabs, counters and switches come with the main menu; for now it
// is a window like any other, opened by the loading panel.
#include "framework/ui/WindowBase.h"

class MainMenuPanel : public WindowBase {
    VT_COMPONENT(MainMenuPanel)
};
