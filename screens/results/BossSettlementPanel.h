#pragma once
// The chapter result window. Its views and buttons come with the settlement; for now it is a
// window like any other.
#include "framework/ui/WindowBase.h"

class BossSettlementPanel : public WindowBase {
    VT_COMPONENT(BossSettlementPanel)
};
