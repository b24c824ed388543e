#pragma once
// The simulated host's rewarded video: a full-screen overlay ("Rewarded video", the seconds
// left, a close button) that counts down its length in real (unscaled) time, so a paused or
// slowed game does not stretch the video. When the countdown ends, or the close button ends
// it early, it answers the receiver object on the main thread and removes itself. The
// countdown lives here; the widgets only draw it.
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

class RewardedVideoOverlay : public engine::MonoBehaviour {
    VT_COMPONENT(RewardedVideoOverlay)
public:
    static constexpr std::string_view OBJECT_NAME = "RewardedVideo";
    static constexpr std::string_view TITLE = "Rewarded video";
    static constexpr std::string_view CLOSE_LABEL = "Close";
    // Above every canvas of the game.
    static constexpr int SORTING_ORDER = 30000;

    // Puts a video on screen: `seconds` long, ending with a reward when `watchToEnd`.
    static RewardedVideoOverlay* Show(int adType, double seconds, bool watchToEnd, std::string receiver);

    // The close button: ends the video now, without a reward.
    void Close();

    void Update() override;

    double remaining() const { return remaining_; }
    // The countdown as shown: whole seconds left, rounded up.
    int SecondsShown() const;
    bool finished() const { return finished_; }
    engine::Text* countdownText() const;
    engine::Button* closeButton() const;

private:
    void Build();
    void ShowCountdown();
    void Finish(bool rewarded);

    int adType_ = 2;
    double remaining_ = 0.0;
    bool watchToEnd_ = true;
    std::string receiver_;
    bool finished_ = false;
    int shown_ = -1;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::Button> close_;
};
