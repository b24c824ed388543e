/*
 * Checks at compile time that TaskState is a record, then registers it.
 */
#include "framework/core/TaskState.h"

#include "framework/core/RecordRegistry.h"

static_assert(nrbf::Record<TaskState>);
VT_REGISTER_RECORD(TaskState);
