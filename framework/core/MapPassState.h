#pragma once
// The saved position of one map, per mode (normal, hard, rapid, double).
#include <vector>

#include "framework/core/nrbf/NrbfRecord.h"

struct MapPassState {
    static constexpr size_t kModes = 4;
    std::vector<int> passState = std::vector<int>(kModes, 0);

    bool operator==(const MapPassState&) const = default;
};
VT_RECORD(MapPassState, (passState))
