#pragma once
// The shop tab: three deal cards (diamonds for a video, gold for diamonds, free gold after a
// countdown), their pulses, the funnel, the twinkling stars and turning halos.
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/tween/Tween.h"
#include "framework/ui/UIBase.h"

class ShopNodeModule;

class ShopNodeView : public UIBase {
    VT_COMPONENT(ShopNodeView)
public:
    // Original layouts measured in the camera canvas's world units; ours are reference pixels.
    static constexpr float kCanvasUnit = 11.6f;

    void OnLoaded() override;
    using UIBase::OnReset;
    using UIBase::UpdateView;
    void UpdateView() override;
    void OnExit() override;
    void OnUpdateAnimation() override;

    void ClickWatchADS();
    void ClickBuy();
    void ClickGetIt();
    void UpdateADSNumber();
    void UpdateFreeGold();
    void UpdateGuide();
    void UpdateStar();
    // "hh:mm:ss" of a duration in seconds, the days dropped.
    static std::string FormatCountDown(long long seconds);

    ShopNodeModule* shopNodeModule = nullptr;
    engine::Sequence sequence;  // the funnel
    engine::Sequence watchADSSequence;
    engine::Sequence getItSequence;
    std::vector<engine::Ref<engine::Transform>> allAniNodeTransform;
    long long countDownTime = 0;

private:
    engine::Coroutine CountDown();
    engine::CoroutineHandle countDownRoutine_;
};
