#pragma once
// A row of the gold-addition upgrade: its level, the extra gold and its price. No list of
// it is shipped and nothing reads it yet.
#include "framework/core/nrbf/NrbfRecord.h"

struct GoldAdditionConfig {
    int level = 0;
    int gold = 0;
    int expend = 0;

    bool operator==(const GoldAdditionConfig&) const = default;
};
VT_RECORD(GoldAdditionConfig, (level, gold, expend))
