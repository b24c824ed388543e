// The development switch on the real start scene: the scene holds the kill counter, and
// only a run started with the developer tools has the GM switch and the keys on.
#include <gtest/gtest.h>

#include "debug/keyCode.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "framework/FrameworkFixture.h"
#include "framework/core/GlobalConfig.h"

namespace {

class DevSwitchTest : public vt_test::FrameworkTest {
protected:
    void TearDown() override {
        GlobalConfig::IsTest = false;
        FrameworkTest::TearDown();
    }
};

TEST_F(DevSwitchTest, OnlyADevelopmentRunSwitchesTheToolsOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "--dev-tools" : "a player's run");
        Boot(0);
        engine::AppOptions o = engine::App::options();
        o.devTools = on;
        engine::App::Boot(o);
        GlobalConfig::IsTest = false;
        ASSERT_TRUE(engine::LoadScene("Scenes/Start.scene"));
        engine::App::Step(1.0 / 60.0);
        ASSERT_TRUE(keyCode::instance) << "the start scene holds the kill counter";
        EXPECT_EQ(keyCode::instance->haskey, on);
        EXPECT_EQ(GlobalConfig::IsTest, on);
        engine::App::ResetWorld();
        engine::StaticResets::ResetAll();
    }
}

}  // namespace
