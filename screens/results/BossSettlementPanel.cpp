#include "screens/results/BossSettlementPanel.h"

#include "engine/core/ComponentRegistry.h"

VT_REGISTER_COMPONENT(BossSettlementPanel)
