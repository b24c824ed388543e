#pragma once
// The stage result's module: banking a battle's result (gold only on a win), the button the
// result offers by the player's state, and the revive rules with the daily video quota.
#include <array>
#include <optional>
#include <string>

#include "framework/core/GameClock.h"
#include "framework/host/WatchADS.h"
#include "framework/ui/SettlementResult.h"
#include "framework/ui/UIModuleBase.h"

class StageNodeModule;
class UpgradeNodeModule;

class SettlementModule : public UIModuleBase, public SettlementResult {
    VT_UI_MODULE(SettlementModule)
public:
    // The button states, in the order of the result button's pictures.
    enum State { kVideoRevive = 0, kDiamondRevive = 1, kMustUpgrade = 2, kNext = 3, kGoHome = 4 };
    static constexpr const char* kReviveBuff = "ShieldBuff";

    void LoadData() override;
    void LoadOtherModel() override;

    // When the stage map started the current run; a win's task check counts the run's
    // seconds from here.
    void SetStartTaskTime() { taskTime = GameClock::Now(); }
    void SetIsWin(bool value) override;
    bool GetIsWin() const { return isWin; }

    int CheckButtonState();
    void ClickButton();
    void Next();
    void Revive();
    void GotoMain(int index);
    void CheckWatchADSTime();

    float GetBarValue() const;
    int GetGameEndGold() const;
    // [Gold, Diamond, Piece, Upgrade] of the current key's last stage; a missing field is 0.
    const std::array<int, 4>& GetMaxLevelReward();
    std::string GetChapterStart() const;
    std::string GetChapterEnd() const;
    std::string GetGameLevel() const;

    // True while a revive video asked for by the result is playing (its answer not yet in).
    bool VideoPending() const { return videoPending_; }

    StageNodeModule* stageNodeModule = nullptr;
    UpgradeNodeModule* upgradeNodeModule = nullptr;
    int adsNumber = 10;
    std::optional<LocalDateTime> adsTime;
    int subDiamond = 10;
    std::array<int, 4> passReward{};
    std::array<const char*, 4> stringRewardName{"Gold", "Diamond", "Piece", "Upgrade"};
    LocalDateTime taskTime;
    bool isWin = false;
    WatchADS watchADS;

private:
    std::string RunId() const;
    void OnVideoReward();
    void OnVideoNoReward();
    bool videoPending_ = false;
};
