// The host bridge per platform, vibration and its switch, the JNI-shaped layer's failure
// paths and the settings file.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <fstream>

#include "HostFixture.h"
#include "engine/core/Application.h"
#include "framework/host/AppMgr_android.h"

using namespace engine;
using vt_test::RewardEvents;

namespace {

class HostBridgeTest : public vt_test::HostTest {};

// What one platform's bridge must do. The last two fields are separate because a bridge can report
// a video as ready without raising the reward inside ShowAds.
struct PlatformRow {
    int platform;
    bool phone;          // AppMgr_android
    bool videoReady;     // JudgeAdsLoad(2)
    bool rewardAtOnce;   // ShowAds raises the reward event itself
};
// GoogleTest finds this by argument lookup and uses it in failure messages in place of the
// struct's raw bytes.
void PrintTo(const PlatformRow& r, std::ostream* os) { *os << "platform " << r.platform; }

class HostPlatformTest : public HostBridgeTest, public ::testing::WithParamInterface<PlatformRow> {
protected:
    // The simulated host would answer "ready" if it were asked: the plain bridge must not ask.
    void SetUp() override { BootHost(GetParam().platform, {true, 0.2, true}); }
};

TEST_P(HostPlatformTest, BridgeDoesWhatItsPlatformDoes) {
    const PlatformRow& row = GetParam();
    AppMgr* app = AppMgr::Instance();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app, AppMgr::Instance()) << "one instance";
    EXPECT_EQ(dynamic_cast<AppMgr_android*>(app) != nullptr, row.phone);
    EXPECT_EQ(app->JudgeAdsLoad(2), row.videoReady);

    // No receiver on the scene: the editor's bridge needs none.
    RewardEvents events;
    // The reward event is chosen by this number, not by the argument of ShowAds: 3 leads to
    // "give_ads_3".
    AndroidCallGame::adsEventType = 3;
    app->ShowAds(2);
    // Checked before any step, so a reward that arrives in a later frame does not count as "at
    // once".
    if (row.rewardAtOnce)
        EXPECT_EQ(events.seen, std::vector<std::string>{"give_ads_3"});
    else
        EXPECT_TRUE(events.seen.empty());

    app->Vibrate(200);
    app->CloseAds(2);
    // Gives a late call time to reach the host before the counts are read, which matters most for
    // the platforms where nothing may arrive.
    Step(30);
    if (row.phone) {
        EXPECT_EQ(Host().vibrations(), std::vector<int>{200});
        EXPECT_EQ(Host().videosShown(), 1);
    } else {
        EXPECT_TRUE(Host().vibrations().empty());
        EXPECT_EQ(Host().videosShown(), 0);
    }
}

// Platforms 0 and 7 both report a video without a host, but only 7 rewards at once. Platform 11 is
// the one that reaches the host, and 2, 8 and 13 have no video at all.
INSTANTIATE_TEST_SUITE_P(Platforms, HostPlatformTest,
                         ::testing::Values(PlatformRow{0, false, true, false}, PlatformRow{7, false, true, true},
                                           PlatformRow{11, true, true, false}, PlatformRow{2, false, false, false},
                                           PlatformRow{8, false, false, false}, PlatformRow{13, false, false, false}),
                         [](const ::testing::TestParamInfo<PlatformRow>& i) {
                             // GoogleTest allows only letters, digits and underscores here and
                             // needs each name to be unique, so the platform's number serves as
                             // the name.
                             return "code" + std::to_string(i.param.platform);
                         });

TEST_F(HostBridgeTest, PhoneAsksTheHostWhetherAVideoIsReady) {
    BootHost(11, {false, 1.0, true});
    EXPECT_FALSE(AppMgr::Instance()->JudgeAdsLoad(2));
    // Works on a copy and sets it back. The second answer must change without a new boot, so
    // readiness is asked at each call and not remembered.
    HostSettingsData s = HostSettings::Get();
    s.video.ready = true;
    HostSettings::Set(s);
    EXPECT_TRUE(AppMgr::Instance()->JudgeAdsLoad(2));
}

TEST_F(HostBridgeTest, VibrationFollowsTheSwitch) {
    struct Row {
        int shakeOpen;
        bool reaches;
    };
    // Zero lets vibration through and every other value tried blocks it, including a negative one;
    // the switch is not a plain "true means on".
    for (Row row : {Row{0, true}, Row{1, false}, Row{2, false}, Row{-1, false}}) {
        SCOPED_TRACE("shakeOpen " + std::to_string(row.shakeOpen));
        BootHost(11);
        HostSettings::SetShakeOpenSource([v = row.shakeOpen] { return v; });
        AppMgr::Instance()->Vibrate(15);
        AppMgr::Instance()->Vibrate(30);
        EXPECT_EQ(Host().vibrations(), (row.reaches ? std::vector<int>{15, 30} : std::vector<int>{}));
    }
    // The switch is read at each call.
    BootHost(11);
    int shakeOpen = 0;
    // Captured by reference, unlike in the loop above, so that the assignments below reach the
    // source already installed.
    HostSettings::SetShakeOpenSource([&] { return shakeOpen; });
    AppMgr::Instance()->Vibrate(10);
    shakeOpen = 1;
    AppMgr::Instance()->Vibrate(20);
    shakeOpen = 0;
    AppMgr::Instance()->Vibrate(40);
    // The 20 sent while the switch was off is dropped, not held back until the switch returns to
    // 0.
    EXPECT_EQ(Host().vibrations(), (std::vector<int>{10, 40}));
    // Headless runs never touch a device.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_HAPTIC), 0u);
}

TEST_F(HostBridgeTest, MissingHostClassLeavesABridgeThatDoesNothing) {
    // The host has its classes; the game's settings name others.
    ASSERT_TRUE(HostJni::FindClass(HostSettings::Get().activityClass));
    HostSettingsData s;
    s.activityClass = "com.nowhere.NoSuchActivity";
    s.analyticsClass = "com.nowhere.NoSuchBridge";
    // Has to come before the bridge is first requested below, since that request looks the class
    // up by the name in the settings and logs the miss.
    HostSettings::Set(s);
    vt_test::LogCapture log;
    auto* app = dynamic_cast<AppMgr_android*>(AppMgr::Instance());
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(log.Contains("no host class com.nowhere.NoSuchActivity"));
    EXPECT_FALSE(app->jc);
    EXPECT_FALSE(app->jo);
    // With a receiver in place, the lack of a reward below cannot be blamed on there being nobody
    // to take it.
    AddReceiver();
    RewardEvents events;
    AndroidCallGame::adsEventType = 1;
    app->Vibrate(15);
    app->ShowAds(2);
    // The default settings say a video is ready, so the false here comes from the missing class.
    EXPECT_FALSE(app->JudgeAdsLoad(2));
    AppCallUm::Instance()->SignIn("u");
    Step(120);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_TRUE(Host().vibrations().empty());
    EXPECT_FALSE(std::filesystem::exists(dataDir / "analytics.jsonl"));
}

TEST_F(HostBridgeTest, JniLayerRefusesWhatTheHostDoesNotHave) {
    const std::string cls = HostSettings::Get().activityClass;
    auto jc = HostJni::FindClass(cls);
    ASSERT_TRUE(jc);
    EXPECT_EQ(jc->name(), cls);
    vt_test::LogCapture log;
    // Method names are matched by exact case: "getInstance" is not "GetInstance".
    EXPECT_FALSE(HostJni::CallStaticObjectMethod(jc.get(), "getInstance"));
    EXPECT_FALSE(HostJni::CallStaticObjectMethod(nullptr, "GetInstance"));
    auto jo = HostJni::CallStaticObjectMethod(jc.get(), "GetInstance");
    ASSERT_TRUE(jo);
    EXPECT_EQ(jo, HostJni::CallStaticObjectMethod(jc.get(), "GetInstance")) << "the host's one instance";

    // Methods are found by name and argument kinds, as JNI finds them by signature.
    EXPECT_TRUE(HostJni::CallBooleanMethod(jo.get(), "JudgeAdsLoad", {2}));
    // The text "2" is not converted to a number, and a missing argument is not filled in. Either
    // way the lookup fails and the answer is false.
    EXPECT_FALSE(HostJni::CallBooleanMethod(jo.get(), "JudgeAdsLoad", {std::string("2")}));
    EXPECT_FALSE(HostJni::CallBooleanMethod(jo.get(), "JudgeAdsLoad", {}));
    EXPECT_FALSE(HostJni::CallBooleanMethod(jo.get(), "IsReady", {2}));
    // C++ would turn true into 1, but the layer keeps the argument's kind and finds no Vibrate
    // that takes a boolean.
    HostJni::CallVoidMethod(jo.get(), "Vibrate", {true});
    HostJni::CallVoidMethod(nullptr, "Vibrate", {15});
    EXPECT_TRUE(Host().vibrations().empty());
    EXPECT_TRUE(log.Contains("no host method JudgeAdsLoad(S)"));
    EXPECT_TRUE(log.Contains("no host method Vibrate(Z)"));

    // A class the host side defines is found by its name.
    int made = 0;
    // The factory counts its runs and returns null on purpose, to show how a class that is found
    // but yields no instance behaves.
    HostJni::DefineClass("com.volleytank.test.Other", [&] {
        ++made;
        return std::shared_ptr<HostObject>();
    });
    auto other = HostJni::FindClass("com.volleytank.test.Other");
    ASSERT_TRUE(other);
    EXPECT_FALSE(HostJni::CallStaticObjectMethod(other.get(), "GetInstance"));
    // One run for the lookup and the call together: the null result is not tried again.
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(HostJni::FindClass(cls)) << "defining a class keeps the simulated host's";
}

TEST_F(HostBridgeTest, SettingsFileWithDefaultsForWhatIsMissingOrBad) {
    // The shipped file holds the defaults.
    ASSERT_TRUE(HostSettings::Load(HostSettings::DefaultFile()));
    HostSettingsData defaults;
    EXPECT_EQ(HostSettings::Get().activityClass, defaults.activityClass);
    EXPECT_EQ(HostSettings::Get().analyticsClass, defaults.analyticsClass);
    EXPECT_EQ(HostSettings::Get().receiverObject, "GameControl");
    EXPECT_TRUE(HostSettings::Get().video.ready);

    // One settings text with the values that must be in force after loading it, whether or not the
    // load succeeds.
    struct Row {
        const char* text;
        bool ok;
        const char* receiver;
        bool ready;
        double seconds;
        bool watchToEnd;
    };
    const Row rows[] = {
        {R"({"receiverObject":"Host","video":{"ready":false,"seconds":0.25,"watchToEnd":false}})", true, "Host", false,
         0.25, false},
        {R"({"video":{"seconds":3}})", true, "GameControl", true, 3.0, true},
        {R"({"receiverObject":"","video":{"ready":"yes","seconds":-1}})", false, "GameControl", true, 5.0, true},
        {R"({"video":{"seconds":1e9,"watchToEnd":1}})", false, "GameControl", true, 5.0, true},
        {R"({"receiverObject":7,"video":[1]})", false, "GameControl", true, 5.0, true},
        {R"([1,2])", false, "GameControl", true, 5.0, true},
        {R"({"receiverObject":"Host", )", false, "GameControl", true, 5.0, true},
        {"", false, "GameControl", true, 5.0, true},
    };
    const auto file = dataDir / "Host.json";
    // The order of the rows matters. The first leaves receiver "Host" and ready false, and the
    // second names neither yet expects the defaults, so each load starts from the defaults and not
    // from the previous settings.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(file, std::ios::trunc) << row.text;
        vt_test::LogCapture log;
        EXPECT_EQ(HostSettings::Load(file.string()), row.ok);
        // A message must appear exactly when the load reports failure. The capture is made anew
        // for each row, so an earlier row's message cannot count.
        EXPECT_EQ(log.Contains("HostSettings: "), !row.ok);
        const HostSettingsData& s = HostSettings::Get();
        EXPECT_EQ(s.receiverObject, row.receiver);
        EXPECT_EQ(s.video.ready, row.ready);
        EXPECT_DOUBLE_EQ(s.video.seconds, row.seconds);
        EXPECT_EQ(s.video.watchToEnd, row.watchToEnd);
        // No row names this class, so it must keep its default even when other values are replaced
        // or refused.
        EXPECT_EQ(s.activityClass, defaults.activityClass);
    }
    vt_test::LogCapture log;
    EXPECT_FALSE(HostSettings::Load((dataDir / "missing.json").string()));
    EXPECT_TRUE(log.Contains("HostSettings: cannot read"));
    EXPECT_EQ(HostSettings::Get().receiverObject, "GameControl");
}

}  // namespace
