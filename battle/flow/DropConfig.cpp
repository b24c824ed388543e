/*
 * Ties DropConfig to the config manager, once it passes as a record.
 */
#include "battle/flow/DropConfig.h"

#include "framework/core/ConfigMgr.h"

static_assert(nrbf::Record<DropConfig>);
VT_CONFIG_LIST(DropConfig, 4);
