/*
 * Checks the row type at compile time and declares its list.
 */
#include "bosses/DragonClawBossConfig.h"

#include "framework/core/ConfigMgr.h"

static_assert(nrbf::Record<DragonClawBossConfig>);
VT_CONFIG_LIST(DragonClawBossConfig, 9);
