/*
 * Checks at compile time that the row type is a record and registers its list.
 */
#include "bosses/GiantStoneBossConfig.h"

#include "framework/core/ConfigMgr.h"

static_assert(nrbf::Record<GiantStoneBossConfig>);
VT_CONFIG_LIST(GiantStoneBossConfig, 11);
