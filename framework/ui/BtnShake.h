#pragma once
// A button that wiggles about z for 30 frames every 3 s: 3 degrees a frame between -9 and 9.
#include <span>

#include "engine/core/MonoBehaviour.h"

class BtnShake : public engine::MonoBehaviour {
    VT_COMPONENT(BtnShake)
public:
    bool isStart = false;
    float rotateVal = 0.0f;
    int frameCount = 0;
    float maxAngle = 9.0f;
    float disAngle = 3.0f;

    void Start() override;
    void Update() override;
    void StartShake();
    std::span<const engine::MethodEntry> Methods() const override;
};
