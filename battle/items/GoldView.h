#pragma once
// A coin on the battle field: thrown, it falls and bounces three times (the vertical speed
// counts three times over), rolls, slows by friction once down and rests until the tank
// touches it. Picked up, it flies into the tank, credits 5 gold and flies off to the counter.
#include "engine/core/Coroutine.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class MeshRenderer;
class SphereCollider;
}  // namespace engine

class GoldView : public engine::MonoBehaviour {
    VT_COMPONENT(GoldView)
public:
    static constexpr float ADDSPEEDX = 0.0005f;  // friction step
    static constexpr int kAtRest = 999;          // jumpIndex of a coin that lies still
    static constexpr int kCredit = 5;            // gold a pickup adds, whatever the type
    static engine::Vector3 CounterPoint() { return engine::Vector3(3.949f, 13.0f, 0.0f); }

    float speedx = 0.0f;
    float opposit = 0.0f;
    float decSpeedX = 0.0f;
    int jumpIndex = 0;
    int type = 0;
    int gold = 0;
    bool dead = false;
    float _life = 7.0f;
    float _fadeAwayTime = 2.0f;
    float _fadeAwayInterval = 0.2f;
    bool _lifeDown = false;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    engine::Ref<engine::GameObject> _shadow;
    engine::Ref<engine::GameObject> gold1, gold2, gold3, gold4;
    engine::Ref<engine::SphereCollider> m_collider;
    engine::GameObject* goldToastTemplate = nullptr;

    float Speedy() const { return speedy_; }
    void Speedy(float v) { speedy_ = v; }

    // Per-throw reset; the value and the look come from the coin table's row of `type`.
    void Init();
    void SetGold(int type, int m_gold);

    // One frame of the coin's motion, given the battle state's factor (0.1 after the tank
    // died, else 1).
    void Move(float f);
    // The shadow under the coin: on the ground line, smaller as the coin rises.
    void UpdateShadow();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Coroutine GoldMoveToPlayer(engine::Ref<engine::GameObject> tank);
    void GoldPickup();
    void ShowLook();

    float speedy_ = 0.0f;
    bool picking_ = false;  // flying to the tank: a second contact must not credit again
};
