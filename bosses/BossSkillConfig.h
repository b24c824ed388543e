#pragma once
// Timings of the fire and dash attacks of a boss stage.
// One row of the list "config/BossSkillConfig"; members in stream order.
#include <optional>
#include <string>

#include "framework/core/nrbf/NrbfRecord.h"

struct BossSkillConfig {
    int level = 0;
    float fireAttackTime = 0.0f;
    float fireAttackCDMin = 0.0f;
    float fireAttackCDMax = 0.0f;
    std::optional<std::string> isFireAttack;
    int ballAmount = 0;
    float ballSpeed = 0.0f;
    float dashAttackTime = 0.0f;
    float dashAttackCDMin = 0.0f;
    float dashAttackCDMax = 0.0f;
    std::optional<std::string> isDashAttack;

    bool operator==(const BossSkillConfig&) const = default;
};
VT_RECORD(BossSkillConfig, (level, fireAttackTime, fireAttackCDMin, fireAttackCDMax, isFireAttack, ballAmount,
                            ballSpeed, dashAttackTime, dashAttackCDMin, dashAttackCDMax, isDashAttack))
