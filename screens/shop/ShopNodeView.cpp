#include "screens/shop/ShopNodeView.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/ui/UIModuleMgr.h"
#include "screens/shop/ShopNodeModule.h"

VT_REGISTER_COMPONENT(ShopNodeView)

void ShopNodeView::OnLoaded() {
    UIBase::OnLoaded();
    shopNodeModule = UIModuleMgr::Instance()->GetModule<ShopNodeModule>();
}

void ShopNodeView::UpdateView() {}

void ShopNodeView::OnExit() { UIBase::OnExit(); }

void ShopNodeView::OnUpdateAnimation() {}
