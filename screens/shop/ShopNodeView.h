#pragma once
// The shop tab: three deal cards (diamonds for a video, gold for diamonds, free gold after a
// countdown), their pulses, the funnel, the twinkling stars.
#include "framework/ui/UIBase.h"

class ShopNodeModule;

class ShopNodeView : public UIBase {
    VT_COMPONENT(ShopNodeView)
public:
    void OnLoaded() override;
    using UIBase::OnReset;
    using UIBase::UpdateView;
    void UpdateView() override;
    void OnExit() override;
    void OnUpdateAnimation() override;

    ShopNodeModule* shopNodeModule = nullptr;
};
