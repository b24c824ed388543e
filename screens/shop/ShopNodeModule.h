#pragma once
// The shop tab's rules: diamonds for a rewarded video, gold bought with diamonds, free gold
// after a countdown. It also loads the game-wide settings table for the other modules, and
// keeps the daily quotas of its two deals.
#include <functional>

#include "framework/core/GameClock.h"
#include "framework/host/WatchADS.h"
#include "framework/ui/UIModuleBase.h"
#include "screens/shop/WholeWorldData.h"

class MainMenuModule;

class ShopNodeModule : public UIModuleBase {
    VT_UI_MODULE(ShopNodeModule)
public:
    static constexpr const char* kTablePath = "UIJsonConfig/WholeWorld";

    // Start-up, before the record is read: the settings table and the video helper (event 2).
    void LoadData() override;
    // After the record is read: the free-gold moment, the video count, the two daily checks.
    void LoadOtherModel() override;
    void CheckWatchADSTime();
    void CheckOnlineGoldTime();

    bool IsCanWatchADS();
    // Plays a shop video; its reward pays the diamonds, saves and runs actionUpdate. False
    // when none is left today, none is ready or it could not be shown.
    bool WatchADS(std::function<void()> actionUpdate);
    // subBuyDiamond diamonds for addBuyGold gold; false when the diamonds do not reach.
    bool BuyGold();
    // The free gold, when the countdown has run out and a claim is left today.
    bool GetFreeGold();
    // Seconds until the free gold can be claimed (0 or less once it can).
    long long GetCountDownTime() const;
    // 1 a video can be watched; 2 the free gold is ready; 0 nothing to point at.
    int GetGuideType();

    int GetVideoUpgrade() const { return wholeWorldData.VideoUpgrade; }
    int GetVideoRevive() const { return wholeWorldData.VideoRevive; }
    int GetVideoJump() const { return wholeWorldData.VideoJump; }

    MainMenuModule* mainMenuModule = nullptr;
    WholeWorldData wholeWorldData;
    int adsNumber = 5;
    LocalDateTime adsTime;
    int addADSNumber = 30;
    int subBuyDiamond = 10;
    int addBuyGold = 10000;
    long long countDownTime = 0;  // seconds
    int addGetItNumber = 10000;
    LocalDateTime freeGoldTime;
    int onlineGoldNumber = 20;
    LocalDateTime onlineGoldTime;
    ::WatchADS watchADS;
};
