#pragma once
// Removes a one-shot animated effect once the animation of its child "ExpAnimator" has run
// through.
#include "engine/core/MonoBehaviour.h"

namespace engine {
class Animator;
}

class ExplosionView : public engine::MonoBehaviour {
    VT_COMPONENT(ExplosionView)
public:
    engine::Ref<engine::Animator> anim;

    void Start() override;
    void Update() override;
};
