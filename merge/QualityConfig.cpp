/*
 * Checks at compile time that QualityConfig is a record, then declares its config list.
 */
#include "merge/QualityConfig.h"

#include "framework/core/ConfigMgr.h"

static_assert(nrbf::Record<QualityConfig>);
VT_CONFIG_LIST(QualityConfig, 5);
