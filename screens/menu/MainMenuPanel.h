#pragma once
// The main menu window: gold and diamond counters, the settings fold-out with its three
// switches, and a strip of three tab nodes (shop, stage map, upgrades) that slides sideways.
// The nodes are driven only through UIBase's operations.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/render/Texture.h"
#include "framework/ui/WindowBase.h"

class MainMenuModule;

class MainMenuPanel : public WindowBase {
    VT_COMPONENT(MainMenuPanel)
public:
    static constexpr const char* kSpriteSetPath = "UISprite/MainMenuPanel/Set";
    static constexpr int kShop = 0, kStage = 1, kUpgrade = 2;
    static constexpr std::array<const char*, 3> menuNodeName{"ShopNodeView", "StageNodeView", "UpgradeNodeView"};
    static constexpr std::array<const char*, 3> menuButtonName{"BtnShop", "BtnStage", "BtnUpgrade"};
    static constexpr float kStripWidth = 750.0f;

    using WindowBase::OnReset;
    void OnLoaded() override;
    void UpdateView() override;
    // The argument is a tab index: that tab, then everything UpdateView() draws.
    void UpdateView(const EventArg& arg) override;
    void OnReset() override;
    // A window made by this opening runs the switch in full, as after a close.
    void OnReset(const EventArg& arg) override;
    void OnExit() override;

    void UpdateGold();
    void UpdateDiamond();
    void JumpPanel(int index);
    void UpdateMenuBtn(const std::string& btnName);
    void ClickMenuButton(int index);

    // The settings fold-out and the three switches.
    void ClickSet();
    void ClickShake();
    void ClickMusic();
    void ClickSound();
    void UpdateSwitches();

    int CurrOpenNodeIndex() const { return currOpenNodeIndex; }
    const std::string& CurrBtn() const { return currBtn; }

    MainMenuModule* mainMenuModule = nullptr;
    int currOpenNodeIndex = 1;
    std::string currBtn;
    std::vector<engine::Sprite*> spriteSets;

private:
    engine::Coroutine PlayChildAnimation(int index);
    void DrawSwitch(const char* button, int value, int offPicture);
    engine::Vector3 setPoint;
    int setClickCount = 0;
    bool freshWindow_ = false;  // made by the opening now running
    engine::CoroutineHandle childAnimation_;
};
