#pragma once
// The values of one tank level (row level - 1).
// One row of the list "config/QualityConfig"; members in stream order.
#include <optional>
#include <string>

#include "framework/core/nrbf/NrbfRecord.h"

struct QualityConfig {
    int level = 0;
    int speed = 0;
    int power = 0;
    int offline = 0;
    int cost = 0;
    std::optional<std::string> isChainLightning;
    float chainLightningCD = 0.0f;
    float chainLightningPower = 0.0f;
    int Online = 0;

    bool operator==(const QualityConfig&) const = default;
};
VT_RECORD(QualityConfig, (level, speed, power, offline, cost, isChainLightning, chainLightningCD,
                          chainLightningPower, Online))
