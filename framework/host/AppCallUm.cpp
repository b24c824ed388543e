/*
 * Holds the one analytics bridge of the process and picks its kind from the platform when
 * Instance() first needs one. The base class's own operations are empty, so callers need no
 * platform check.
 */
#include "framework/host/AppCallUm.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/StaticResets.h"
#include "framework/host/AppCallUm_android.h"

namespace {
std::unique_ptr<AppCallUm> g_instance;
}

AppCallUm* AppCallUm::Instance() {
    // A bridge set by SetInstanceForTests passes this test, so the platform is not read; setting
    // null brings back the choice by platform.
    if (!g_instance) {
        if (engine::Application::platform() == engine::RuntimePlatform::Android)
            g_instance = std::make_unique<AppCallUm_android>();
        else
            g_instance = std::make_unique<AppCallUm>();
    }
    return g_instance.get();
}

// Destroys the bridge, so a pointer kept from an earlier Instance() dangles; callers must fetch it
// anew.
void AppCallUm::ResetForTests() { g_instance.reset(); }

void AppCallUm::SetInstanceForTests(std::unique_ptr<AppCallUm> um) { g_instance = std::move(um); }

// Off the phone there is no analytics.
void AppCallUm::SignIn(const std::string&) {}
void AppCallUm::StartLevel(const std::string&) {}
void AppCallUm::FinishLevel(const std::string&) {}
void AppCallUm::FailLevel(const std::string&) {}
void AppCallUm::ResurrectionCount() {}
void AppCallUm::ResurrectionGet(bool) {}
void AppCallUm::OverTask(const std::string&) {}
void AppCallUm::VideoGetDiamond(bool) {}
void AppCallUm::DiamondGetGold() {}
void AppCallUm::OnlineGetGold() {}
void AppCallUm::DiamondUpgrade() {}
void AppCallUm::GoldUpgrade() {}
void AppCallUm::VideoUpgrade() {}
void AppCallUm::First_loading() {}
void AppCallUm::First_enterGuide() {}
void AppCallUm::First_overGuide() {}
void AppCallUm::First_overChapter() {}
void AppCallUm::OverChapter(int, const std::string&) {}
void AppCallUm::First_enterMain() {}
void AppCallUm::First_enterUp() {}
void AppCallUm::First_enterHard(const std::string&) {}
void AppCallUm::First_enterRipid(const std::string&) {}

VT_STATIC_RESET(&AppCallUm::ResetForTests);
