#pragma once
// A boss that swings along a curved track across the top of the field and throws time
// bombs (a fuse) and trigger bombs (set off by contact) at the tank. Its blasts chain and
// lose the battle for a tank caught in them; its death clears the balls but wins nothing.
#include <string>
#include <vector>

#include "bosses/BaseBoss.h"
#include "bosses/BossState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "framework/core/SceneObjectPool.h"

namespace engine {
class Material;
class ParticleSystem;
}  // namespace engine
struct BeltwayBossSkillConfig;

class BeltwayBoss : public BaseBoss {
    VT_COMPONENT(BeltwayBoss)
public:
    using State = BossState<BeltwayBoss>;

    State* bossState = nullptr;
    State* bossPreviousState = nullptr;

    engine::Material* _material = nullptr;
    engine::Ref<engine::GameObject> _createPointLeft, _createPointRight;
    engine::GameObject* _createBombEffTemplate = nullptr;
    engine::Ref<engine::GameObject> _hitedEffect;
    engine::Ref<engine::ParticleSystem> _hitedEffectPS;

    float _slow = 1.0f;
    float _wallLeft = 0.0f, _wallRight = 0.0f;
    float _positionLerpT = 0.0f;
    bool _isPositionLerpZeroToOne = true;
    float _rotationLerpT = 0.5f;

    engine::GameObject* _timebombTemplate = nullptr;
    float _timebombTime = 0.0f, _timebombCD = 0.0f;
    float _countDownMin = 0.0f, _countDownMax = 0.0f;
    bool _isTimebomb = false;

    engine::GameObject* _triggerBombTemplate = nullptr;
    float _triggerBombTime = 0.0f, _triggerBombCD = 0.0f;
    bool _isTriggerBomb = false;
    bool IsTriggerBomb() const { return _isTriggerBomb; }
    void set_IsTriggerBomb(bool v) { _isTriggerBomb = v; }

    engine::GameObject* _explodeTemplate = nullptr;

    // The run's pools: made by the first beltway boss, kept outside any boss.
    static SceneObjectPool* ExplodePool;
    static SceneObjectPool* TimebombPool;
    static SceneObjectPool* TriggerBombPool;
    static void ResetPools();

    std::vector<engine::Ref<engine::GameObject>> Timebombs, TriggerBombs;

    bool CanTimebomb() const { return _isTimebomb && _timebombTime >= _timebombCD; }
    bool CanTriggerBomb() const { return IsTriggerBomb() && _triggerBombTime >= _triggerBombCD; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void DamageState(bool isDamage) override;
    void BossDead() override;
    void StateUpdate() override;

    // The stage's timings; without a row both bombs stay off.
    void SetBossSkill(const BeltwayBossSkillConfig* row);

    void MoveToCenter();
    void Idle() { Move(); }
    void Move();
    void Rotate(bool isRotateRight);
    void Timebomb();
    void TriggerBomb();
    void BossChangeState(State* newState);
    void RevertToPreviousState() { BossChangeState(bossPreviousState); }

    static engine::Vector3 Bezier(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                                  const engine::Vector3& p3, float t);
    // The track's ease: [0, 2] onto [0, 1], cubic in and out.
    static float Ease(float t);

    bool IsMine(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* o) const;
    void Forget(std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* o);

private:
    void MakePools();
};

struct BeltwayBossMoveToCenter : BeltwayBoss::State, BossStateInstance<BeltwayBossMoveToCenter> {
    void Enter(BeltwayBoss&) override {}
    void Execute(BeltwayBoss& b) override { b.MoveToCenter(); }
    void Exit(BeltwayBoss&) override {}
};
struct BeltwayBossIdle : BeltwayBoss::State, BossStateInstance<BeltwayBossIdle> {
    void Enter(BeltwayBoss&) override {}
    void Execute(BeltwayBoss& b) override;
    void Exit(BeltwayBoss&) override {}
};
struct BeltwayBossTimebomb : BeltwayBoss::State, BossStateInstance<BeltwayBossTimebomb> {
    void Enter(BeltwayBoss&) override {}
    void Execute(BeltwayBoss& b) override {
        b.Timebomb();
        b.Move();
    }
    void Exit(BeltwayBoss&) override {}
};
struct BeltwayBossTriggerBomb : BeltwayBoss::State, BossStateInstance<BeltwayBossTriggerBomb> {
    void Enter(BeltwayBoss&) override {}
    void Execute(BeltwayBoss& b) override {
        b.TriggerBomb();
        b.Move();
    }
    void Exit(BeltwayBoss&) override {}
};
// Nothing enters it yet.
struct BeltwayBossBigbomb : BeltwayBoss::State, BossStateInstance<BeltwayBossBigbomb> {
    void Enter(BeltwayBoss&) override {}
    void Execute(BeltwayBoss&) override {}
    void Exit(BeltwayBoss&) override {}
};
