#include "battle/flow/DropConfig.h"

static_assert(nrbf::Record<DropConfig>);
