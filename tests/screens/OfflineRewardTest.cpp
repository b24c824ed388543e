// The offline stamp and what it pays: gold for the board's tanks (one paid hour at most) and
// gift boxes in empty slots, with the clock set by the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/ConfigMgr.h"
#include "merge/QualityConfig.h"
#include "framework/core/GameClock.h"
#include "framework/core/OffilneTime.h"
#include "framework/core/PlayerModel.h"
#include "merge/OfflineReward.h"
#include "support/TestWorld.h"

namespace {

// Seconds are fixed at 0, as the stamps count whole minutes.
LocalDateTime At(int y, int mo, int d, int h, int mi) {
    return {y, mo, d, h, mi, 0};
}

class OfflineTest : public ::testing::Test {
protected:
    void SetUp() override {
        vt_test::BootHeadless();
        ConfigMgr::Instance()->InitConfig();
        // The income test reads row 24, so a shorter table has to stop here; a failed ASSERT in
        // SetUp keeps the test body from running.
        ASSERT_GE(ConfigMgr::Instance()->Get<QualityConfig>().size(), 25u);
        // This static outlives a test, and a time left in it would win over the clock the next
        // test sets. It is cleared on both sides for that reason.
        OffilneTime::dateTimeStr.reset();
    }
    void TearDown() override {
        GameClock::SetNow({});
        OffilneTime::dateTimeStr.reset();
    }
    static void Now(LocalDateTime t) {
        // The time is copied into the function, because the clock keeps calling it long after this
        // helper has returned.
        GameClock::SetNow([t] { return t; });
    }
    // Tanks of levels 3 and 5 and a box.
    static PlayerModel Board(std::optional<std::string> stamp) {
        PlayerModel r;
        // In a slot, 0 is empty, -1 a gift box and a positive number a tank's level. These two
        // tanks earn 180 gold a minute together, the rate behind the amounts expected below.
        r.groupLevel = {3, 0, -1, 0, 5, 0, 0, 0, 0, 0, 0, 0};
        r.offlineTime = std::move(stamp);
        return r;
    }
};

TEST_F(OfflineTest, StampIsYearDayOfYearAndMinuteOfDayUnpadded) {
    // March 5 is day 31 + 28 + 5 = 64, and 7:03 is minute 7 x 60 + 3 = 423. The 2028 row checks
    // day 366 of a leap year together with the last minute of a day, 1439.
    struct Case {
        LocalDateTime t;
        const char* stamp;
    } cases[] = {
        {At(2026, 3, 5, 7, 3), "2026-64-423"},
        {At(2028, 12, 31, 23, 59), "2028-366-1439"},
        {At(2027, 1, 2, 9, 5), "2027-2-545"},
        {At(2026, 1, 1, 0, 0), "2026-1-0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OffilneTime::StampOf(c.t), c.stamp);
        Now(c.t);
        OffilneTime::netTime = [] { return std::string(); };
        EXPECT_EQ(OffilneTime::GetNowStr(), c.stamp) << "the device clock without the network";
    }
}

TEST_F(OfflineTest, NetworkTimeWinsWhenItReadsAsADate) {
    // The time zone is fixed so that the GMT text reads as 18:40, minute 1120, on every machine;
    // tzset makes the C library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    // A date far from the network one, day 152 and minute 720 of 2030, so the result shows which
    // of the two sources was used.
    const LocalDateTime device = At(2030, 6, 1, 12, 0);
    EXPECT_EQ(OffilneTime::StampOf("Thu, 17 Dec 2026 18:40:00 GMT", device), "2026-351-1120");
    EXPECT_EQ(OffilneTime::StampOf("2026/12/17 18:40:00", device), "2026-351-1120");
    for (const char* bad : {"", "garbage", "Thu, 32 Dec 2026 18:40:00 GMT", "Thu, 17 Foo 2026 18:40:00 GMT"})
        EXPECT_EQ(OffilneTime::StampOf(bad, device), "2030-152-720") << bad;
    PlayerModel r;
    // The stamp is both returned and written to the record.
    EXPECT_EQ(OffilneTime::SaveOfflineTime(r, "Thu, 17 Dec 2026 18:40:00 GMT"), "2026-351-1120");
    EXPECT_EQ(r.offlineTime, "2026-351-1120");
}

TEST_F(OfflineTest, GoldForTheTimeAway) {
    struct Case {
        const char* what;
        const char* stamp;
        LocalDateTime now;
        // Hours, minutes, gold. From 7:03 to 1:10 the next day is 1440 - 423 + 70 = 1087 minutes,
        // shown as 18 h 7 min but paid as 60 x 180 = 10800. Four days apart, the time of day is
        // ignored: 4 x 1440 minutes is 96 h. Across the year's end, 10 + 20 minutes pay 5400.
        std::optional<std::vector<int>> reward;
    } cases[] = {
        {"45 minutes", "2026-64-423", At(2026, 3, 5, 7, 48), std::vector<int>{0, 45, 8100}},
        {"the next day: shown in full, one hour paid", "2026-64-423", At(2026, 3, 6, 1, 10),
         std::vector<int>{18, 7, 10800}},
        {"days away: days x 1440 shown", "2026-64-423", At(2026, 3, 9, 12, 0), std::vector<int>{96, 0, 10800}},
        {"over a leap year's end", "2028-366-1430", At(2029, 1, 1, 0, 20), std::vector<int>{0, 30, 5400}},
        {"no time passed", "2026-64-423", At(2026, 3, 5, 7, 3), std::nullopt},
        {"clock turned back a minute", "2026-64-423", At(2026, 3, 5, 7, 2), std::nullopt},
        {"clock turned back a day", "2026-64-423", At(2026, 3, 4, 9, 0), std::nullopt},
        {"clock turned back a year", "2026-64-423", At(2025, 3, 9, 9, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Now(c.now);
        EXPECT_EQ(OfflineReward::GetOfflineGold(Board(c.stamp)), c.reward);
    }
}

TEST_F(OfflineTest, StampsThatDoNotReadGiveNothing) {
    // The clock stands days after the well-formed stamp 2026-64-423, so a reader that accepted
    // part of a bad stamp would pay gold or add boxes. The list includes values just out of range:
    // day 0, day 366 of a common year and minute 1440.
    Now(At(2026, 3, 9, 12, 0));
    for (const char* bad : {"", "2026-x-5", "2026-64", "2026-64-423-1", "2026--423", "-2026-64-423", "2026-0-5",
                            "2026-366-5", "2026-64-1440", "2026-64-+5", " 2026-64-423", "99999-1-1",
                            "2026-64-99999999999"}) {
        SCOPED_TRACE(bad);
        PlayerModel r = Board(std::string(bad));
        EXPECT_EQ(OfflineReward::GetOfflineGold(r), std::nullopt);
        OfflineReward::GetOfflineCar(r);
        // Compared with a fresh board, so a single added box would show.
        EXPECT_EQ(r.groupLevel, Board(std::nullopt).groupLevel) << "no boxes";
    }
    PlayerModel never = Board(std::nullopt);
    EXPECT_EQ(OfflineReward::GetOfflineGold(never), std::nullopt);
}

TEST_F(OfflineTest, TheReadersNowIsTheCopiedNetworkTimeWhenSet) {
    Now(At(2026, 3, 5, 8, 0));
    OffilneTime::dateTimeStr = "2026/03/05 07:48:00";
    // 45 minutes up to the copied 7:48, not the 57 up to the clock's 8:00. When the copied text
    // cannot be read, the clock is used again: 57 x 180 = 10260.
    EXPECT_EQ(OfflineReward::GetOfflineGold(Board("2026-64-423")), (std::vector<int>{0, 45, 8100}));
    OffilneTime::dateTimeStr = "not a date";
    EXPECT_EQ(OfflineReward::GetOfflineGold(Board("2026-64-423")), (std::vector<int>{0, 57, 10260}));
}

TEST_F(OfflineTest, BoardIncomeCountsOnlyTanksOfKnownLevels) {
    PlayerModel r;
    r.groupLevel = std::vector<int>(12, 0);
    EXPECT_EQ(OfflineReward::GetAllCarOffline(r, 60), 0);
    r.groupLevel = {-1, 26, 0, 1000, -7, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(OfflineReward::GetAllCarOffline(r, 60), 0) << "boxes and levels outside 1..25 earn nothing";
    // The lowest and highest known levels replace the 26 and an empty slot, while -1, 1000 and -7
    // stay on the board and must still add nothing.
    r.groupLevel[1] = 1;
    r.groupLevel[2] = 25;
    const auto& q = ConfigMgr::Instance()->Get<QualityConfig>();
    // Level n reads row n - 1. The income is minutes x 15 x the sum of the tanks' Online values.
    EXPECT_EQ(OfflineReward::GetAllCarOffline(r, 10), 10 * 15 * (q[0].Online + q[24].Online));
    EXPECT_EQ(OfflineReward::GetAllCarOffline(r, 0), 0);
    EXPECT_EQ(OfflineReward::GetAllCarOffline(r, -5), 0);
    r.offlineGold = 7;
    // The second argument is not a plain factor: 2 doubles the 7 to 14, but 1 gives 0.
    EXPECT_EQ(OfflineReward::CalGoldVal(r, 2), 14);
    EXPECT_EQ(OfflineReward::CalGoldVal(r, 1), 0);
}

TEST_F(OfflineTest, EmptyBoardEarnsNoGoldButStillGetsBoxes) {
    Now(At(2026, 3, 5, 7, 48));
    PlayerModel r;
    r.groupLevel = std::vector<int>(12, 0);
    r.offlineTime = "2026-64-423";
    EXPECT_EQ(OfflineReward::GetOfflineGold(r), std::nullopt);
    OfflineReward::GetOfflineCar(r);
    // 45 minutes at three a minute would be 135 boxes; filling stops at the board's 12 slots.
    EXPECT_EQ(r.groupLevel, std::vector<int>(12, -1));
}

TEST_F(OfflineTest, BoxesFillTheFirstEmptySlotsThreeAMinute) {
    Now(At(2026, 3, 5, 7, 4));
    PlayerModel r;
    r.offlineTime = "2026-64-423";  // one minute ago
    r.groupLevel = {4, 0, 0, 2, 0, 7, 0, 0, 9, 9, 9, 9};
    OfflineReward::GetOfflineCar(r);
    // The three boxes go to slots 1, 2 and 4, stepping over the tanks between them and leaving 6
    // and 7 empty.
    EXPECT_EQ(r.groupLevel, (std::vector<int>{4, -1, -1, 2, -1, 7, 0, 0, 9, 9, 9, 9}));
    EXPECT_EQ(r.offlineTime, "2026-64-423") << "the stamp is kept";
    // Until the next save the same time away adds boxes again.
    OfflineReward::GetOfflineCar(r);
    EXPECT_EQ(r.groupLevel, (std::vector<int>{4, -1, -1, 2, -1, 7, -1, -1, 9, 9, 9, 9}));
    // No time passed: no boxes.
    PlayerModel same;
    // 7:04 is minute 424, so the stamp equals the present time and the board must stay as a new
    // record has it, with 12 empty slots.
    same.offlineTime = "2026-64-424";
    OfflineReward::GetOfflineCar(same);
    EXPECT_EQ(same.groupLevel, std::vector<int>(12, 0));
}

}  // namespace
