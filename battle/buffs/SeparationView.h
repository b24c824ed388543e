#pragma once
// A helper tank: follows the tank body or the helper before it at a spacing of one unit,
// turns its wheels by its step, and fires one straight bullet with each of the tank's volleys.
// A ball or the boss passing through it raises "separation_daed".
#include "engine/core/MonoBehaviour.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

class SeparationView : public engine::MonoBehaviour {
    VT_COMPONENT(SeparationView)
public:
    engine::Ref<engine::GameObject> player;  // what it follows
    int Index = 0;                           // 1-based place in the line when made
    float gap = 1.0f;
    float distance = 0.0f;
    float speedRaise = 6.0f;
    float speed = 0.0f;                      // last horizontal step
    engine::Ref<engine::GameObject> fireEffect;
    engine::Ref<engine::ParticleSystem> fireEffectPS;
    engine::Ref<engine::Animator> gun;
    engine::Ref<engine::GameObject> lun1, lun2, lun3;

    // One frame of the follow rule: the new x of a helper at `x` behind a leader at
    // `leaderX`. `speed` keeps its last value while the spacing is right.
    float Follow(float x, float leaderX, float deltaTime);

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerExit(engine::Collider& other) override;

    void Fire();
};
