#include "battle/flow/ChapterConfig.h"

static_assert(nrbf::Record<ChapterConfig>);
