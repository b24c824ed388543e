#pragma once
#include "engine/core/MonoBehaviour.h"

// Placed in the start scene: starts the log file as the scene comes up.
class LogHook : public engine::MonoBehaviour {
    VT_COMPONENT(LogHook)
public:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }
};
