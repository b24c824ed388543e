#include "bosses/BossSkillConfig.h"

static_assert(nrbf::Record<BossSkillConfig>);
