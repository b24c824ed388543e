#pragma once
// Stand-in for the tank base until it lands: what the director calls at a win and a loss.
#include "engine/core/MonoBehaviour.h"

class BasePlayer : public engine::MonoBehaviour {
    VT_ABSTRACT_COMPONENT(BasePlayer)
public:
    virtual void OnWin() {}
    virtual void OnDie() {}
};
