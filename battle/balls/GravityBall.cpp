/*
 * Gives this ball and the balls handed to OnSkill one common downward speed. MyInit resets the
 * timing and clears the particles, HasSkill plays them while the skill is pending, and OnSkill
 * stops them once the speeds are set.
 */
#include "battle/balls/GravityBall.h"

#include <algorithm>
#include <cmath>

#include "battle/balls/BallKindRules.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

void GravityBall::MyAwake() {
    if (engine::Transform* t = transform()->Find("waves")) waves = t->gameObject()->GetComponent<engine::ParticleSystem>();
}

void GravityBall::MyInit() {
    dieType = BallDieType::Divide;
    upMouseSpeed = 0.2f;
    downMouseSpeed = 1.0f;
    canSkill = true;
    cdTime = BallKindRules::AbilityPeriod(BallKindRules::AbilityDelay(*this));
    // The first wait is 3 s, or the whole period when that is shorter.
    interval = std::min(3.0f, cdTime);
    skillTime = 0.0f;
    skillRange = diameter * 0.5f;
    if (waves) waves->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
}

void GravityBall::HasSkill() {
    if (waves && !waves->isPlaying()) waves->Play();
}

void GravityBall::OnSkill(std::span<BaseBall* const> lists) {
    // Hanging at the top of its arc it has no speed to share: the turn is spent for nothing.
    if (speedy == 0.0f) return;
    // The absolute value sends the ball down whichever way it was moving: 5 and -5 both become -6.
    speedy = -1.2f * std::fabs(speedy);
    for (BaseBall* b : lists) {
        b->speedx = 0.0f;
        b->speedy = speedy;
    }
    speedx = 0.0f;
    if (waves) waves->Stop();
}

engine::ParticleSystem* GravityBall::Waves() const { return waves.get(); }

VT_REGISTER_COMPONENT(GravityBall)
