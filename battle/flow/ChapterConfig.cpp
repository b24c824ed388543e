/*
 * Ties ChapterConfig to the config manager, once it passes as a record.
 */
#include "battle/flow/ChapterConfig.h"

#include "framework/core/ConfigMgr.h"

static_assert(nrbf::Record<ChapterConfig>);
VT_CONFIG_LIST(ChapterConfig, 2);
