#pragma once
// The welfare popup opened by the board's pickup: one of two offers, drawn at random, for a
// rewarded video (ad event 6): double earnings (type 1) or double falling (type 2).
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/core/EventCallback.h"
#include "framework/ui/BasePanel.h"

class WelfarePanel : public BasePanel {
    VT_COMPONENT(WelfarePanel)
public:
    engine::Ref<engine::Button> btn_close, btn_free;
    engine::Ref<engine::GameObject> img_1, img_2;
    int m_type = 1;

    static constexpr int AD_EVENT = 6;

    void OnReStart() override { InitData(); }
    void OnExit() override {}
    void Start() override;
    void OnDestroy() override;

    // Draws r in [0, 101) and shows its offer.
    void InitData();
    void ShowOffer(int r);
    // Below 50 double falling, else double earnings.
    static int TypeOf(int r) { return r < 50 ? 2 : 1; }
    void OnClose();
    void OnFree();
    void GiveAdsReward(const EventArg& = {});
    void NoGiveReward(const EventArg& = {}) {}

private:
    bool started_ = false;
};
