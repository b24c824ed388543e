#pragma once
// The combo panel. Its counter, timer bar, multiplier and praise come with the HUD; for now
// it is a panel that opens (the combo counter opens it at the battle's start) and shows nothing.
#include "framework/ui/BasePanel.h"

class ComboPanel : public BasePanel {
    VT_COMPONENT(ComboPanel)
public:
    void OnReStart() override {}
    void OnExit() override {}
};
