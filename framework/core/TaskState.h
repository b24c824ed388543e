#pragma once
// Progress of one task slot of the stage map, kept in the save.
#include "framework/core/nrbf/NrbfRecord.h"

struct TaskState {
    int id = 0;
    bool isAccomplish = false;
    int totalNum = 0;
    int startTotalNum = 0;

    bool operator==(const TaskState&) const = default;
};
VT_RECORD(TaskState, (id, isAccomplish, totalNum, startTotalNum))
