#pragma once
// The offline gold popup: how long the player was away and the gold the board earned, taken
// at once or doubled by a rewarded video (ad event 2).
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/EventCallback.h"
#include "framework/ui/BasePanel.h"

class OfflinePanel : public BasePanel {
    VT_COMPONENT(OfflinePanel)
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> text_title;
    engine::Ref<engine::Button> btn_collect, btn_video, btn_close;
    engine::Ref<engine::Text> text_about, text_collect, text_video;
    int hour = 0, minute = 0, addGold = 0;
    bool isDeal = false;

    static constexpr int AD_EVENT = 2;

    void OnReStart() override { InitData(); }
    void OnExit() override {}
    void Start() override;
    void OnDestroy() override;
    std::span<const engine::MethodEntry> Methods() const override;

    void InitData();
    // The video button is usable only while a video is ready.
    void RefreshButton();
    void ClickCollect();
    void ClickGet();
    void GiveReward(const EventArg& = {});
    void GiveNoReward(const EventArg& = {});
    void ClosePanel();

    // "Offline<color=#39FD77> 45 </color>min,\nplease get the reward" and the form with hours.
    static std::string AboutText(int hour, int minute);

private:
    void Pay(int gold);
    bool started_ = false;
};
