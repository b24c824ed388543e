/*
 * Keeps one activity and one analytics object, each created on first need, and defines both with
 * HostJni. The factories and the accessors go through the same pointers, so calls the game makes
 * by name show up in the records that Activity() and Analytics() return.
 */
#include "framework/host/SimulatedHost.h"

#include "engine/core/StaticResets.h"
#include "framework/host/HostJni.h"
#include "framework/host/HostSettings.h"
#include "framework/host/SimulatedAnalytics.h"
#include "framework/host/SimulatedHostActivity.h"

namespace {
std::shared_ptr<SimulatedHostActivity> g_activity;
std::shared_ptr<SimulatedAnalytics> g_analytics;

std::shared_ptr<SimulatedHostActivity>& ActivityPtr() {
    if (!g_activity) g_activity = std::make_shared<SimulatedHostActivity>();
    return g_activity;
}
std::shared_ptr<SimulatedAnalytics>& AnalyticsPtr() {
    if (!g_analytics) g_analytics = std::make_shared<SimulatedAnalytics>();
    return g_analytics;
}
}  // namespace

void SimulatedHost::Install() {
    const HostSettingsData& s = HostSettings::Get();
    // The class name is read at install time, but the object is looked up each time the factory
    // runs, so after ResetForTests it hands out the new one.
    HostJni::DefineClass(s.activityClass, [] { return std::shared_ptr<HostObject>(ActivityPtr()); });
    HostJni::DefineClass(s.analyticsClass, [] { return std::shared_ptr<HostObject>(AnalyticsPtr()); });
}

SimulatedHostActivity& SimulatedHost::Activity() { return *ActivityPtr(); }
SimulatedAnalytics& SimulatedHost::Analytics() { return *AnalyticsPtr(); }

void SimulatedHost::ResetForTests() {
    g_activity.reset();
    g_analytics.reset();
}

VT_STATIC_RESET(&SimulatedHost::ResetForTests);
