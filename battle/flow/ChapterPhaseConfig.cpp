/*
 * Ties ChapterPhaseConfig to the config manager, once it passes as a record.
 */
#include "battle/flow/ChapterPhaseConfig.h"

#include "framework/core/ConfigMgr.h"

static_assert(nrbf::Record<ChapterPhaseConfig>);
VT_CONFIG_LIST(ChapterPhaseConfig, 7);
