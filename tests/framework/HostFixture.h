#pragma once
// A headless world for the host bridge: fresh bridges, a fresh simulated host with known
// video settings, and a receiver object named as the settings say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "engine/core/GameObject.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/host/AndroidCallGame.h"
#include "framework/host/AppCallUm.h"
#include "framework/host/AppMgr.h"
#include "framework/host/HostJni.h"
#include "framework/host/HostSettings.h"
#include "framework/host/SimulatedHost.h"
#include "framework/host/SimulatedHostActivity.h"

namespace vt_test {

// Every reward event as it is raised, in order.
class RewardEvents {
public:
    RewardEvents() {
        for (auto name : kAll) {
            std::string n(name);
            EventMgr::AddEventListener(name, static_cast<const void*>(this), [this, n](const EventArg&) { seen.push_back(n); });
        }
    }
    ~RewardEvents() { EventMgr::RemoveDialogAllEvent(static_cast<const void*>(this)); }
    std::vector<std::string> seen;

    static constexpr std::string_view kAll[] = {
        EventName::GIVE_ADS_1, EventName::GIVE_NO_ADS_1, EventName::GIVE_ADS_2, EventName::GIVE_NO_ADS_2,
        EventName::GIVE_ADS_3, EventName::GIVE_NO_ADS_3, EventName::GIVE_ADS_4, EventName::GIVE_NO_ADS_4,
    };
};

class HostTest : public FrameworkTest {
protected:
    static constexpr double DT = 1.0 / 60.0;

    void BootHost(int platform, HostVideoSettings video = {true, 1.0, true}) {
        Boot(platform);
        HostSettingsData s;
        s.video = video;
        HostSettings::Set(s);
    }
    void SetUp() override { BootHost(11); }
    void TearDown() override {
        FrameworkTest::TearDown();
    }
    // The object the host sends its callbacks to, with the receiver on it.
    AndroidCallGame* AddReceiver() {
        auto* go = engine::GameObject::Create(HostSettings::Get().receiverObject);
        return go->AddComponent<AndroidCallGame>();
    }
    SimulatedHostActivity& Host() { return SimulatedHost::Activity(); }
    void Step(int frames = 1) { engine::App::StepFrames(frames, DT); }
};

}  // namespace vt_test
