/*
 * Checks the boss stage row at compile time and sets up its list.
 */
#include "bosses/BossConfig.h"

#include "framework/core/ConfigMgr.h"

static_assert(nrbf::Record<BossConfig>);
VT_CONFIG_LIST(BossConfig, 3);
