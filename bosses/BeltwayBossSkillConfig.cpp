#include "bosses/BeltwayBossSkillConfig.h"

static_assert(nrbf::Record<BeltwayBossSkillConfig>);
