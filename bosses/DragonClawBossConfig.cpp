#include "bosses/DragonClawBossConfig.h"

static_assert(nrbf::Record<DragonClawBossConfig>);
