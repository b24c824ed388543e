// Rewarded videos end to end on the simulated host: WatchADS asks, the overlay counts
// down, the host answers the receiver by name, the receiver raises the event, WatchADS pays.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "framework/host/RewardedVideoOverlay.h"
#include "framework/host/WatchADS.h"

using namespace engine;
using vt_test::RewardEvents;

namespace {

// A module's helper wired as the modules wire theirs, counting what it pays.
struct Module {
    explicit Module(int number) {
        watch.Init(number, AndroidCallGame::RewardEvent(number, true), AndroidCallGame::RewardEvent(number, false));
    }
    bool Ask(int tag) {
        return watch.PlayWatch([this, tag](const EventArg&) { rewards.push_back(tag); },
                               [this, tag](const EventArg&) { noRewards.push_back(tag); });
    }
    WatchADS watch;
    std::vector<int> rewards, noRewards;
};

class HostVideoTest : public vt_test::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        AddReceiver();
    }
    // Steps until the video on screen has ended (or `limit` seconds passed).
    double RunVideo(double limit = 10.0) {
        double start = Time::unscaledTimeAsDouble();
        while (Host().video() && Time::unscaledTimeAsDouble() - start < limit) Step();
        return Time::unscaledTimeAsDouble() - start;
    }
};

TEST_F(HostVideoTest, NoVideoReadyShowsNothingAndPaysNothing) {
    BootHost(11, {false, 1.0, true});
    AddReceiver();
    Module m(3);
    RewardEvents events;
    EXPECT_FALSE(m.watch.IsCan());
    EXPECT_FALSE(m.Ask(1));
    EXPECT_EQ(AndroidCallGame::adsEventType, 0) << "a refused request leaves the number alone";
    EXPECT_EQ(Host().video(), nullptr);
    Step(120);
    EXPECT_EQ(Host().videosShown(), 0);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_TRUE(m.rewards.empty());

    // Later a video of another screen under the same number is watched: the refused
    // request was never watched and gets nothing.
    HostVideoSettings ready{true, 0.5, true};
    HostSettingsData s = HostSettings::Get();
    s.video = ready;
    HostSettings::Set(s);
    AndroidCallGame::adsEventType = 3;
    AppMgr::Instance()->ShowAds(2);
    RunVideo();
    EXPECT_EQ(events.seen, std::vector<std::string>{"give_ads_3"});
    EXPECT_TRUE(m.rewards.empty());
}

TEST_F(HostVideoTest, WatchedVideoPaysOnceAfterItsLength) {
    BootHost(11, {true, 2.0, true});
    AddReceiver();
    Module m(2);
    RewardEvents events;
    vt_test::LogCapture log;
    EXPECT_TRUE(m.watch.IsCan());
    ASSERT_TRUE(m.Ask(7));
    EXPECT_EQ(AndroidCallGame::adsEventType, 2);

    RewardedVideoOverlay* v = Host().video();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->gameObject()->name(), "RewardedVideo");
    EXPECT_EQ(v->SecondsShown(), 2);
    EXPECT_TRUE(m.rewards.empty()) << "nothing is paid before the video ends";

    // The countdown runs on real time: a paused game does not hold the video.
    Time::set_timeScale(0.0f);
    Step(60);
    ASSERT_NE(Host().video(), nullptr);
    EXPECT_EQ(Host().video()->SecondsShown(), 1);
    EXPECT_TRUE(m.rewards.empty());
    double rest = RunVideo();
    Time::set_timeScale(1.0f);
    EXPECT_NEAR(1.0 + rest, 2.0, DT + 1e-9);

    EXPECT_EQ(m.rewards, std::vector<int>{7});
    EXPECT_TRUE(m.noRewards.empty());
    EXPECT_EQ(events.seen, std::vector<std::string>{"give_ads_2"});
    EXPECT_FALSE(log.Contains("expects")) << "DealAdsClose got a number";
    Step();
    EXPECT_EQ(GameObject::Find("RewardedVideo"), nullptr);

    // Once only: the same event again pays nothing more.
    EventMgr::DispachEvent(EventName::GIVE_ADS_2);
    Step(120);
    EXPECT_EQ(m.rewards, std::vector<int>{7});
    EXPECT_EQ(Host().videosShown(), 1);
}

TEST_F(HostVideoTest, ClosedEarlyPaysTheNoRewardAndForgetsTheReward) {
    Module m(4);
    RewardEvents events;
    ASSERT_TRUE(m.Ask(1));
    Step(10);
    ASSERT_NE(Host().video(), nullptr);
    Host().video()->Close();  // the viewer's close button
    EXPECT_EQ(events.seen, std::vector<std::string>{"give_no_ads_4"});
    EXPECT_EQ(m.noRewards, std::vector<int>{1});
    EXPECT_TRUE(m.rewards.empty());
    EXPECT_EQ(Host().video(), nullptr);

    // The car shop's free tank uses number 4 too; its watched video must not pay the
    // stage map's abandoned request.
    AndroidCallGame::adsEventType = 4;
    AppMgr::Instance()->ShowAds(2);
    RunVideo();
    EXPECT_EQ(events.seen, (std::vector<std::string>{"give_no_ads_4", "give_ads_4"}));
    EXPECT_TRUE(m.rewards.empty());
    EXPECT_EQ(m.noRewards, std::vector<int>{1});
}

TEST_F(HostVideoTest, VideoNotSatOutEndsWithoutReward) {
    BootHost(11, {true, 0.5, false});
    AddReceiver();
    Module m(1);
    ASSERT_TRUE(m.Ask(1));
    EXPECT_NEAR(RunVideo(), 0.5, DT + 1e-9);
    EXPECT_TRUE(m.rewards.empty());
    EXPECT_EQ(m.noRewards, std::vector<int>{1});
}

TEST_F(HostVideoTest, SecondRequestBeforeTheAnswerReplacesTheFirst) {
    Module m(3);
    RewardEvents events;
    vt_test::LogCapture log;
    ASSERT_TRUE(m.Ask(1));
    Step(20);
    ASSERT_TRUE(m.Ask(2));
    EXPECT_TRUE(log.Contains("while a video is showing"));
    RunVideo();
    Step(120);
    EXPECT_EQ(m.rewards, std::vector<int>{2});
    EXPECT_EQ(events.seen, std::vector<std::string>{"give_ads_3"});
    EXPECT_EQ(Host().videosShown(), 1);
}

TEST_F(HostVideoTest, ResultGoesToTheLastNumberAsked) {
    // One video at a time: whoever set the number last gets the result.
    Module shop(2), upgrades(3);
    RewardEvents events;
    ASSERT_TRUE(shop.Ask(1));
    AndroidCallGame::adsEventType = 3;  // a panel sets its number while the video plays
    RunVideo();
    EXPECT_EQ(events.seen, std::vector<std::string>{"give_ads_3"});
    EXPECT_TRUE(shop.rewards.empty());
    EXPECT_TRUE(upgrades.rewards.empty()) << "the upgrades stored nothing";
}

TEST_F(HostVideoTest, ARewardThatAsksForTheNextVideoGetsIt) {
    Module m(2);
    int chained = 0;
    ASSERT_TRUE(m.watch.PlayWatch([&](const EventArg&) {
        EXPECT_TRUE(m.watch.PlayWatch([&](const EventArg&) { ++chained; }));
    }));
    // Two whole videos of 1 s, one after the other.
    EXPECT_NEAR(RunVideo(), 2.0, 2 * DT + 1e-9);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(Host().videosShown(), 2);
}

TEST_F(HostVideoTest, OffThePhoneTheRewardRunsAtOnce) {
    for (int platform : {0, 7, 2}) {
        SCOPED_TRACE("platform " + std::to_string(platform));
        BootHost(platform);
        Module m(4);
        RewardEvents events;
        EXPECT_TRUE(m.Ask(5));
        EXPECT_EQ(m.rewards, std::vector<int>{5});
        EXPECT_TRUE(events.seen.empty()) << "no host, no event";
        EXPECT_EQ(Host().videosShown(), 0);
    }
}

TEST_F(HostVideoTest, HelperLeavesTheBusWhenItGoes) {
    {
        Module m(1);
        EXPECT_EQ(EventMgr::HandlerCount(EventName::GIVE_ADS_1), 1);
        m.watch.Init(1, EventName::GIVE_ADS_1, "");  // again: replaces, does not add
        EXPECT_EQ(EventMgr::HandlerCount(EventName::GIVE_ADS_1), 1);
        EXPECT_EQ(EventMgr::HandlerCount(EventName::GIVE_NO_ADS_1), 0);
    }
    EXPECT_EQ(EventMgr::HandlerCount(EventName::GIVE_ADS_1), 0);
    EventMgr::DispachEvent(EventName::GIVE_ADS_1);
}

}  // namespace
