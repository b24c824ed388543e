#pragma once
// A normal stage: rewards, ball amounts and hit points, ball levels and how balls are made.
// One row of the list "config/ChapterConfig"; members in stream order.
#include <optional>
#include <string>

#include "framework/core/nrbf/NrbfRecord.h"

struct ChapterConfig {
    int level = 0;
    int bonus = 0;
    int gold = 0;
    int minamount = 0;
    int maxamount = 0;
    int ballMaxCount = 0;
    int level2amount = 0;
    int level3amount = 0;
    int level4amount = 0;
    int minblood = 0;
    int maxblood = 0;
    int battleItem = 0;
    int ballLevelMin = 0;
    int ballLevelMax = 0;
    std::optional<std::string> createBallMode;
    float ballSpeed = 0.0f;

    bool operator==(const ChapterConfig&) const = default;
};
VT_RECORD(ChapterConfig,
          (level, bonus, gold, minamount, maxamount, ballMaxCount, level2amount, level3amount, level4amount,
           minblood, maxblood, battleItem, ballLevelMin, ballLevelMax, createBallMode, ballSpeed))
