#pragma once
// A press look for a button with an event trigger: it swells to 1.05 while held.
#include "engine/core/MonoBehaviour.h"

class DTPractice : public engine::MonoBehaviour {
    VT_COMPONENT(DTPractice)
public:
    void Start() override;
};
