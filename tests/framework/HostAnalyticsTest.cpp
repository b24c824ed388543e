// Analytics calls as the simulated host journals them, and the phone's start-up with the
// receiver and the journal in place.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "HostFixture.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "framework/core/GameControl.h"
#include "framework/host/SimulatedAnalytics.h"
#include "framework/host/WatchADS.h"

using namespace engine;
using nlohmann::json;

namespace {

class HostAnalyticsTest : public vt_test::HostTest {
protected:
    // Reads the whole journal again at each call, cutting it at newlines and parsing each piece as
    // one JSON value. A piece that is not valid JSON makes the parser throw, which fails the test.
    std::vector<json> Journal() {
        std::vector<json> lines;
        std::string text = vt_test::ReadAll(dataDir / "analytics.jsonl");
        size_t at = 0;
        while (at < text.size()) {
            size_t nl = text.find('\n', at);
            EXPECT_NE(nl, std::string::npos) << "every line ends with a newline";
            // An unfinished last line is still parsed, after the failure is recorded. Setting nl
            // to the end of the text puts at beyond it, so the loop ends.
            if (nl == std::string::npos) nl = text.size();
            lines.push_back(json::parse(text.substr(at, nl - at)));
            at = nl + 1;
        }
        return lines;
    }
};

TEST_F(HostAnalyticsTest, EveryOperationReachesItsHostMethodWithItsArguments) {
    struct Row {
        std::function<void(AppCallUm&)> call;
        // The name the host sees, which can differ from the game's: OverChapter(3, "double_1009")
        // arrives as First_overChapter with the arguments "3" and "double_1009", the number turned
        // into text.
        const char* method;
        json args;
    };
    const std::vector<Row> rows = {
        {[](AppCallUm& a) { a.SignIn("2024-05-01 10:00:0012345"); }, "SignIn", {"2024-05-01 10:00:0012345"}},
        {[](AppCallUm& a) { a.StartLevel("1012"); }, "StartLevel", {"1012"}},
        {[](AppCallUm& a) { a.FinishLevel("hard_1012"); }, "FinishLevel", {"hard_1012"}},
        {[](AppCallUm& a) { a.FailLevel("ripid_1003"); }, "FailLevel", {"ripid_1003"}},
        {[](AppCallUm& a) { a.ResurrectionCount(); }, "ResurrectionCount", json::array()},
        {[](AppCallUm& a) { a.ResurrectionGet(true); }, "ResurrectionGet", {true}},
        {[](AppCallUm& a) { a.OverTask("30"); }, "OverTask", {"30"}},
        {[](AppCallUm& a) { a.VideoGetDiamond(false); }, "VideoGetDiamond", {false}},
        {[](AppCallUm& a) { a.DiamondGetGold(); }, "DiamondGetGold", json::array()},
        {[](AppCallUm& a) { a.OnlineGetGold(); }, "OnlineGetGold", json::array()},
        {[](AppCallUm& a) { a.DiamondUpgrade(); }, "DiamondUpgrade", json::array()},
        {[](AppCallUm& a) { a.GoldUpgrade(); }, "GoldUpgrade", json::array()},
        {[](AppCallUm& a) { a.VideoUpgrade(); }, "VideoUpgrade", json::array()},
        {[](AppCallUm& a) { a.First_loading(); }, "First_loading", json::array()},
        {[](AppCallUm& a) { a.First_enterGuide(); }, "First_enterGuide", json::array()},
        {[](AppCallUm& a) { a.First_overGuide(); }, "First_overGuide", json::array()},
        {[](AppCallUm& a) { a.First_overChapter(); }, "First_overChapter", json::array()},
        {[](AppCallUm& a) { a.OverChapter(3, "double_1009"); }, "First_overChapter", {"3", "double_1009"}},
        {[](AppCallUm& a) { a.First_enterMain(); }, "First_enterMain", json::array()},
        {[](AppCallUm& a) { a.First_enterUp(); }, "First_enterUp", json::array()},
        {[](AppCallUm& a) { a.First_enterHard("1011"); }, "First_enterHard", {"1011"}},
        {[](AppCallUm& a) { a.First_enterRipid("1021"); }, "First_enterRipid", {"1021"}},
        // Texts pass as they are, whatever they hold.
        {[](AppCallUm& a) { a.SignIn("say \"hi\"\n\\ 玩家"); }, "SignIn", {"say \"hi\"\n\\ 玩家"}},
    };
    vt_test::LogCapture log;
    AppCallUm* um = AppCallUm::Instance();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The steps give each call a time of its own. Row 0 is sent after 6 steps and row 1 after
        // 12, which is where the expected 6 * (i + 1) * DT comes from.
        Step(6);
        rows[i].call(*um);
    }
    EXPECT_EQ(log.Count(LogType::Error), 0) << "the host knows every call";
    std::vector<json> lines = Journal();
    // Stops the test on a mismatch, because the loop below uses the row's index for both lists.
    ASSERT_EQ(lines.size(), rows.size());
    // Starts below any real time, so the first line passes the check that times rise.
    double lastT = -1.0;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].method);
        // Exactly the three keys t, method and args, with nothing added.
        EXPECT_EQ(lines[i].size(), 3u) << lines[i].dump();
        EXPECT_EQ(lines[i]["method"], rows[i].method);
        EXPECT_EQ(lines[i]["args"], rows[i].args);
        ASSERT_TRUE(lines[i]["t"].is_number());
        EXPECT_NEAR(lines[i]["t"].get<double>(), double(6 * (i + 1)) * DT, 0.001);
        EXPECT_GT(lines[i]["t"].get<double>(), lastT);
        lastT = lines[i]["t"].get<double>();
    }
}

// Journal lines from an earlier run must stay in front of the new ones. Text that is not valid
// UTF-8 must not cost a line or spoil the one after it, so a normal call follows the bad one.
TEST_F(HostAnalyticsTest, JournalIsAppendedAndSurvivesBadBytes) {
    std::filesystem::path file = dataDir / "analytics.jsonl";
    { std::ofstream(file) << R"({"t":0,"method":"SignIn","args":["earlier run"]})" << '\n'; }
    AppCallUm::Instance()->StartLevel(std::string("10\xff\xfe"));
    AppCallUm::Instance()->FailLevel("10");
    std::vector<json> lines = Journal();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["args"][0], "earlier run");
    EXPECT_EQ(lines[1]["method"], "StartLevel");
    // Only the two readable characters are compared; what stands in for the bad bytes is left
    // open.
    EXPECT_EQ(lines[1]["args"][0].get<std::string>().substr(0, 2), "10");
    EXPECT_EQ(lines[2]["method"], "FailLevel");
}

TEST_F(HostAnalyticsTest, UnwritableJournalIsLoggedAndTheGameGoesOn) {
    // With a directory under the journal's name, opening it for writing fails whatever rights the
    // process has.
    std::filesystem::create_directories(dataDir / "analytics.jsonl");  // a folder in its place
    vt_test::LogCapture log;
    AppCallUm::Instance()->DiamondGetGold();
    EXPECT_TRUE(log.Contains("SimulatedHost: cannot write"));
}

TEST_F(HostAnalyticsTest, OffThePhoneNothingIsSent) {
    for (int platform : {0, 7, 2}) {
        SCOPED_TRACE("platform " + std::to_string(platform));
        BootHost(platform);
        AppCallUm* um = AppCallUm::Instance();
        um->SignIn("u");
        um->OverChapter(1, "1010");
        um->First_loading();
        // Not even an empty journal may appear, so the file's existence is checked and not its
        // contents.
        EXPECT_FALSE(std::filesystem::exists(dataDir / "analytics.jsonl"));
    }
}

// The phone's start-up: the receiver arrives on "GameControl" at 0.18 s; from then on a
// video answered by the host pays through it, and analytics calls land in the journal.
TEST_F(HostAnalyticsTest, PhoneStartUpReceivesVideosAndJournalsAnalytics) {
    BootHost(11, {true, 0.5, true});
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    GameObject* control = GameObject::Find("GameControl");
    ASSERT_NE(control, nullptr);
    // Minus one means "not seen yet" for both times, so each is recorded once, on the first step
    // where its condition holds.
    double added = -1.0, first = -1.0;
    // The limit keeps a receiver that does not arrive from hanging the test; the check after the
    // loop fails instead.
    while (Time::timeAsDouble() < 0.5) {
        Step();
        if (first < 0) first = Time::timeAsDouble();
        if (added < 0 && control->GetComponent<AndroidCallGame>()) added = Time::timeAsDouble();
    }
    ASSERT_GE(added, 0.0);
    // The delay counts from the first frame after loading, not from zero, and may be off by one
    // frame because time is sampled once per step.
    EXPECT_NEAR(added - first, 0.18, DT);
    EXPECT_EQ(AndroidCallGame::Instance(), control->GetComponent<AndroidCallGame>());

    WatchADS watch;
    watch.Init(3, EventName::GIVE_ADS_3, EventName::GIVE_NO_ADS_3);
    int paid = 0;
    ASSERT_TRUE(watch.PlayWatch([&](const EventArg&) { ++paid; }));
    // On the phone the call itself does not pay: the reward comes back from the host later, so
    // frames must pass first. Expecting exactly 1 also catches a reward paid twice.
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(paid, 1);

    // The battle director's login step journals its own calls first.
    const size_t before = Journal().size();
    AppCallUm::Instance()->SignIn("player-1");
    AppCallUm::Instance()->StartLevel("1001");
    std::vector<json> lines = Journal();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before]["method"], "SignIn");
    EXPECT_EQ(lines[before + 1]["args"], json::array({"1001"}));
}

}  // namespace
