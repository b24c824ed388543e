#include "bosses/JackBossConfig.h"

static_assert(nrbf::Record<JackBossConfig>);
