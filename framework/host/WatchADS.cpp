/*
 * Holds the actions a screen wants run after a video and fires them from event bus handlers
 * registered by Init. PlayWatch stores the actions and requests the video; OnADSEnd or OnADSNoEnd
 * then runs the matching one. Away from Android no video is requested and the reward path runs
 * directly.
 */
#include "framework/host/WatchADS.h"

#include "engine/core/Application.h"
#include "framework/core/EventMgr.h"
#include "framework/host/AndroidCallGame.h"
#include "framework/host/AppMgr.h"

WatchADS::~WatchADS() { EventMgr::RemoveDialogAllEvent(static_cast<const void*>(this)); }

void WatchADS::Init(int number, std::string_view typeEnd, std::string_view typeNoEnd) {
    // Without this a second Init would leave the old handlers registered beside the new ones.
    EventMgr::RemoveDialogAllEvent(static_cast<const void*>(this));
    adsEventType = number;
    if (!typeEnd.empty())
        EventMgr::AddEventListener(typeEnd, static_cast<const void*>(this), [this](const EventArg& p) { OnADSEnd(p); });
    if (!typeNoEnd.empty())
        EventMgr::AddEventListener(typeNoEnd, static_cast<const void*>(this),
                                   [this](const EventArg& p) { OnADSNoEnd(p); });
}

bool WatchADS::PlayWatch(Action action, Action actionNo) {
    actionEnd = std::move(action);
    if (actionNo) actionNoEnd = std::move(actionNo);
    if (engine::Application::platform() != engine::RuntimePlatform::Android) {
        // The reward runs before PlayWatch returns, so the caller's state must be ready before the
        // call.
        OnADSEnd({});
        return true;
    }
    AppMgr* app = AppMgr::Instance();
    if (!app->JudgeAdsLoad(loadADSType)) {
        // A refused request must not pay later, when some other video of this number ends.
        actionEnd = nullptr;
        return false;
    }
    AndroidCallGame::adsEventType = adsEventType;
    app->ShowAds(loadADSType);
    return true;
}

bool WatchADS::IsCan() { return AppMgr::Instance()->JudgeAdsLoad(loadADSType); }

void WatchADS::OnADSEnd(const EventArg& param) {
    // Taken out before it runs: the action may well ask for the next video.
    Action a = std::move(actionEnd);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    actionEnd = nullptr;
    if (a) a(param);
}

void WatchADS::OnADSNoEnd(const EventArg& param) {
    Action a = std::move(actionNoEnd);
    actionNoEnd = nullptr;
    actionEnd = nullptr;
    if (a) a(param);
}
