#pragma once
// The splinter balls of the giant-stone boss for a stage.
// One row of the list "config/GiantStoneBossConfig"; members in stream order.
#include <optional>
#include <string>

#include "framework/core/nrbf/NrbfRecord.h"

struct GiantStoneBossConfig {
    int level = 0;
    int splitBallLevelMin = 0;
    int splitBallLevelMax = 0;
    int splitBallCount = 0;
    float ballSpeed = 0.0f;

    bool operator==(const GiantStoneBossConfig&) const = default;
};
VT_RECORD(GiantStoneBossConfig, (level, splitBallLevelMin, splitBallLevelMax, splitBallCount, ballSpeed))
