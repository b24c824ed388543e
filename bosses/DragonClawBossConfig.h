#pragma once
// The stamp of the dragon-claw boss for a stage.
// One row of the list "config/DragonClawBossConfig"; members in stream order.
#include <optional>
#include <string>

#include "framework/core/nrbf/NrbfRecord.h"

struct DragonClawBossConfig {
    int level = 0;
    float treadCDMin = 0.0f;
    float treadCDMax = 0.0f;
    int treadCreateBallLevelMin = 0;
    int treadCreateBallLevelMax = 0;
    int treadCreateBallCount = 0;
    std::optional<std::string> isTread;

    bool operator==(const DragonClawBossConfig&) const = default;
};
VT_RECORD(DragonClawBossConfig, (level, treadCDMin, treadCDMax, treadCreateBallLevelMin,
                                 treadCreateBallLevelMax, treadCreateBallCount, isTread))
