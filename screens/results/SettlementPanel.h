#pragma once
// The stage result window. Its views and buttons come with the settlement; for now it is a
// window like any other.
#include "framework/ui/WindowBase.h"

class SettlementPanel : public WindowBase {
    VT_COMPONENT(SettlementPanel)
};
