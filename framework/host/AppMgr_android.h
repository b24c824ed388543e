#pragma once
// The phone's host bridge: each operation calls the host activity's method of the same
// name. The activity class (its name is a setting) and its instance are looked up once,
// when the bridge is made; without them the calls do nothing (the look-up logged why) and
// JudgeAdsLoad answers false.
#include <memory>

#include "framework/host/AppMgr.h"
#include "framework/host/HostClass.h"
#include "framework/host/HostObject.h"

class AppMgr_android : public AppMgr {
public:
    AppMgr_android();

    // Skipped entirely while the player has switched vibration off.
    void Vibrate(int time) override;
    void ShowAds(int adType) override;
    void CloseAds(int adType) override;
    bool JudgeAdsLoad(int adType) override;

    std::shared_ptr<HostClass> jc;
    std::shared_ptr<HostObject> jo;
};
