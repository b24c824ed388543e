/*
 * Checks the row type at compile time and declares its list.
 */
#include "bosses/BossSkillConfig.h"

#include "framework/core/ConfigMgr.h"

static_assert(nrbf::Record<BossSkillConfig>);
VT_CONFIG_LIST(BossSkillConfig, 6);
