#pragma once
// The simulated host activity: "Vibrate", "ShowAds", "CloseAds", "JudgeAdsLoad".
// - JudgeAdsLoad answers the "video.ready" setting.
// - ShowAds puts the rewarded-video overlay on screen for "video.seconds"; when it ends the
//   receiver object hears "GiveReward" (watched to the end) or "NoGiveReward" (closed
//   early, or "video.watchToEnd" false), then "DealAdsClose" with the ad type. A request
//   while a video is showing, or with no video ready, shows nothing and answers nothing.
// - Vibrate is recorded, and played on the first haptic device when there is a window.
#include <vector>

#include "engine/core/Object.h"
#include "framework/host/HostObject.h"

class RewardedVideoOverlay;

class SimulatedHostActivity : public HostObject {
public:
    ~SimulatedHostActivity() override;
    bool Call(std::string_view method, std::span<const HostArg> args, bool& result) override;

    void Vibrate(int ms);
    void ShowAds(int adType);
    void CloseAds(int adType);
    bool JudgeAdsLoad(int adType) const;

    // What reached the host so far.
    const std::vector<int>& vibrations() const { return vibrations_; }
    int videosShown() const { return videosShown_; }
    // The overlay of the last video while it is on screen, or null.
    RewardedVideoOverlay* video() const;

private:
    void PlayHaptic(int ms);

    std::vector<int> vibrations_;
    int videosShown_ = 0;
    engine::Ref<RewardedVideoOverlay> video_;
    bool hapticTried_ = false;
    void* haptic_ = nullptr;
};
