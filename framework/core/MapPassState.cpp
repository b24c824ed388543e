#include "framework/core/MapPassState.h"

static_assert(nrbf::Record<MapPassState>);
