/*
 * Pairs one component, which holds the boss's data and actions, with three state types that act on
 * it. A state receives the boss by reference at each call and adds no data members here, so
 * whatever must last between calls is kept in the JackBoss. Two of the states start their action
 * directly from Execute, and every change of state, a return to the earlier one included, is meant
 * to go through BossChangeState.
 */
#pragma once
// A pumpkin head that stands still and spawns a fan of balls below it whenever the field
// holds fewer balls than the stage's quota.
#include "bosses/BaseBoss.h"
#include "bosses/BossState.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Animation;
class Material;
class ParticleSystem;
}  // namespace engine
struct JackBossConfig;

class JackBoss : public BaseBoss {
    VT_COMPONENT(JackBoss)
public:
    using State = BossState<JackBoss>;

    State* bossState = nullptr;
    State* bossPreviousState = nullptr;
    engine::Ref<engine::Animation> anim;
    // The small negative y decides the side of the arc. A spherical interpolation between exactly
    // opposite vectors has no single path, while these two pass through about (0, -3, 0) at the
    // halfway point.
    engine::Vector3 ballPosSlerpStart{-3.0f, -0.01f, 0.0f}, ballPosSlerpEnd{3.0f, -0.01f, 0.0f};
    engine::Material* _material = nullptr;
    engine::Ref<engine::GameObject> _hitedEffect;
    engine::Ref<engine::ParticleSystem> _hitedEffectPS;
    float _createBallTime = 0.0f, _createBallCD = 0.0f;
    int _createBallLevelMin = 0, _createBallLevelMax = 0;
    int _createBallCount = 0;
    bool _isCreateBall = false;

    bool CanCreateBall() const;

    void Start() override;
    void DamageState(bool isDamage) override;
    void BossDead() override;
    void StateUpdate() override;

    void SetBossSkill(const JackBossConfig* row);
    void MoveToCenter();
    void Idle() {}
    // Starts the spawn routine; nothing calls it but the spawn state's own start.
    void CreateBall();
    engine::Coroutine CreateBallAnimation();
    void BossChangeState(State* newState);
    void RevertToPreviousState() { BossChangeState(bossPreviousState); }
};

struct JackBossMoveToCenter : JackBoss::State, BossStateInstance<JackBossMoveToCenter> {
    void Enter(JackBoss&) override {}
    void Execute(JackBoss& b) override { b.MoveToCenter(); }
    void Exit(JackBoss&) override {}
};
struct JackBossIdle : JackBoss::State, BossStateInstance<JackBossIdle> {
    void Enter(JackBoss&) override {}
    void Execute(JackBoss& b) override;
    void Exit(JackBoss&) override {}
};
struct JackBossCreadBall : JackBoss::State, BossStateInstance<JackBossCreadBall> {
    void Enter(JackBoss&) override {}
    // Each call starts one coroutine and returns without waiting for it to finish, so the number
    // of Execute calls is the number of routines started.
    void Execute(JackBoss& b) override { b.StartCoroutine(b.CreateBallAnimation()); }
    void Exit(JackBoss&) override {}
};
