#pragma once
// Placeholder until the balls land: only what the waves touch.
#include "engine/core/MonoBehaviour.h"

class BaseBall : public engine::MonoBehaviour {
    VT_ABSTRACT_COMPONENT(BaseBall)
public:
    float BallSpeed = 1.0f;  // speed factor of the bounce motion
};
