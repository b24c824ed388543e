#pragma once
// The host bridge for videos and vibration, made on first use for the platform: the phone
// (code 11) gets AppMgr_android, which talks to the host activity; every other platform
// gets this plain one:
//   Vibrate, CloseAds   nothing
//   JudgeAdsLoad        true on the editors (codes 0 and 7), else false
//   ShowAds             on code 7 the video counts as watched at once (the reward event of
//                       AndroidCallGame::adsEventType is raised); elsewhere nothing
#include <memory>

class AppMgr {
public:
    static AppMgr* Instance();
    virtual ~AppMgr() = default;

    virtual void Vibrate(int time);
    virtual void ShowAds(int adType);
    virtual void CloseAds(int adType);
    virtual bool JudgeAdsLoad(int adType);

    // Forgets the instance, so the next GetInstance reads the platform again.
    static void ResetForTests();
    // Tests script the host through their own bridge.
    static void SetInstanceForTests(std::unique_ptr<AppMgr> m);
};
