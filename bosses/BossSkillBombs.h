#pragma once
// The beltway boss's two bombs. Both fly a ballistic arc that reaches their aim point after
// `time` seconds. A time bomb bounces once and blows when its fuse runs out, its warning ring
// growing until one second is left; a trigger bomb lands and blows when the tank or one of
// the boss's time bombs touches it. Any blast sets off the bombs in its reach.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"

class BeltwayBoss;

class BossSkillBomb : public engine::MonoBehaviour {
    VT_ABSTRACT_COMPONENT(BossSkillBomb)
public:
    static constexpr float _GRAVITY = -9.81f;

    engine::Ref<engine::Transform> startPoint;
    engine::Vector3 endPoint{0.0f};
    float time = 2.0f;
    engine::Ref<BeltwayBoss> beltwayBoss;
    bool isDead = true;  // parked until thrown

    engine::Vector3 _speed{0.0f}, _gravity{0.0f};
    float _dTime = 0.0f;

    // The launch velocity that reaches `end` from `start` after `t` seconds under 9.81.
    static engine::Vector3 LaunchVelocity(const engine::Vector3& start, const engine::Vector3& end, float t);

    // Blows up 0.1 s later; nothing when already dead.
    void Detonate();
    // Blows up now: sets off what the blast reaches, shows the blast, back to its pool.
    void Explode();
    // Dead and parked in its pool; any pending detonation dies with it.
    void ReturnToPool();

    virtual float BlastRadius() const = 0;
    virtual bool IsTimebomb() const = 0;

protected:
    void Launch();
};

class BossSkillTimebomb : public BossSkillBomb {
    VT_COMPONENT(BossSkillTimebomb)
public:
    engine::Ref<engine::Transform> _meijiaozhadan, _skillIndicator;
    float _rotateSpeed = 15.0f;
    bool _canRebound = true;
    engine::Vector3 translate{0.0f};
    float _slow = 1.0f;
    float _countDownMax = 0.0f, _countDown = 0.0f;

    float CountDownMax() const { return _countDownMax; }
    void set_CountDownMax(float v) { _countDownMax = _countDown = v; }
    float CountDown() const { return _countDown; }

    // The warning ring's share of its full size with `left` of a fuse of `max` seconds.
    static float RingShare(float left, float max);

    void Init();
    void FixedUpdate() override;
    void Update() override;

    float BlastRadius() const override { return 1.25f; }
    bool IsTimebomb() const override { return true; }
};

class BossSkillTriggerBomb : public BossSkillBomb {
    VT_COMPONENT(BossSkillTriggerBomb)
public:
    void Init();
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    float BlastRadius() const override { return 3.0f; }
    bool IsTimebomb() const override { return false; }
};
