#include "framework/host/RewardedVideoOverlay.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

VT_REGISTER_COMPONENT(RewardedVideoOverlay)

void RewardedVideoOverlay::Play(int adType, double seconds, bool watchToEnd, std::string receiver) {
    adType_ = adType;
    remaining_ = seconds > 0.0 ? seconds : 0.0;
    watchToEnd_ = watchToEnd;
    receiver_ = std::move(receiver);
    finished_ = false;
    engine::Debug::Log("SimulatedHost: rewarded video for " + std::to_string(remaining_) + " s");
}

int RewardedVideoOverlay::SecondsShown() const { return int(std::ceil(remaining_ - 1e-9)); }

void RewardedVideoOverlay::Update() {
    if (finished_) return;
    remaining_ -= engine::Time::unscaledDeltaTime();
    // Frame times do not sum exactly; a hair's breadth counts as the end.
    if (remaining_ <= 1e-6) {
        remaining_ = 0.0;
        Finish(watchToEnd_);
    }
}

void RewardedVideoOverlay::Close() {
    if (!finished_) Finish(false);
}

void RewardedVideoOverlay::Finish(bool rewarded) {
    finished_ = true;
    engine::Debug::Log(std::string("SimulatedHost: video ") + (rewarded ? "watched to the end" : "closed early"));
    engine::Destroy(gameObject());
    // The answers may start another video; this one has already ended.
    engine::SendMessageTo(receiver_, rewarded ? "GiveReward" : "NoGiveReward", "");
    engine::SendMessageTo(receiver_, "DealAdsClose", std::to_string(adType_));
}
