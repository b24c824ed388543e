#pragma once
#include "engine/core/MonoBehaviour.h"

// The editor's debug tools. Not built yet: the component does nothing.
class DebugPanel : public engine::MonoBehaviour {
    VT_COMPONENT(DebugPanel)
};
