#pragma once
// An older homing bullet that nothing creates any more: it rises, or closes in on its target.
#include "engine/core/MonoBehaviour.h"

class TrackerView : public engine::MonoBehaviour {
    VT_COMPONENT(TrackerView)
public:
    float speed = 0.1f;  // units per frame
    engine::Ref<engine::GameObject> Target;

    void Update() override;
};
