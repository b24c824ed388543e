#pragma once
// Base of bullet components. Waits for the bullets' issue; only what a ball reads of a bullet.
#include "engine/core/MonoBehaviour.h"

class BulletBase : public engine::MonoBehaviour {
    VT_ABSTRACT_COMPONENT(BulletBase)
public:
    int FirePower = 0;  // damage dealt on a hit
    bool dead = false;  // removed; hits are ignored
};
