#pragma once
// The car shop of the merge board: one row per tank level, buyable once the board's highest
// level is 4 above it, the price growing with each purchase of the level; a bought tank goes
// into the first empty board slot.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/EventCallback.h"
#include "framework/ui/BasePanel.h"
#include "framework/ui/UGUISpriteAnimation.h"

class CarShopItem : public engine::MonoBehaviour {
    VT_COMPONENT(CarShopItem)
public:
    int level = 0;
    engine::Ref<engine::Text> text_lv;
    engine::Ref<engine::Button> btn_buy, btn_free;
    engine::Ref<engine::Text> text_buy, text_unlock;
    engine::Ref<engine::GameObject> coin, btn_yes, btn_no;
    engine::Ref<UGUISpriteAnimation> ani;
    engine::Ref<engine::GameObject> img_shan;
    engine::Ref<engine::Image> img_car;
    engine::Ref<engine::RectTransform> rect_car;
    engine::Ref<engine::GameObject> UILayer;

    static constexpr int UNLOCK_GAP = 4;  // a level is for sale this far below the highest
    static constexpr int SHINE_FROM = 10;
    static constexpr int AD_EVENT_FREE_CAR = 4;

    void Init(int m_lv);
    void InitData(int m_lv);
    void IsCanBuy();
    int CalculateCost() const;
    void OnBuy();
    void OnFree();
    void ShowFree();
    void ShowBuy();

    bool Buyable() const;
    // A tip over the screens ("Group/Tip").
    static void ShowTip(const std::string& text);

private:
    void FindParts();
};

class CarShopPanel : public BasePanel {
    VT_COMPONENT(CarShopPanel)
public:
    engine::Ref<engine::GameObject> panel, content, item;
    engine::Ref<engine::Button> btn_close, btn_buy;
    std::vector<engine::Ref<CarShopItem>> itemList;

    static constexpr int LEVELS = 25;

    void OnReStart() override;
    void OnExit() override {}
    void Start() override;
    void OnDestroy() override;

    void OnClose();
    void OnBuy();
    void GiveAdsReward(const EventArg& = {});
    void NoGiveReward(const EventArg& = {});

private:
    void Opening();
    void CloseAnimation();
    bool started_ = false;
};
