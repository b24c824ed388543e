#pragma once
// What the board earns while the game is closed, from the record's offline stamp: gold for at
// most one paid hour (the time shown may be longer), and gift boxes in empty slots.
#include <optional>
#include <vector>

struct PlayerModel;

// A row of an offline gold table; no list of it is loaded yet.
struct OfflineGoldConfig {
    int level = 0;
    int result = 0;
    int expend = 0;
};

class OfflineReward {
public:
    static constexpr int PAID_MINUTES = 60;
    static constexpr int MINUTES_FOR_DAYS = 720;  // "two days or more" counts as this much
    static constexpr int INCOME_CYCLES_PER_MINUTE = 15;

    // [hours, minutes, gold] of the time away; nothing without a readable stamp in the past,
    // or when the board earns nothing.
    static std::optional<std::vector<int>> GetOfflineGold(const PlayerModel& record);
    // Turns empty slots into gift boxes, three per minute away (at most 720 minutes), in slot
    // order. The stamp is left as it is.
    static void GetOfflineCar(PlayerModel& record);
    // Gold the board earns in `min` minutes. Tank levels outside the table earn nothing.
    static int GetAllCarOffline(const PlayerModel& record, int min);
    // `min` x the record's offline gold when `min` > 1, else 0.
    static int CalGoldVal(const PlayerModel& record, int min);
};
