/*
 * Holds the parts of the ball motion that need no template: size and walls, slow motion, side
 * entry and rebound speed.
 */
#include "battle/balls/BallMotion.h"

#include <cmath>

void BallMotion::SetSize(float screenLeft, float screenRight) {
    // Level 1 gives 1.5 and level 3 gives 2.5; the walls move in by half of that.
    diameter = float(level - 1) * 0.5f + 1.5f;
    leftPos = screenLeft + diameter * 0.5f;
    rightPos = screenRight - diameter * 0.5f;
}

void BallMotion::UpdateSlow(bool mouseUping, float deltaTime) {
    if (mouseUping) slow = upMouseSpeed;
    else slow = engine::Mathf::Lerp(slow, downMouseSpeed, deltaTime);
}

float BallMotion::MovingCenterStage(engine::Vector3& pos, float screenLeft, float screenRight) {
    const float e = diameter / 1.8f;
    // Turns only a ball that is heading outward; otherwise one still beyond the margin would flip
    // on every frame.
    if ((pos.x < screenLeft + e && speedx < 0.0f) || (pos.x > screenRight - e && speedx > 0.0f)) speedx = -speedx;
    pos.x += speedx * 1.5f * slow;
    if (pos.x > screenLeft + e && pos.x < screenRight - e) movingToCenter = false;
    return Turn();
}

// From v * v = 2 * g * h: gravity -0.01 and height 2 give 0.2. A negative height would give NaN.
float BounceSpeed(float gravity, float height) { return std::sqrt(std::fabs(gravity) * 2.0f * height); }
