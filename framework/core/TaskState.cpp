#include "framework/core/TaskState.h"

static_assert(nrbf::Record<TaskState>);
