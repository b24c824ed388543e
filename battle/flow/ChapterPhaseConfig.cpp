#include "battle/flow/ChapterPhaseConfig.h"

static_assert(nrbf::Record<ChapterPhaseConfig>);
