/*
 * Checks at compile time that MapPassState is a record, then registers it.
 */
#include "framework/core/MapPassState.h"

#include "framework/core/RecordRegistry.h"

static_assert(nrbf::Record<MapPassState>);
VT_REGISTER_RECORD(MapPassState);
