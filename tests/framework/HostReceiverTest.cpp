// The receiver of host callbacks: which event each finished video raises, and what texts
// that are not numbers do (nothing).
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "engine/core/Application.h"

using namespace engine;
using vt_test::RewardEvents;

namespace {

class HostReceiverTest : public vt_test::HostTest {};

TEST_F(HostReceiverTest, EventNumberAndOutcomeGiveExactlyTheirEvent) {
    struct Row {
        int number;
        const char* reward;
        const char* noReward;
    };
    const Row rows[] = {
        {0, nullptr, nullptr},
        {1, "give_ads_1", "give_no_ads_1"},
        {2, "give_ads_2", "give_no_ads_2"},
        {3, "give_ads_3", "give_no_ads_3"},
        {4, "give_ads_4", "give_no_ads_4"},
        {5, nullptr, nullptr},
        {6, nullptr, nullptr},
        {7, nullptr, nullptr},
        {-1, nullptr, nullptr},
    };
    AddReceiver();
    const std::string receiver = HostSettings::Get().receiverObject;
    for (const Row& row : rows) {
        for (bool rewarded : {true, false}) {
            SCOPED_TRACE("adsEventType " + std::to_string(row.number) + (rewarded ? " GiveReward" : " NoGiveReward"));
            RewardEvents events;
            AndroidCallGame::adsEventType = row.number;
            // As the host calls it: by name, on the receiver's object.
            ASSERT_TRUE(SendMessageTo(receiver, rewarded ? "GiveReward" : "NoGiveReward", ""));
            const char* want = rewarded ? row.reward : row.noReward;
            if (want)
                EXPECT_EQ(events.seen, std::vector<std::string>{want});
            else
                EXPECT_TRUE(events.seen.empty()) << events.seen.front();
            EXPECT_EQ(AndroidCallGame::adsEventType, row.number) << "a result does not change the number";
        }
    }
}

TEST_F(HostReceiverTest, ReceiverStoresItselfAndLeavesWithItsObject) {
    AndroidCallGame* r = AddReceiver();
    EXPECT_EQ(AndroidCallGame::Instance(), r);
    Destroy(r->gameObject());
    Step();
    EXPECT_FALSE(AndroidCallGame::Instance());
    // A callback for a receiver that is gone reaches nobody and raises nothing.
    RewardEvents events;
    AndroidCallGame::adsEventType = 1;
    vt_test::LogCapture log;
    EXPECT_FALSE(SendMessageTo(HostSettings::Get().receiverObject, "GiveReward", ""));
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(HostReceiverTest, MalformedTextsChangeNothing) {
    struct Row {
        const char* method;
        const char* text;
        bool wellFormed;
    };
    const Row rows[] = {
        {"DealAdState", "2,1", true},
        {"DealAdState", " 2 , -1 ", true},
        {"DealAdState", "", false},
        {"DealAdState", "2", false},
        {"DealAdState", "a,b", false},
        {"DealAdState", "2,", false},
        {"DealAdState", ",1", false},
        {"DealAdState", "2,1,0", false},
        {"DealAdState", "2;1", false},
        {"DealAdState", "1.5,2", false},
        {"DealAdState", "99999999999,1", false},
        {"DealAdsClose", "2", true},
        {"DealAdsClose", "-7", true},
        {"DealAdsClose", "", false},
        {"DealAdsClose", "x", false},
        {"DealAdsClose", "2 3", false},
        {"DealAdsClose", "0x10", false},
        {"DealAdsClose", "99999999999", false},
        {"DealAdsClose", "--1", false},
    };
    AddReceiver();
    const std::string receiver = HostSettings::Get().receiverObject;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.method) + "(\"" + row.text + "\")");
        AndroidCallGame::adsEventType = 3;
        RewardEvents events;
        vt_test::LogCapture log;
        EXPECT_TRUE(SendMessageTo(receiver, row.method, row.text));
        EXPECT_TRUE(events.seen.empty());
        EXPECT_EQ(AndroidCallGame::adsEventType, 3);
        EXPECT_EQ(log.Contains(std::string("AndroidCallGame: ") + row.method + " expects"), !row.wellFormed);
    }
    // A name outside the receiver's table reaches nothing.
    RewardEvents events;
    vt_test::LogCapture log;
    EXPECT_FALSE(SendMessageTo(receiver, "GiveRewards", ""));
    EXPECT_FALSE(SendMessageTo(receiver, "RaiseReward", ""));
    EXPECT_TRUE(events.seen.empty());
}

}  // namespace
