#include "debug/DebugPanel.h"

#include "engine/core/ComponentRegistry.h"

VT_REGISTER_COMPONENT(DebugPanel)
