#pragma once
// The slide-in of a view's parts: one after another, each part's local x goes to 0.
#include <vector>

#include "engine/core/MonoBehaviour.h"

class UIAnimation : public engine::MonoBehaviour {
    VT_COMPONENT(UIAnimation)
public:
    engine::CoroutineHandle slipInfoRoutine;
    std::vector<engine::Ref<engine::Transform>> uiAllTransforms;

    // Stops a running slide-in and starts one over `transforms`: each moves its local x to 0
    // in uiSpeed seconds, the next starting uiTime seconds after it (game time).
    void SlipInfo(const std::vector<engine::Transform*>& transforms, float uiSpeed, float uiTime);
    // Stops the slide-in and puts every part at its place (local x 0).
    void Exit();

private:
    engine::Coroutine Slip(float uiSpeed, float uiTime);
};
