/*
 * Keeps display state alone: levels, prices and results are read from the module, while the view
 * holds sprites, animation handles and the progress of the lottery.
 */
#pragma once
// The upgrades tab: the tank selector, the five attribute rows, the upgrade button and the
// lottery overlay that spins, reveals and grants a paid draw.
#include <array>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "framework/ui/UIBase.h"

class UpgradeNodeModule;

class UpgradeNodeView : public UIBase {
    VT_COMPONENT(UpgradeNodeView)
public:
    static constexpr const char* kTankSprites = "UISprite/MainMenuPanel/Tanks";
    static constexpr const char* kAwardSprites = "UISprite/MainMenuPanel/Attributes";

    void OnLoaded() override;
    using UIBase::OnReset;
    void OnReset() override;
    void OnExit() override;
    void OnUpdateAnimation() override;

    void ClickUpgrade();
    void ClickTank(int index);
    void UpdateShowTank();
    void UpdateAttribute();
    void UpdateButton();
    void UpdateMarks(bool show);
    void UpdateDigitalAnim(const std::array<int, 3>& outcomes);
    bool IsLotteryRunning() const;

    UpgradeNodeModule* upgradeNodeModule = nullptr;
    std::vector<engine::Sprite*> spriteTanks;
    std::vector<engine::Sprite*> spriteAwards;
    engine::Sequence btnUpSequence;
    // Parts that OnReset shifts aside and OnUpdateAnimation slides in. They are Refs so that a
    // destroyed part reads as null and is skipped.
    std::vector<engine::Ref<engine::Transform>> allAniNodeTransform;

private:
    void OnDraw();
    void ShowAward(int slot, int outcome);
    void GrantPending();
    engine::Coroutine Lottery();
    engine::Coroutine RandomAward();
    engine::CoroutineHandle routineLottery_;
    engine::CoroutineHandle spinRoutine_;
    // Set when a draw is made and cleared just before its award is issued, so it is already false
    // while the icons blink.
    bool lotteryRunning_ = false;
};
