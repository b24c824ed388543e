#pragma once
// Placeholder until the bosses land: the boss component the director's warm-up switches off.
#include "engine/core/MonoBehaviour.h"

class BaseBoss : public engine::MonoBehaviour {
    VT_ABSTRACT_COMPONENT(BaseBoss)
};
