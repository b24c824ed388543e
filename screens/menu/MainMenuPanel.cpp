#include "screens/menu/MainMenuPanel.h"

#include "engine/core/ComponentRegistry.h"

VT_REGISTER_COMPONENT(MainMenuPanel)
