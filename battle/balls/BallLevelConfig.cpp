#include "battle/balls/BallLevelConfig.h"

static_assert(nrbf::Record<BallLevelConfig>);
