/*
 * Runs the stone from its entry to one of two ends. Start loads the stage's row and sets the entry
 * state directly; the entry tween then hands over to Idle, which counts down to each drop and
 * checks for the ground. Damage arrives through set_Blood, which shrinks the stone and spawns
 * balls whenever the size changes. `_radius` ties these together: it holds half the current size
 * and serves the size comparison, the ball spread and the ground test. `_burst` ends the idle step
 * once the stone has landed.
 */
#include "bosses/GiantStoneBoss.h"

#include <algorithm>
#include <cmath>

#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "bosses/BossMgr.h"
#include "bosses/FurtherBoss.h"
#include "bosses/GiantStoneBossConfig.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "framework/core/ConfigMgr.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/resources/ResourceMgr.h"

VT_REGISTER_COMPONENT(GiantStoneBoss)

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
namespace Tweens = engine::Tweens;

// Without a row for the stage the quota stays 0, so the stone still shrinks but spawns no balls.
// The ball speed goes into the shared battle model, not into the boss.
void GiantStoneBoss::SetBossSkill(const GiantStoneBossConfig* row) {
    _createBallCount = 0;
    if (row) {
        _splitBallLevelMin = row->splitBallLevelMin;
        _splitBallLevelMax = row->splitBallLevelMax;
        _splitBallCount = row->splitBallCount;
        _createBallCount = further_boss::BallQuota();
        BattleModel::Instance()->ballSpeed = row->ballSpeed;
    }
    _dropTime = 0.0f;
    _dropCD = 2.0f;
}

void GiantStoneBoss::Start() {
    SetBossSkill(further_boss::RowForStage(ConfigMgr::Instance()->Get<GiantStoneBossConfig>(),
                                           BattleModel::Instance()->Chapter()));
    // Set directly, without Enter. With both the same, a revert before the first change leads back
    // to the entry move.
    bossState = bossPreviousState = GiantStoneMoveToCenter::Instance();
    _giantStoneBossDebrisTemplate = ResourceMgr::Load<GameObject>("Boss/GiantStoneBossDebris");
    _DebrisEffTemplate = ResourceMgr::Load<GameObject>("Effect/prefab/Debris");
    _ballPosSlerpStart = Vector3(-1.0f, -0.01f, 0.0f);
    _ballPosSlerpEnd = Vector3(1.0f, -0.01f, 0.0f);
    _radius = 5.0f;
    _scale = Vector3(10.0f);
    if (GameObject* e = further_boss::MakeHitEffect(transform(), 2.0f)) {
        _hitedEffect = e;
        _hitedEffectPS = e->GetComponent<engine::ParticleSystem>();
    }
}

// With a maximum of 100, 95 gives 9 + 1 = 10, 45 gives 4 + 1 = 5 and 0 gives 1. Full hit points
// would give 11, and overkill can go below 1, so both ends are clamped. The negated test also
// catches a maximum that is not a number.
int GiantStoneBoss::SizeFor(float blood, float maxBlood) {
    if (!(maxBlood > 0.0f)) return 1;
    const int a = int(blood / maxBlood * 10.0f) + 1;
    // Past the last tenth it stays the smallest stone, never a flipped or vanished one.
    return std::clamp(a, 1, 10);
}

void GiantStoneBoss::set_Blood(float value) {
    _blood = value;
    // Setting full hit points is not a hit: no shake, no change of size.
    if (value == MaxBlood()) return;
    _shake = 0.2f;
    const int a = SizeFor(_blood, MaxBlood());
    // Twice `_radius` is the size now shown. Sizes are whole numbers and their halves are exact in
    // a float, so comparing with == is reliable here.
    if (float(a) == 2.0f * _radius) return;
    // The debris and the balls are both measured by the old radius, so `_radius` is updated last.
    Splintering();
    _scale = Vector3(float(a));
    transform()->set_localScale(_scale);
    SplinteringMiniBall();
    _radius = float(a) / 2.0f;
}

void GiantStoneBoss::Splintering() {
    transform()->Rotate(Vector3(0.0f, 1.0f, 0.0f), 180.0f, engine::Space::Self);
    if (_DebrisEffTemplate) {
        GameObject* e = engine::Instantiate(_DebrisEffTemplate, transform());
        if (auto* ps = e->GetComponent<engine::ParticleSystem>()) {
            // This comes to 1.2 times the old size: 12 for radius 5, and 12 - 1.2 * 5 = 6 for
            // radius 2.5.
            ps->shape.scale = Vector3(12.0f - 1.2f * (10.0f - 2.0f * _radius));
            ps->Play();
        }
    }
    further_boss::PlaySound("suiliAudio");
}

// Spreads the balls along an arc under the stone, leaving out both ends. With a quota of 5, 3 live
// balls and a split count of 4, the room is 2, so two balls appear at 1/3 and 2/3 of the arc.
void GiantStoneBoss::SplinteringMiniBall() {
    const int room = _createBallCount - further_boss::LiveBalls();
    if (room <= 0) return;
    const int n = std::min(room, _splitBallCount);
    const Vector3 p = transform()->position();
    for (int k = 1; k <= n; ++k)
        if (BaseBall* b = further_boss::SpawnBall(Vector3(p.x, p.y, 0.0f), _splitBallLevelMin, _splitBallLevelMax))
            b->transform()->Translate(
                further_boss::Slerp(_ballPosSlerpStart, _ballPosSlerpEnd, float(k) / float(n + 1)) * _radius,
                engine::Space::World);
}

void GiantStoneBoss::StateUpdate() {
    if (bossState) bossState->Execute(*this);
}

void GiantStoneBoss::BossChangeState(State* newState) {
    if (!newState) return;
    bossPreviousState = bossState;
    if (bossState) bossState->Exit(*this);
    bossState = newState;
    bossState->Enter(*this);
}

void GiantStoneBoss::MoveToCenter() {
    // State steps stay off during the entry tween and come back just before Idle is entered.
    canStateUpdate = false;
    Ref<GiantStoneBoss> self(this);
    Tweens::Move(transform(), Vector3(0.0f, 15.5f, 0.0f), 0.5f).OnComplete([self] {
        if (GiantStoneBoss* b = self.get()) {
            b->canStateUpdate = true;
            b->BossChangeState(GiantStoneIdle::Instance());
        }
    });
}

void GiantStoneBoss::Idle() {
    if (_burst) return;
    // With the finger lifted the timer runs at a fifth of its speed, so a two-second wait takes
    // ten.
    _dropTime += engine::Time::deltaTime() * (BattleModel::Instance()->MouseUping ? 0.2f : 1.0f);
    if (_dropTime >= _dropCD) {
        const float y = transform()->position().y;
        _drop = Tweens::MoveY(transform(), y - 1.0f, 0.5f);
        _dropTime = 0.0f;
        // Tests the height from before this drop: with radius 5, a stone at 5.5 still sinks to
        // 4.5, and the next drop bursts it. A smaller stone gets lower first.
        if (y - _radius <= 0.0f) {
            SpontaneousExplosion();
            return;
        }
    }
    _shake -= engine::Time::deltaTime();
    // The position is read back and y left as it is, so the running drop tween keeps control of
    // the height.
    Vector3 p = transform()->position();
    // A new hit sets `_shake` to 0.2, which gives weight 1 and a jitter of up to 0.1 to either
    // side; with 0.1 left the weight is half.
    p.x = engine::Mathf::Lerp(0.0f, engine::Random::Range(-0.1f, 0.1f), _shake * 5.0f);
    p.z = 0.0f;
    transform()->set_position(p);
}

void GiantStoneBoss::SpontaneousExplosion() {
    if (_burst) return;
    _burst = true;
    if (_drop) _drop.Kill();  // the landing move takes over
    further_boss::DeathBlast(transform());
    Tweens::Move(transform(), Vector3(0.0f), 1.0f);
    // Just the child model shrinks. The blast hangs under the boss's root and would vanish with it
    // if the root were scaled.
    if (engine::Transform* t = transform()->Find("GiantStoneBoss")) Tweens::Scale(t, 0.0f, 0.5f);
    if (auto* c = GetComponent<engine::SphereCollider>()) c->set_enabled(false);
    further_boss::DeathSounds(false);
    Ref<GiantStoneBoss> self(this);
    StartCoroutine(BattleControl::TimeDelay(
        [self] {
            // The loss is sent before the boss is looked up, so it does not depend on the boss
            // still being there.
            EventMgr::DispachEvent(EventName::LOSE);
            further_boss::PlaySound("zhadanAudio");
            GiantStoneBoss* b = self.get();
            if (!b) return;
            if (auto* tpl = ResourceMgr::Load<GameObject>(
                    "Effect/StylizedExplosionPack/explosions/red_originalFire_noSmoke/explosion_stylized_large_darkFire 1")) {
                // Created without a parent, so clearing the boss below does not take the explosion
                // with it.
                GameObject* e = engine::Instantiate(tpl, b->transform()->position(), b->transform()->rotation());
                e->transform()->set_localScale(Vector3(2.0f));
                e->transform()->Translate(Vector3(0.0f, -1.0f, 0.0f), engine::Space::Self);
            }
            if (BossMgr* bosses = BossMgr::Instance()) bosses->ClearBoss();
        },
        2.0f));
}

void GiantStoneBoss::BossDead() {
    further_boss::DeathBlast(transform());
    Tweens::Move(transform(), Vector3(0.0f, 7.5f, 0.0f), 1.0f);
    if (engine::Transform* t = transform()->Find("GiantStoneBoss")) Tweens::Scale(t, 0.0f, 0.5f);
    further_boss::DeathSounds(true);
    // The remaining balls are cleared at once, while the end of the death is announced two seconds
    // later.
    if (BallMgr* balls = BallMgr::Instance()) balls->Clear();
    StartCoroutine(BattleControl::TimeDelay([] { EventMgr::DispachEvent(EventName::BOSS_DEAD_ANIM_END); }, 2.0f));
}

void GiantStoneBoss::PlayHited(const Vector3& _bullet) {
    engine::ParticleSystem* ps = _hitedEffectPS.get();
    GameObject* e = _hitedEffect.get();
    if (!ps || !e) return;
    engine::Color start = ps->main.startColor;
    start = engine::Color(219.0f / 255.0f, 96.0f / 255.0f, 84.0f / 255.0f, start.a);
    e->transform()->set_localPosition(Vector3(0.0f));
    e->transform()->set_localScale(Vector3(engine::Mathf::Lerp(1.0f, 2.0f, _radius * 0.2f)));
    e->transform()->LookAt(_bullet);
    e->transform()->set_position(_bullet);
    ps->main.startColor = start;
    ps->Play();
}
