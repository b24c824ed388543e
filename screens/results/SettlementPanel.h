#pragma once
// The stage result window: the stage bar with its completion, the centre with what the stage
// gives, and one button whose picture and text follow the module's button state. The two
// revive states count down 9 s and then take the player home; the count holds while a revive
// video plays.
#include <vector>

#include "engine/render/Texture.h"
#include "framework/ui/WindowBase.h"

class SettlementModule;
namespace engine {
class Slider;
}

class SettlementPanel : public WindowBase {
    VT_COMPONENT(SettlementPanel)
public:
    static constexpr const char* kButtonSprites = "UISprite/SettlementPanel/Button";
    static constexpr float kCountdown = 9.0f;

    using WindowBase::UpdateView;
    void OnLoaded() override;
    void UpdateView() override;
    void OnExit() override;
    void Update() override;

    bool CountdownRunning() const { return countdownOn_; }
    // The whole seconds the countdown shows.
    int CountdownValue() const;

    SettlementModule* settlementModule = nullptr;
    std::vector<engine::Sprite*> SpriteBtns;
    engine::Slider* ProgressBar = nullptr;

private:
    void DrawBar();
    void DrawCentre(int state);
    void DrawButton(int state);
    void PulseButton();
    void StopPulse();
    bool countdownOn_ = false;
    float countdownLeft_ = 0.0f;
};
