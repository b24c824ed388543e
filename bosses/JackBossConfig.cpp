/*
 * Checks the record type at compile time and declares its config list.
 */
#include "bosses/JackBossConfig.h"

#include "framework/core/ConfigMgr.h"

static_assert(nrbf::Record<JackBossConfig>);
VT_CONFIG_LIST(JackBossConfig, 10);
