/*
 * Creates the host bridge on first use and keeps it until it is reset or replaced; this base
 * version serves wherever the platform is not Android.
 */
#include "framework/host/AppMgr.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/StaticResets.h"
#include "framework/host/AndroidCallGame.h"
#include "framework/host/AppMgr_android.h"

namespace {
std::unique_ptr<AppMgr> g_instance;
}

AppMgr* AppMgr::Instance() {
    if (!g_instance) {
        if (engine::Application::platform() == engine::RuntimePlatform::Android)
            g_instance = std::make_unique<AppMgr_android>();
        else
            g_instance = std::make_unique<AppMgr>();
    }
    return g_instance.get();
}

void AppMgr::ResetForTests() { g_instance.reset(); }

void AppMgr::SetInstanceForTests(std::unique_ptr<AppMgr> m) { g_instance = std::move(m); }

void AppMgr::Vibrate(int) {}

// adType is not looked at: the event follows AndroidCallGame::adsEventType, so that must be set
// before the call.
void AppMgr::ShowAds(int) {
    // The receiver is only added on the phone, so the editor raises the event itself.
    if (engine::Application::platform() == engine::RuntimePlatform::WindowsEditor) AndroidCallGame::RaiseReward(true);
}

void AppMgr::CloseAds(int) {}

// Covers more than the Windows editor tested in ShowAds, so true here does not promise a reward
// event.
bool AppMgr::JudgeAdsLoad(int) { return engine::Application::isEditor(); }

VT_STATIC_RESET(&AppMgr::ResetForTests);
