#pragma once
// The offline stamp: when the record was last saved, as "year-day-minute" (day of the year
// from 1, minute of the day from 0; plain integers, no padding), local time. It is written
// onto the record a save writes, and read back to reward the time spent away.
//
// Now comes from the network time when its text reads as a date, else from GameClock (the
// device clock, or the one a test set).
#include <functional>
#include <optional>
#include <string>

#include "framework/core/GameClock.h"

struct PlayerModel;

// How far back a stamp lies from now.
struct OfflineAway {
    int days = 0;          // calendar days between the two, counted with the stamp year's length
    int nowMinute = 0;     // now's minute of the day
    int stampMinute = 0;   // the stamp's minute of the day
};

class OffilneTime {
public:
    // When not empty, the "now" the readers use, as a date text (the network time of the
    // start-up, copied by the home screen).
    static inline std::optional<std::string> dateTimeStr;
    static void DateTimeStr(std::optional<std::string> v) { dateTimeStr = std::move(v); }

    // The network's "Date" text; "" when unavailable. Tests replace it.
    static std::function<std::string()> netTime;

    static std::string GetNowStr();
    // The stamp of `now`, or of the network text when that reads as a date.
    static std::string StampOf(const std::string& netText, const LocalDateTime& now);
    static std::string StampOf(const LocalDateTime& t);
    // A network text ("Date" header, in GMT, or one of the stored date forms, local) as
    // local time; nothing when it does not read as a date.
    static std::optional<LocalDateTime> ReadNetDate(const std::string& text);

    // Stamps a record about to be written; the network text is the one the save read.
    // Returns the stamp.
    static std::string SaveOfflineTime(PlayerModel& record, const std::string& netText);

    // A stamp read back: three integers in range (year 1..9999, day within that year,
    // minute 0..1439) joined by "-", nothing else.
    static std::optional<LocalDateTime> ParseStamp(const std::string& stamp);
    // The time since the record's stamp. Nothing when there is no stamp, it does not read,
    // or it lies in the future (a clock turned back gives no reward).
    static std::optional<OfflineAway> ReadAway(const std::optional<std::string>& stamp);
    // The readers' now: dateTimeStr when it is set and reads as a date, else GameClock.
    static LocalDateTime ReaderNow();
};
