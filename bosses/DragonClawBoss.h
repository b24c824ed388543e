/*
 * Keeps the boss's data and moves in one class and its decisions in four small states, whose
 * Execute calls a move or, for idle, picks the next state. A state object is shared by all bosses
 * of the class, so whatever differs between bosses, such as timers and the smoothing speed, has to
 * be a member of the boss. Enter and Exit are empty here, which leaves the start of a move to
 * Execute.
 */
#pragma once
// A clawed foot that follows the tank sideways and now and then stamps down on the field,
// spawning balls up to the stage's quota.
#include "bosses/BaseBoss.h"
#include "bosses/BossState.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace engine {
class Material;
class ParticleSystem;
}  // namespace engine
struct DragonClawBossConfig;

class DragonClawBoss : public BaseBoss {
    VT_COMPONENT(DragonClawBoss)
public:
    using State = BossState<DragonClawBoss>;

    // Points to a shared static object, so the boss must not delete it. Null until Start.
    State* bossState = nullptr;
    State* bossPreviousState = nullptr;
    // The current stamp, kept so that BossDead can stop it midway.
    engine::Sequence sequence;
    // Taken from a child's renderer in Start; null when that child isn't found, and DamageState
    // then does nothing.
    engine::Material* _material = nullptr;
    engine::Ref<engine::GameObject> _hitedEffect;
    engine::Ref<engine::ParticleSystem> _hitedEffectPS;
    float _velocity = 0.0f;
    float _treadTime = 0.0f, _treadCD = 0.0f;
    int _treadCreateBallLevelMin = 0, _treadCreateBallLevelMax = 0, _treadCreateBallCount = 0;
    // A limit on the balls alive at once, not a tally of balls made: Tread subtracts the living
    // ones from it.
    int _createBallCount = 0;
    bool _isTread = false;

    bool CanTread() const { return _isTread && _treadTime >= _treadCD; }
    bool CanFollow() const;

    void Start() override;
    void DamageState(bool isDamage) override;
    void BossDead() override;
    void StateUpdate() override;

    void SetBossSkill(const DragonClawBossConfig* row);
    void MoveToCenter();
    void Idle() {}
    void Follow();
    void Tread();
    void BossChangeState(State* newState);
    // The state being left becomes the previous one, so two calls in a row end up where they
    // began.
    void RevertToPreviousState() { BossChangeState(bossPreviousState); }

private:
    void Stamp(int n);
};

struct DragonClawBossMoveToCenter : DragonClawBoss::State, BossStateInstance<DragonClawBossMoveToCenter> {
    void Enter(DragonClawBoss&) override {}
    void Execute(DragonClawBoss& b) override { b.MoveToCenter(); }
    void Exit(DragonClawBoss&) override {}
};
struct DragonClawBossIdle : DragonClawBoss::State, BossStateInstance<DragonClawBossIdle> {
    void Enter(DragonClawBoss&) override {}
    void Execute(DragonClawBoss& b) override;
    void Exit(DragonClawBoss&) override {}
};
struct DragonClawBossFollow : DragonClawBoss::State, BossStateInstance<DragonClawBossFollow> {
    void Enter(DragonClawBoss&) override {}
    void Execute(DragonClawBoss& b) override { b.Follow(); }
    void Exit(DragonClawBoss&) override {}
};
struct DragonClawBossTread : DragonClawBoss::State, BossStateInstance<DragonClawBossTread> {
    void Enter(DragonClawBoss&) override {}
    void Execute(DragonClawBoss& b) override { b.Tread(); }
    void Exit(DragonClawBoss&) override {}
};
