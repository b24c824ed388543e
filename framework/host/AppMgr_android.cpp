/*
 * Passes each call on to the host instance fetched once in the constructor; the jo tests keep a
 * failed look-up from logging an error again on every call.
 */
#include "framework/host/AppMgr_android.h"

#include "framework/host/HostJni.h"
#include "framework/host/HostSettings.h"

AppMgr_android::AppMgr_android() {
    jc = HostJni::FindClass(HostSettings::Get().activityClass);
    if (jc) jo = HostJni::CallStaticObjectMethod(jc.get(), "GetInstance");
}

void AppMgr_android::Vibrate(int time) {
    // The setting is asked for on each call rather than kept in the bridge.
    if (!HostSettings::VibrationOn() || !jo) return;
    HostJni::CallVoidMethod(jo.get(), "Vibrate", {time});
}

void AppMgr_android::ShowAds(int adType) {
    if (jo) HostJni::CallVoidMethod(jo.get(), "ShowAds", {adType});
}

void AppMgr_android::CloseAds(int adType) {
    if (jo) HostJni::CallVoidMethod(jo.get(), "CloseAds", {adType});
}

bool AppMgr_android::JudgeAdsLoad(int adType) {
    return jo && HostJni::CallBooleanMethod(jo.get(), "JudgeAdsLoad", {adType});
}
