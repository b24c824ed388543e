#pragma once
// A huge grey stone that sinks one unit every two seconds, shrinks by the tenth of hit points
// it has fallen into, splintering into balls as it does, and bursts when it reaches the
// ground, losing the battle.
#include "bosses/BaseBoss.h"
#include "bosses/BossState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Material;
class ParticleSystem;
}  // namespace engine
struct GiantStoneBossConfig;

class GiantStoneBoss : public BaseBoss {
    VT_COMPONENT(GiantStoneBoss)
public:
    using State = BossState<GiantStoneBoss>;

    State* bossState = nullptr;
    State* bossPreviousState = nullptr;
    engine::GameObject* _giantStoneBossDebrisTemplate = nullptr;
    engine::GameObject* _DebrisEffTemplate = nullptr;
    engine::Material* _material = nullptr;
    engine::Ref<engine::GameObject> _hitedEffect;
    engine::Ref<engine::ParticleSystem> _hitedEffectPS;
    engine::Vector3 _scale{10.0f};
    float _shake = 0.0f;
    engine::Vector3 _ballPosSlerpStart{-1.0f, -0.01f, 0.0f}, _ballPosSlerpEnd{1.0f, -0.01f, 0.0f};
    float _radius = 5.0f;
    int _splitBallLevelMin = 0, _splitBallLevelMax = 0, _splitBallCount = 0;
    int _createBallCount = 0;
    bool _isSplitBall = false;
    float _dropTime = 0.0f, _dropCD = 2.0f;
    bool _burst = false;  // the landing blast runs once
    engine::Tween _drop;

    // Its own hit points: no clamp at 0; each tenth lost shrinks and splinters it.
    float Blood() const override { return _blood; }
    void set_Blood(float value) override;

    // The size for `blood` of `maxBlood`: its tenth, 1 to 10.
    static int SizeFor(float blood, float maxBlood);

    void Start() override;
    void DamageState(bool) override {}
    void BossDead() override;
    void StateUpdate() override;

    void SetBossSkill(const GiantStoneBossConfig* row);
    void MoveToCenter();
    void Idle();
    void Splintering();
    void SplinteringMiniBall();
    void SpontaneousExplosion();
    // Plays the hit effect turned towards `_bullet`; nothing calls it.
    void PlayHited(const engine::Vector3& _bullet);
    void BossChangeState(State* newState);
    void RevertToPreviousState() { BossChangeState(bossPreviousState); }
};

struct GiantStoneMoveToCenter : GiantStoneBoss::State, BossStateInstance<GiantStoneMoveToCenter> {
    void Enter(GiantStoneBoss&) override {}
    void Execute(GiantStoneBoss& b) override { b.MoveToCenter(); }
    void Exit(GiantStoneBoss&) override {}
};
struct GiantStoneIdle : GiantStoneBoss::State, BossStateInstance<GiantStoneIdle> {
    void Enter(GiantStoneBoss&) override {}
    void Execute(GiantStoneBoss& b) override { b.Idle(); }
    void Exit(GiantStoneBoss&) override {}
};
// Nothing enters it yet.
struct GiantStoneSpontaneousExplosion : GiantStoneBoss::State, BossStateInstance<GiantStoneSpontaneousExplosion> {
    void Enter(GiantStoneBoss& b) override { b.SpontaneousExplosion(); }
    void Execute(GiantStoneBoss&) override {}
    void Exit(GiantStoneBoss&) override {}
};
