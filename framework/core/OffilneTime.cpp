/*
 * Turns a moment into a "year-day-minute" stamp, and a stamp back into the time spent away. For a
 * save, the network text goes through ReadNetDate, with GameClock as the fallback, then StampOf
 * builds the text that SaveOfflineTime puts on the record. For the reward, ReadAway takes the
 * stored text through ParseStamp and compares it with ReaderNow. Both directions work in local
 * time, so a GMT header is converted before anything is compared. Text that does not read gives an
 * empty optional.
 */
#include "framework/core/OffilneTime.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <ctime>

#include "framework/core/NetTime.h"
#include "framework/core/PlayerModel.h"

std::function<std::string()> OffilneTime::netTime = [] { return NetTime::GetNetTime(); };

namespace {

int MonthIndex(const char* m) {
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i)
        if (strncasecmp(m, kMonths[i], 3) == 0) return i;
    return -1;
}

// A web "Date" header (always GMT) as local time.
std::optional<LocalDateTime> ReadHttpDate(const std::string& text) {
    int day = 0, year = 0, h = 0, mi = 0, s = 0;
    char mon[4] = {0};
    const char* t = text.c_str();
    // The weekday is skipped with %*, which sscanf does not count, so 6 means that every field was
    // filled. "Sunday, 06-Nov-94 08:49:37" stops the first pattern at the month and is read by the
    // second.
    bool ok = std::sscanf(t, "%*[A-Za-z], %d %3s %d %d:%d:%d", &day, mon, &year, &h, &mi, &s) == 6 ||
              std::sscanf(t, "%*[A-Za-z], %d-%3s-%d %d:%d:%d", &day, mon, &year, &h, &mi, &s) == 6 ||
              std::sscanf(t, "%*[A-Za-z] %3s %d %d:%d:%d %d", mon, &day, &h, &mi, &s, &year) == 6;
    if (!ok) return std::nullopt;
    int month = MonthIndex(mon);
    // Two-digit years split at 70: 69 becomes 2069, 70 becomes 1970, 94 becomes 1994.
    if (year >= 0 && year < 70) year += 2000;
    else if (year >= 70 && year < 100) year += 1900;
    // The month test must come first: it keeps the -1 of an unknown name from reaching
    // DaysInMonth. Second 60 lets a leap second through, which timegm carries into the next
    // minute.
    if (month < 0 || day < 1 || day > GameClock::DaysInMonth(year, month + 1) || year < 1970 || year > 9999 ||
        h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // timegm reads the fields as GMT, where mktime would take them as local time. With years from
    // 1970 on, -1 can only mean failure.
    std::time_t when = timegm(&tm);
    if (when == std::time_t(-1)) return std::nullopt;
    std::tm local{};
    localtime_r(&when, &local);
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,        local.tm_min,     local.tm_sec};
}

// A plain decimal integer of at most `maxDigits` digits, the whole text.
bool Integer(const std::string& s, size_t maxDigits, int& out) {
    // The length limit also keeps v from overflowing: the callers pass 3 or 4, so it stays at 9999
    // or below. Signs and spaces are refused, and `out` is written only on success.
    if (s.empty() || s.size() > maxDigits) return false;
    int v = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

}  // namespace

std::optional<LocalDateTime> OffilneTime::ReadNetDate(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // A stored form is returned as it stands, with no shift of zone; only the header form goes
    // through the GMT conversion.
    if (auto t = GameClock::Parse(text)) return t;
    return ReadHttpDate(text);
}

std::string OffilneTime::StampOf(const LocalDateTime& t) {
    // 1 February 2024 at 01:30 gives "2024-32-90"; the seconds are lost.
    return std::to_string(t.year) + "-" + std::to_string(t.DayOfYear()) + "-" + std::to_string(t.MinuteOfDay());
}

std::string OffilneTime::StampOf(const std::string& netText, const LocalDateTime& now) {
    if (auto net = ReadNetDate(netText)) return StampOf(*net);
    return StampOf(now);
}

std::string OffilneTime::GetNowStr() {
    return StampOf(netTime ? netTime() : std::string(), GameClock::Now());
}

std::string OffilneTime::SaveOfflineTime(PlayerModel& record, const std::string& netText) {
    std::string stamp = StampOf(netText, GameClock::Now());
    record.offlineTime = stamp;
    return stamp;
}

std::optional<LocalDateTime> OffilneTime::ParseStamp(const std::string& stamp) {
    // Only the first two dashes split the text. A third one stays in the last part, where Integer
    // refuses it, so "2024-32-90-1" does not read.
    size_t a = stamp.find('-');
    if (a == std::string::npos) return std::nullopt;
    size_t b = stamp.find('-', a + 1);
    if (b == std::string::npos) return std::nullopt;
    int y = 0, d = 0, m = 0;
    if (!Integer(stamp.substr(0, a), 4, y) || !Integer(stamp.substr(a + 1, b - a - 1), 3, d) ||
        !Integer(stamp.substr(b + 1), 4, m))
        return std::nullopt;
    if (y < 1 || d < 1 || d > GameClock::DaysInYear(y) || m > 1439) return std::nullopt;
    // Day of the year back to a date.
    LocalDateTime t;
    t.year = y;
    // Takes off whole months, counting from January. Day 60 of 2024 leaves 29 after January, which
    // fits February: 29 February. In 2023 the 29 exceeds 28, which leaves 1 March. The DaysInYear
    // check above makes the walk end by December.
    int left = d;
    while (left > GameClock::DaysInMonth(y, t.month)) left -= GameClock::DaysInMonth(y, t.month++);
    t.day = left;
    t.hour = m / 60;
    t.minute = m % 60;
    return t;
}

LocalDateTime OffilneTime::ReaderNow() {
    if (dateTimeStr && !dateTimeStr->empty())
        if (auto t = ReadNetDate(*dateTimeStr)) return *t;
    return GameClock::Now();
}

std::optional<OfflineAway> OffilneTime::ReadAway(const std::optional<std::string>& stamp) {
    if (!stamp || stamp->empty()) return std::nullopt;
    std::optional<LocalDateTime> then = ParseStamp(*stamp);
    if (!then) return std::nullopt;
    const LocalDateTime now = ReaderNow();
    const int Y = then->year, D = then->DayOfYear(), M = then->MinuteOfDay();
    const int nowDay = now.DayOfYear(), nowMin = now.MinuteOfDay();
    // Year, day and minute are compared in that order, each only when the larger units are equal.
    // A stamp of this very minute passes and gives 0 days.
    if (now.year < Y) return std::nullopt;
    if (now.year == Y && nowDay < D) return std::nullopt;
    if (now.year == Y && nowDay == D && nowMin < M) return std::nullopt;
    // `days` counts midnights, not full days, so the minutes are needed as well. Saved at 23:50
    // and read at 00:10 the next day, it holds 1, 10 and 1430: 1440 + 10 - 1430 = 20 minutes away.
    OfflineAway away;
    // Every year in between counts with the stamp year's length, as the stamp always did.
    away.days = nowDay + (now.year - Y) * GameClock::DaysInYear(Y) - D;
    away.nowMinute = nowMin;
    away.stampMinute = M;
    return away;
}
