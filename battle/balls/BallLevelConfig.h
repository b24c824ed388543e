#pragma once
// A ball size: bounce heights and distances and its spawn weight.
// One row of the list "config/BallLevelConfig"; members in stream order.
#include <optional>
#include <string>

#include "framework/core/nrbf/NrbfRecord.h"

struct BallLevelConfig {
    int level = 0;
    float minhigh = 0.0f;
    float maxhigh = 0.0f;
    float opposite = 0.0f;
    float mindis = 0.0f;
    float maxdis = 0.0f;
    int chance = 0;
    float oppositeHigh = 0.0f;

    bool operator==(const BallLevelConfig&) const = default;
};
VT_RECORD(BallLevelConfig, (level, minhigh, maxhigh, opposite, mindis, maxdis, chance, oppositeHigh))
