#pragma once
// The ball spawning of the jack boss for a stage.
// One row of the list "config/JackBossConfig"; members in stream order.
#include <optional>
#include <string>

#include "framework/core/nrbf/NrbfRecord.h"

struct JackBossConfig {
    int level = 0;
    float createBallCDMin = 0.0f;
    float createBallCDMax = 0.0f;
    int createBallLevelMin = 0;
    int createBallLevelMax = 0;
    std::optional<std::string> isCreateBall;

    bool operator==(const JackBossConfig&) const = default;
};
VT_RECORD(JackBossConfig,
          (level, createBallCDMin, createBallCDMax, createBallLevelMin, createBallLevelMax, isCreateBall))
