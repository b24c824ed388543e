#include "framework/host/AndroidCallGame.h"

#include "engine/core/ComponentRegistry.h"

VT_REGISTER_COMPONENT(AndroidCallGame)
