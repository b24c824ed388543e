#pragma once
// The upgrades tab: the tank selector, the five attribute rows, the upgrade button and the
// lottery overlay.
#include "framework/ui/UIBase.h"

class UpgradeNodeModule;

class UpgradeNodeView : public UIBase {
    VT_COMPONENT(UpgradeNodeView)
public:
    void OnLoaded() override;
    using UIBase::OnReset;
    void OnReset() override;
    void OnExit() override;
    void OnUpdateAnimation() override;

    UpgradeNodeModule* upgradeNodeModule = nullptr;
};
