#include "merge/QualityConfig.h"

static_assert(nrbf::Record<QualityConfig>);
