#include "battle/tank/SeperateBuff.h"

#include "engine/core/ComponentRegistry.h"

VT_REGISTER_COMPONENT(SeperateBuff)
