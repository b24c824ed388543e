#include "screens/results/SettlementPanel.h"

#include "engine/core/ComponentRegistry.h"

VT_REGISTER_COMPONENT(SettlementPanel)
