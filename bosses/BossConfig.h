#pragma once
// A boss stage: the ball quota, levels and hit points while its boss is fought.
// One row of the list "config/BossConfig"; members in stream order.
#include <optional>
#include <string>

#include "framework/core/nrbf/NrbfRecord.h"

struct BossConfig {
    int level = 0;
    int gold = 0;
    int blood = 0;
    int ballCount = 0;
    int minBallLevel = 0;
    int maxBallLevel = 0;
    int minBlood = 0;
    int maxBlood = 0;
    int reward = 0;
    std::optional<std::string> bossType;

    bool operator==(const BossConfig&) const = default;
};
VT_RECORD(BossConfig,
          (level, gold, blood, ballCount, minBallLevel, maxBallLevel, minBlood, maxBlood, reward, bossType))
