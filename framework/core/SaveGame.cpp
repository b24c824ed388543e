#include "framework/core/SaveGame.h"

#include "engine/core/ComponentRegistry.h"

VT_REGISTER_COMPONENT(SaveGame)
