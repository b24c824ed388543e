#pragma once
// "Now" and the game's date texts, owned in one place so every daily counter, timer and stamp
// reads the same clock and tests can set it.
//
// Dates stored as text use one fixed, culture-independent form, "yyyy/MM/dd HH:mm:ss". Reading
// is tolerant: "-" or "/" between the date parts, one-digit parts, a missing time, and the
// "M/d/yyyy h:mm:ss AM" form older saves may carry are accepted; anything else (out-of-range
// parts, trailing junk, overlong text) reads as no date.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct LocalDateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    // 1 for 1 January.
    int DayOfYear() const;
    int MinuteOfDay() const { return hour * 60 + minute; }
    bool operator==(const LocalDateTime&) const = default;
};

class GameClock {
public:
    // The injected clock when one is set, else the device's local time.
    static LocalDateTime Now();
    // Tests set a clock; an empty function restores the device's.
    static void SetNow(std::function<LocalDateTime()> clock);

    static bool IsLeapYear(int year);
    static int DaysInYear(int year) { return IsLeapYear(year) ? 366 : 365; }
    static int DaysInMonth(int year, int month);

    // "yyyy/MM/dd HH:mm:ss".
    static std::string Format(const LocalDateTime& t);
    static std::optional<LocalDateTime> Parse(std::string_view text);
    // Now, formatted.
    static std::string NowText() { return Format(Now()); }
    // Seconds from a to b (negative when b is earlier), counting real calendar days.
    static long long SecondsBetween(const LocalDateTime& a, const LocalDateTime& b);
    // t moved by `seconds` (either way).
    static LocalDateTime AddSeconds(const LocalDateTime& t, long long seconds);
};

// The daily-limited counter pattern: a count and the date text of its last reset, both kept in
// the player record.
struct DailyQuota {
    // Once at start-up: when the stored month or day differs from today's (the year is not
    // compared; an empty or unreadable date counts as 1 January of year 1) the count is set to
    // `dailyValue` and the date to today. True when it refilled.
    static bool Refill(std::optional<std::string>& dateText, int& count, int dailyValue);
    // Spends one: the count goes down by one and the date becomes today.
    static void Spend(std::optional<std::string>& dateText, int& count);
};
