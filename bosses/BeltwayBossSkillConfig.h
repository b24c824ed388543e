#pragma once
// Time-bomb and trigger-bomb timings of the beltway boss for a stage.
// One row of the list "config/BeltwayBossSkillConfig"; members in stream order.
#include <optional>
#include <string>

#include "framework/core/nrbf/NrbfRecord.h"

struct BeltwayBossSkillConfig {
    int level = 0;
    float timebombTime = 0.0f;
    float timebombCDMin = 0.0f;
    float timebombCDMax = 0.0f;
    float countDownMin = 0.0f;
    float countDownMax = 0.0f;
    std::optional<std::string> isTimebomb;
    float triggerBombTime = 0.0f;
    float triggerBombCDMin = 0.0f;
    float triggerBombCDMax = 0.0f;
    std::optional<std::string> isTriggerBomb;

    bool operator==(const BeltwayBossSkillConfig&) const = default;
};
VT_RECORD(BeltwayBossSkillConfig,
          (level, timebombTime, timebombCDMin, timebombCDMax, countDownMin, countDownMax, isTimebomb,
           triggerBombTime, triggerBombCDMin, triggerBombCDMax, isTriggerBomb))
