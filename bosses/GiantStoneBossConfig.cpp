#include "bosses/GiantStoneBossConfig.h"

static_assert(nrbf::Record<GiantStoneBossConfig>);
