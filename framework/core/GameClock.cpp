/*
 * Converts between local date-times, their text form and a plain count of days. Arithmetic works
 * on the day count: a date becomes a number of days, then seconds, and only the final result is
 * split back into year, month, day and time. The daily counters sit on top, comparing a stored
 * text with the current time. The replaceable clock is the only mutable shared state; it has no
 * lock, so it must not be replaced while another thread asks for the time.
 */
#include "framework/core/GameClock.h"

#include <cctype>
#include <ctime>

#include <fmt/format.h>

namespace {

// Holds the replacement clock. An empty function means the device is asked; the reference lets
// SetNow assign straight into it.
std::function<LocalDateTime()>& Injected() {
    static std::function<LocalDateTime()> clock;
    return clock;
}

LocalDateTime DeviceNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The C library counts years from 1900 and months from 0, hence the two offsets.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Days since 1 January of year 1 (proleptic Gregorian), for differences only.
long long DayNumber(int y, int m, int d) {
    // Shift the year to start in March so the leap day comes last.
    long long yy = y - (m <= 2 ? 1 : 0);
    // Division truncates towards zero, so a negative year is lowered by 399 first to round down:
    // year -1 falls in era -1 as its year 399.
    long long era = (yy >= 0 ? yy : yy - 399) / 400;
    long long yoe = yy - era * 400;
    long long mp = (m + 9) % 12;
    // With March as month 0, (153 * mp + 2) / 5 is the number of days before the month: 0 for
    // March, 31 for April, 61 for May.
    long long doy = (153 * mp + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

// Inverse of DayNumber with the same origin: 306 gives 1 January of year 1. The time of day stays
// at midnight, and negative counts work too.
LocalDateTime FromDayNumber(long long z) {
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. For the last day of an era, 146096, this
    // gives 145999 / 365 = 399; without the last term it would be 400, a year outside the era.
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    long long d = doy - (153 * mp + 2) / 5 + 1;
    long long m = mp < 10 ? mp + 3 : mp - 9;
    LocalDateTime t;
    t.year = int(y + (m <= 2 ? 1 : 0));
    t.month = int(m);
    t.day = int(d);
    return t;
}

// Reads 1 to `maxDigits` digits.
bool Number(std::string_view s, size_t& i, int maxDigits, int& out) {
    size_t start = i;
    long v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && int(i - start) < maxDigits)
        v = v * 10 + (s[i++] - '0');
    if (i == start) return false;
    if (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) return false;  // too many digits
    out = int(v);
    return true;
}

bool Valid(const LocalDateTime& t) {
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= GameClock::DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

}  // namespace

// Adds 1 because the difference is 0 on 1 January; 1 March of a leap year is 60 + 1 = 61.
int LocalDateTime::DayOfYear() const { return int(DayNumber(year, month, day) - DayNumber(year, 1, 1)) + 1; }

LocalDateTime GameClock::Now() {
    auto& c = Injected();
    return c ? c() : DeviceNow();
}

void GameClock::SetNow(std::function<LocalDateTime()> clock) { Injected() = std::move(clock); }

bool GameClock::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int GameClock::DaysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

std::string GameClock::Format(const LocalDateTime& t) {
    return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// The first number decides the order of the parts: "2024-3-5" is year first, "3/5/2024" is month
// first. Years below 100 are refused in both forms, and so is month first with dashes.
std::optional<LocalDateTime> GameClock::Parse(std::string_view s) {
    if (s.size() > 40) return std::nullopt;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    size_t i = 0;
    int a = 0, b = 0, c = 0;
    // The end of the text is tested before `s[i]` is read; the later steps keep the same order.
    if (!Number(s, i, 4, a) || i >= s.size() || (s[i] != '/' && s[i] != '-')) return std::nullopt;
    const char sep = s[i++];
    if (!Number(s, i, 2, b) || i >= s.size() || s[i] != sep) return std::nullopt;
    ++i;
    if (!Number(s, i, 4, c)) return std::nullopt;
    LocalDateTime t;
    if (a >= 100) t.year = a, t.month = b, t.day = c;          // yyyy/M/d
    else if (c >= 100 && sep == '/') t.year = c, t.month = a, t.day = b;  // M/d/yyyy
    else return std::nullopt;
    if (i < s.size()) {
        if (s[i] != ' ' && s[i] != 'T') return std::nullopt;
        ++i;
        if (!Number(s, i, 2, t.hour) || i >= s.size() || s[i++] != ':') return std::nullopt;
        if (!Number(s, i, 2, t.minute)) return std::nullopt;
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!Number(s, i, 2, t.second)) return std::nullopt;
        }
        if (i < s.size()) {
            std::string_view rest = s.substr(i);
            if (rest == " AM" || rest == " PM") {
                if (t.hour < 1 || t.hour > 12) return std::nullopt;
                // Hour 12 becomes 0 before the PM offset, so "12 AM" is 0, "12 PM" is 12 and "3
                // PM" is 15.
                t.hour = t.hour % 12 + (rest == " PM" ? 12 : 0);
            } else {
                return std::nullopt;
            }
        }
    }
    if (!Valid(t)) return std::nullopt;
    return t;
}

// Each day counts as 86400 seconds, so daylight-saving shifts are not taken into account.
long long GameClock::SecondsBetween(const LocalDateTime& a, const LocalDateTime& b) {
    auto secs = [](const LocalDateTime& t) {
        return DayNumber(t.year, t.month, t.day) * 86400 + t.hour * 3600LL + t.minute * 60LL + t.second;
    };
    return secs(b) - secs(a);
}

LocalDateTime GameClock::AddSeconds(const LocalDateTime& t, long long seconds) {
    long long total = DayNumber(t.year, t.month, t.day) * 86400 + t.hour * 3600LL + t.minute * 60LL + t.second +
                      seconds;
    // Rounds down for negative totals so the rest stays within 0 to 86399: a total of -1 gives day
    // -1 and rest 86399, which is 23:59:59.
    long long days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    long long rest = total - days * 86400;
    LocalDateTime r = FromDayNumber(days);
    r.hour = int(rest / 3600);
    r.minute = int(rest / 60 % 60);
    r.second = int(rest % 60);
    return r;
}

bool DailyQuota::Refill(std::optional<std::string>& dateText, int& count, int dailyValue) {
    LocalDateTime stored;  // 1 January of year 1
    if (dateText && !dateText->empty())
        if (auto t = GameClock::Parse(*dateText)) stored = *t;
    const LocalDateTime now = GameClock::Now();
    if (stored.month == now.month && stored.day == now.day) return false;
    // Replaces what was left of the count instead of adding to it. When the function returns
    // false, neither the count nor the date is touched.
    count = dailyValue;
    dateText = GameClock::Format(now);
    return true;
}

// Stamping today's date keeps a later Refill on the same day from restoring the count. There is no
// floor here: a count of 0 becomes -1, so the caller has to test it first.
void DailyQuota::Spend(std::optional<std::string>& dateText, int& count) {
    --count;
    dateText = GameClock::Format(GameClock::Now());
}
