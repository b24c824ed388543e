#pragma once
// On the tank's trigger: a ball, the boss or a harmful object touching an unshielded tank
// while the battle is playing loses the stage.
#include "engine/core/MonoBehaviour.h"

class PlayerCollider : public engine::MonoBehaviour {
    VT_COMPONENT(PlayerCollider)
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
