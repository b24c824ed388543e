#include "bosses/BossConfig.h"

static_assert(nrbf::Record<BossConfig>);
