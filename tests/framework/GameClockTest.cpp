/*
 * Checks the game's calendar time: reading and writing its text form, arithmetic across month and
 * year ends, and the daily quota built on it. Parsing and arithmetic work on values passed in,
 * while the quota reads the current time from a source that the tests replace through SetNow. That
 * source is shared state, so the last test clears it when done.
 */
#include <gtest/gtest.h>

#include "framework/core/GameClock.h"

namespace {

struct ParseCase {
    const char* text;
    bool ok;
    // Compared only when ok is true; rows that must fail leave it empty.
    LocalDateTime want;
};

// Parts of the time that are missing read as zero, so "2026-3-5 7:03" gives second 0. In the
// twelve-hour form 7 PM becomes 19 and 12 AM becomes 0. Impossible dates, hour 24, trailing text
// and a five-digit year give no value at all.
TEST(GameClockTest, ParsesTheStoredFormAndToleratesOthers) {
    const ParseCase cases[] = {
        {"2026/03/05 07:03:09", true, {2026, 3, 5, 7, 3, 9}},
        {"2026-3-5 7:03", true, {2026, 3, 5, 7, 3, 0}},
        {"2026/12/31", true, {2026, 12, 31, 0, 0, 0}},
        {"3/5/2026 7:03:09 PM", true, {2026, 3, 5, 19, 3, 9}},
        {"12/17/2023 12:00:00 AM", true, {2023, 12, 17, 0, 0, 0}},
        {"2028/02/29 00:00:00", true, {2028, 2, 29, 0, 0, 0}},
        {"2026/02/29 00:00:00", false, {}},
        {"2026/13/01", false, {}},
        {"2026/01/01 24:00:00", false, {}},
        {"2026/01/01 10:00:00 junk", false, {}},
        {"20261/01/01", false, {}},
        {"", false, {}},
        {"2026-x-5", false, {}},
    };
    for (const auto& c : cases) {
        auto t = GameClock::Parse(c.text);
        EXPECT_EQ(t.has_value(), c.ok) << c.text;
        if (t && c.ok) EXPECT_EQ(*t, c.want) << c.text;
    }
}

TEST(GameClockTest, FormatReadsBackAndCountsCalendarDays) {
    // Two seconds before the end of a leap year, so one value tests day 366, the last minute of
    // the day (23 * 60 + 59 = 1439) and the carry into the next year.
    const LocalDateTime t{2028, 12, 31, 23, 59, 58};
    EXPECT_EQ(GameClock::Format(t), "2028/12/31 23:59:58");
    EXPECT_EQ(GameClock::Parse(GameClock::Format(t)), t);
    EXPECT_EQ(t.DayOfYear(), 366);
    EXPECT_EQ(t.MinuteOfDay(), 1439);
    // 31 days of January, 28 of February and 5 of March make 64.
    EXPECT_EQ((LocalDateTime{2026, 3, 5, 7, 3, 0}.DayOfYear()), 64);
    EXPECT_EQ(GameClock::AddSeconds(t, 2), (LocalDateTime{2029, 1, 1, 0, 0, 0}));
    EXPECT_EQ(GameClock::AddSeconds(LocalDateTime{2029, 1, 1, 0, 0, 0}, -1), (LocalDateTime{2028, 12, 31, 23, 59, 59}));
    EXPECT_EQ(GameClock::SecondsBetween({2026, 2, 28, 0, 0, 0}, {2026, 3, 1, 0, 0, 0}), 86400);
    // 2028 has a 29 February, so the same two dates lie two days apart instead of one.
    EXPECT_EQ(GameClock::SecondsBetween({2028, 2, 28, 0, 0, 0}, {2028, 3, 1, 0, 0, 0}), 2 * 86400);
}

TEST(GameClockTest, DailyQuotaRefillsOnANewMonthOrDayOnly) {
    struct Case {
        const char* stored;
        LocalDateTime today;
        bool refilled;
    } cases[] = {
        {"", {2026, 3, 5, 10, 0, 0}, true},
        {"2023/12/17 08:00:00", {2025, 12, 17, 9, 0, 0}, false},  // the year is not compared
        {"", {2026, 1, 1, 9, 0, 0}, false},                     // empty reads as 1 January
        {"not a date", {2026, 1, 1, 9, 0, 0}, false},
        {"2026/03/04 23:59:59", {2026, 3, 5, 0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        // The source refers to this pass's row and is replaced at the start of the next pass.
        GameClock::SetNow([&] { return c.today; });
        std::optional<std::string> date = std::string(c.stored);
        int count = 0;
        EXPECT_EQ(DailyQuota::Refill(date, count, 3), c.refilled) << c.stored;
        // A refill sets the count to the full 3 and stamps the date with the present time. Without
        // one, both the count and the stored text stay as they were, even when that text is not a
        // date.
        EXPECT_EQ(count, c.refilled ? 3 : 0) << c.stored;
        EXPECT_EQ(*date, c.refilled ? GameClock::Format(c.today) : std::string(c.stored)) << c.stored;
    }
    GameClock::SetNow([] { return LocalDateTime{2026, 6, 1, 12, 0, 0}; });
    // No date has been stored yet: Spend must fill it in as well as take one from the count.
    std::optional<std::string> date;
    int count = 2;
    DailyQuota::Spend(date, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(*date, "2026/06/01 12:00:00");
    // Takes the fixed time away, so that later tests do not run on it.
    GameClock::SetNow({});
}

}  // namespace
