#include "screens/hud/BattlePanel.h"

#include "engine/core/ComponentRegistry.h"

VT_REGISTER_COMPONENT(BattlePanel)
