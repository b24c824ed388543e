/*
 * Registers ComboPanel with the component registry; BasePanel supplies the rest.
 */
#include "screens/hud/ComboPanel.h"

#include "engine/core/ComponentRegistry.h"

VT_REGISTER_COMPONENT(ComboPanel)
