#pragma once
#include "engine/core/MonoBehaviour.h"

// The receiver of host callbacks. Not built yet: the component does nothing.
class AndroidCallGame : public engine::MonoBehaviour {
    VT_COMPONENT(AndroidCallGame)
};
