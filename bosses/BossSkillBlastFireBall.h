#pragma once
// A blast fireball of the helmet boss. It spins; at ignitionTime its smoke trail starts and
// it rises, speeding up by 5 units/s², until it is above the top of the field, where it
// waits out of view; at tenesmusTime it jumps to a random x over the field and falls from
// 5 units/s, speeding up by 10 units/s². On the ground it explodes: "lose" when the tank's
// body is within explodeRadius along x (a shield does not help), the explosion stays behind
// (and goes by itself once played), and the fireball is destroyed. Frame time throughout;
// the spin turns on the physics step.
#include "bosses/BaseBossSkill.h"

class BossSkillBlastFireBall : public BaseBossSkill {
    VT_COMPONENT(BossSkillBlastFireBall)
public:
    engine::Ref<engine::GameObject> ball;
    engine::Ref<engine::GameObject> effSmokeTrail;
    engine::Ref<engine::GameObject> effNukeVerticalExplosionFire;
    float time = 0.0f;
    float ignitionTime = 2.0f;
    float tenesmusTime = 10.0f;
    float explodeRadius = 1.5f;

    static constexpr float RISE_ACCELERATION = 5.0f;
    static constexpr float FALL_START_SPEED = 5.0f;
    static constexpr float FALL_ACCELERATION = 10.0f;

    enum class Phase { Waiting, Rising, Falling };
    Phase phase() const { return phase_; }

    void Fields(engine::FieldVisitor& v) override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Ignite();
    void StartFall();
    void RiseStep(float dt);
    void FallStep(float dt);
    void Explode();
    Phase phase_ = Phase::Waiting;
    float speed_ = 0.0f;
};
