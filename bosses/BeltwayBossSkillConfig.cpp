/*
 * Checks the row type at compile time and sets up its list.
 */
#include "bosses/BeltwayBossSkillConfig.h"

#include "framework/core/ConfigMgr.h"

static_assert(nrbf::Record<BeltwayBossSkillConfig>);
VT_CONFIG_LIST(BeltwayBossSkillConfig, 8);
