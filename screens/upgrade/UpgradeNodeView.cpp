#include "screens/upgrade/UpgradeNodeView.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/upgrade/UpgradeNodeModule.h"

VT_REGISTER_COMPONENT(UpgradeNodeView)

void UpgradeNodeView::OnLoaded() {
    UIBase::OnLoaded();
    upgradeNodeModule = UIModuleMgr::Instance()->GetModule<UpgradeNodeModule>();
}

void UpgradeNodeView::OnReset() {}

void UpgradeNodeView::OnExit() { UIBase::OnExit(); }

void UpgradeNodeView::OnUpdateAnimation() {}
