#pragma once
// One homing missile of the big skill: from its launch it speeds up from 2.5 to 5 units per
// second and turns towards its target, the weakest ball (else the boss), choosing again when
// the target is finished; the first ball or boss it meets takes its damage, and it bursts.
// A missile hits once: after its burst it is inactive and meets nothing until cleared.
#include "engine/core/MonoBehaviour.h"

namespace engine {
class ParticleSystem;
}
class BaseBall;

class GuidedMissile : public engine::MonoBehaviour {
    VT_COMPONENT(GuidedMissile)
public:
    int damage = 50;
    float velocity = 0.0f;      // units per second
    float maxVelocity = 5.0f;
    float acceleration = 5.0f;  // units per second, per second
    float rotationSpeed = 180.0f;  // degrees per second at top speed
    engine::Ref<engine::GameObject> target;
    bool isDead = false;
    engine::Ref<engine::GameObject> trail;  // the flame trail, a child
    engine::Ref<engine::ParticleSystem> trailPS;

    static constexpr const char* kTrailPath = "Effect/prefab/GuidedMissile/RocketMissileFire";

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Launch: the damage from the tank table, the trail on, no target, the starting speed.
    void OnInit();
    // The weakest live ball, else the boss, else nothing.
    void SearchTarget();
    // Turns and moves for dt seconds.
    void Move(float dt);

private:
    bool TargetFinished() const;
    void Burst();
    engine::Ref<BaseBall> targetBall_;
};
