#pragma once
// Base of every boss component: its hit points, hits turned into events, and one step of the
// boss's own state machine per frame. Nothing steps at 0 hit points, while the battle is
// paused, or from the tank's death until its revive.
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"

class EventArg;

class BaseBoss : public engine::MonoBehaviour {
    VT_ABSTRACT_COMPONENT(BaseBoss)
public:
    float _maxBlood = 0.0f;
    float _blood = 0.0f;
    bool _isDamage = false;      // a hit landed since the last damage step
    bool isPlayerDead = false;   // no step until the tank revives
    bool canStateUpdate = true;  // off while an attack or an entry tween runs

    float MaxBlood() const { return _maxBlood; }
    void set_MaxBlood(float v) { _maxBlood = v > 0.0f ? v : 0.0f; }

    // Virtual operations, in slot order.
    virtual float Blood() const { return _blood; }
    virtual void set_Blood(float v) { _blood = v > 0.0f ? v : 0.0f; }
    // The per-frame hit feedback, told whether a hit landed since the last frame.
    virtual void DamageState(bool isDamage) = 0;
    // The death sequence; called once, by the hit that brings Blood to 0.
    virtual void BossDead() = 0;
    // Takes a hit: "kill_ball" with the share of the full hit points lost, then at 0
    // "boss_dead" and BossDead, else the hit flag and OnHitEffect. Hits of 0 or less, and
    // hits on a boss without hit points, change nothing.
    virtual void OnDamage(const engine::Vector3& hitPoint, float damage);
    virtual void OnHitEffect(const engine::Vector3& hitPoint) { (void)hitPoint; }
    virtual void StateUpdate() {}
    virtual void OnPlayerDead(const EventArg& param);

    void OnPlayerResurgence(const EventArg& param);
    void OnInitBlood(float value);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
};
