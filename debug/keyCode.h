#pragma once
// The keyboard cheats. Waits for the debug tools' issue; for now only the kill counter that
// the balls count into. The balls work whether or not the scene holds one.
#include "engine/core/MonoBehaviour.h"

class keyCode : public engine::MonoBehaviour {
    VT_COMPONENT(keyCode)
public:
    static engine::Ref<keyCode> instance;
    int killCount = 0;

    void Start() override { instance = this; }
};
