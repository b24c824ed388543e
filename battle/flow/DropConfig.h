#pragma once
// A coin type: its value and its weight.
// One row of the list "config/DropConfig"; members in stream order.
#include <optional>
#include <string>

#include "framework/core/nrbf/NrbfRecord.h"

struct DropConfig {
    int id = 0;
    int gold = 0;
    int chance = 0;

    bool operator==(const DropConfig&) const = default;
};
VT_RECORD(DropConfig, (id, gold, chance))
