/*
 * Swings the transform about z in bursts: the repeating StartShake only raises isStart, and Update
 * then does one step per frame until the burst's frame budget is spent and the rotation is reset.
 */
#include "framework/ui/BtnShake.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

using namespace engine;

VT_REGISTER_COMPONENT(BtnShake)

std::span<const MethodEntry> BtnShake::Methods() const {
    static const MethodEntry table[] = {VT_METHOD(BtnShake, StartShake)};
    return table;
}

void BtnShake::Start() {
    isStart = false;
    rotateVal = 0.0f;
    frameCount = 0;
    maxAngle = 9.0f;
    disAngle = 3.0f;
    InvokeRepeating("StartShake", 0.0f, 3.0f);
}

void BtnShake::StartShake() { isStart = true; }

void BtnShake::Update() {
    if (!isStart) return;
    ++frameCount;
    // 9 * 10 / 3 gives 30 frames; fabs keeps the budget positive, because disAngle changes sign at
    // each end of the swing.
    if (float(frameCount) <= maxAngle * 10.0f / std::fabs(disAngle)) {
        rotateVal += disAngle;
        transform()->set_rotation(Quat::Euler(0.0f, 0.0f, rotateVal));
        if (rotateVal >= maxAngle) disAngle = -std::fabs(disAngle);
        else if (rotateVal <= -maxAngle) disAngle = std::fabs(disAngle);
    } else {
        isStart = false;
        rotateVal = 0.0f;
        frameCount = 0;
        transform()->set_rotation(Quat::Identity());
    }
}
