/*
 * Turns the record's offline stamp into gold and gift boxes. GetOfflineGold and GetOfflineCar each
 * read the time away themselves, and GetAllCarOffline sums the tanks' income for the capped
 * minutes. Boxes earn nothing, so filling empty slots first leaves the gold unchanged.
 */
#include "merge/OfflineReward.h"

#include <algorithm>
#include <climits>

#include "framework/core/ConfigMgr.h"
#include "merge/QualityConfig.h"
#include "framework/core/OffilneTime.h"
#include "framework/core/PlayerModel.h"

int OfflineReward::GetAllCarOffline(const PlayerModel& record, int min) {
    if (min <= 0) return 0;
    const auto& rows = ConfigMgr::Instance()->Get<QualityConfig>();
    long long gold = 0;
    for (int n : record.groupLevel) {
        if (n <= 0 || n > int(rows.size())) continue;  // empty, a box, or a level the table lacks
        // Widened before multiplying so large incomes don't overflow: 10 minutes at Online 4 add
        // 10 x 15 x 4 = 600.
        gold += static_cast<long long>(min) * INCOME_CYCLES_PER_MINUTE * rows[size_t(n - 1)].Online;
    }
    return int(std::clamp<long long>(gold, INT_MIN, INT_MAX));
}

std::optional<std::vector<int>> OfflineReward::GetOfflineGold(const PlayerModel& record) {
    std::optional<OfflineAway> away = OffilneTime::ReadAway(record.offlineTime);
    if (!away) return std::nullopt;
    long long shown = 0, paid = 0;
    if (away->days > 1) {
        shown = static_cast<long long>(away->days) * 1440;
        paid = MINUTES_FOR_DAYS;
    } else {
        // Across midnight a day is added: stamp 1430, now 20 gives 20 + 1440 - 1430 = 30. A
        // negative result earns 0, so no reward is returned.
        shown = paid = away->nowMinute + (away->days == 1 ? 1440 : 0) - away->stampMinute;
    }
    const int gold = GetAllCarOffline(record, int(std::min<long long>(paid, PAID_MINUTES)));
    if (gold <= 0) return std::nullopt;
    return std::vector<int>{int(std::min<long long>(shown / 60, INT_MAX)), int(shown % 60), gold};
}

void OfflineReward::GetOfflineCar(PlayerModel& record) {
    std::optional<OfflineAway> away = OffilneTime::ReadAway(record.offlineTime);
    if (!away) return;
    int m = MINUTES_FOR_DAYS;
    if (away->days <= 1) {
        m = away->nowMinute + (away->days == 1 ? 1440 : 0) - away->stampMinute;
        if (m <= 0) return;
    }
    // Two minutes give 6 boxes; only empty slots use them up.
    int b = std::min(m, MINUTES_FOR_DAYS) * 3;
    for (int& slot : record.groupLevel) {
        if (b <= 0) break;
        if (slot == 0) {
            slot = -1;
            --b;
        }
    }
}

int OfflineReward::CalGoldVal(const PlayerModel& record, int min) {
    return min > 1 ? min * record.offlineGold : 0;
}
