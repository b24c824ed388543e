#pragma once
// Base of every tank component.
#include "engine/core/MonoBehaviour.h"

class BasePlayer : public engine::MonoBehaviour {
    VT_ABSTRACT_COMPONENT(BasePlayer)
public:
    int Id = 0;     // tank id
    int count = 0;  // FireNum of the last volley attempt
    // The moving body: bosses and the guide take the tank's position from it.
    engine::Ref<engine::GameObject> player;

    virtual void OnInit() = 0;
    virtual void OnReset() = 0;
    virtual void OnDie() = 0;
    virtual void OnWin() = 0;
};
