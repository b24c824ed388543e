#pragma once
#include "engine/core/MonoBehaviour.h"

// Saves the player record. Not built yet: the component does nothing.
class SaveGame : public engine::MonoBehaviour {
    VT_COMPONENT(SaveGame)
};
