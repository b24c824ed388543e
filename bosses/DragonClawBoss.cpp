/*
 * Runs the boss as a state machine: StateUpdate executes the current state, which calls back into
 * a boss method, and that method may switch states. Idle chooses between stamping and following,
 * and both go back to the state before them when done. The entrance and the stamp are tweens that
 * clear canStateUpdate while they run and set it again just before switching. Start must load the
 * stage's row first, since the stamp's wait, ball levels and quota come from it.
 */
#include "bosses/DragonClawBoss.h"

#include <algorithm>
#include <cmath>

#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "battle/tank/BasePlayer.h"
#include "battle/tank/PlayerMgr.h"
#include "bosses/DragonClawBossConfig.h"
#include "bosses/FurtherBoss.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/ConfigMgr.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/resources/EffectMgr.h"

VT_REGISTER_COMPONENT(DragonClawBoss)

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
namespace Tweens = engine::Tweens;

namespace {
float TankX() {
    // With no tank the target is x 0, so the boss heads for the middle.
    BasePlayer* tank = PlayerMgr::Player();
    return tank ? tank->transform()->position().x : 0.0f;
}
}  // namespace

void DragonClawBoss::SetBossSkill(const DragonClawBossConfig* row) {
    _treadTime = 0.0f;
    _isTread = false;
    _createBallCount = further_boss::BallQuota();
    // The stamp flag was cleared above, so a stage without a row leaves a boss that only follows.
    if (!row) {
        _createBallCount = 0;
        return;
    }
    // Drawn once per call, so the same wait applies between all stamps until a new row is set.
    _treadCD = engine::Random::Range(row->treadCDMin, row->treadCDMax);
    _treadCreateBallLevelMin = row->treadCreateBallLevelMin;
    _treadCreateBallLevelMax = row->treadCreateBallLevelMax;
    _treadCreateBallCount = row->treadCreateBallCount;
    // Only the exact text "on" enables the stamp; a missing value counts as off.
    _isTread = row->isTread.value_or("") == "on";
}

void DragonClawBoss::Start() {
    SetBossSkill(further_boss::RowForStage(ConfigMgr::Instance()->Get<DragonClawBossConfig>(),
                                           BattleModel::Instance()->Chapter()));
    // Assigned directly because there is no state to leave yet. The entrance begins with the first
    // Execute.
    bossState = bossPreviousState = DragonClawBossMoveToCenter::Instance();
    if (engine::Transform* t = transform()->Find("longzhao/tui"))
        if (auto* r = t->GetComponent<engine::MeshRenderer>()) _material = r->material();
    if (GameObject* e = further_boss::MakeHitEffect(transform(), 1.0f)) {
        _hitedEffect = e;
        _hitedEffectPS = e->GetComponent<engine::ParticleSystem>();
    }
}

// Following starts beyond 1 unit but ends within 0.05 in Follow. The gap between the two limits
// keeps small tank moves from setting the boss off again.
bool DragonClawBoss::CanFollow() const { return std::fabs(TankX() - transform()->position().x) > 1.0f; }

void DragonClawBoss::DamageState(bool isDamage) {
    // The normal look is plain white, not a remembered colour, so a tinted material would lose its
    // tint after the first hit.
    if (_material) _material->set_color(isDamage ? engine::Color(1, 0, 0, 1) : engine::Color(1, 1, 1, 1));
}

void DragonClawBoss::StateUpdate() {
    _treadTime += engine::Time::deltaTime();
    if (bossState) bossState->Execute(*this);
}

void DragonClawBoss::BossChangeState(State* newState) {
    if (!newState) return;
    // Recorded before the switch, so a state that reverts returns to the one that started it. A
    // null state is ignored and the current one goes on.
    bossPreviousState = bossState;
    if (bossState) bossState->Exit(*this);
    bossState = newState;
    bossState->Enter(*this);
}

void DragonClawBossIdle::Execute(DragonClawBoss& b) {
    // The stamp is tested first and wins when both are possible. It is chosen only here, so a
    // follow in progress has to finish before a stamp that is due.
    if (b.CanTread())
        b.BossChangeState(DragonClawBossTread::Instance());
    else if (b.CanFollow())
        b.BossChangeState(DragonClawBossFollow::Instance());
}

void DragonClawBoss::MoveToCenter() {
    // Cleared before the tween starts, so the state isn't executed again and doesn't stack a new
    // move on each frame.
    canStateUpdate = false;
    // The callback can outlive the boss, so it holds a Ref and checks it instead of keeping the
    // raw pointer.
    Ref<DragonClawBoss> self(this);
    Tweens::Move(transform(), Vector3(0.0f, 11.5f, 0.0f), 0.5f).OnComplete([self] {
        if (DragonClawBoss* b = self.get()) {
            b->canStateUpdate = true;
            b->BossChangeState(DragonClawBossIdle::Instance());
        }
    });
}

void DragonClawBoss::Follow() {
    Vector3 p = transform()->position();
    const float target = TankX();
    // _velocity carries the smoothing speed from one frame to the next; resetting it would make
    // the motion jerk. The last argument limits the speed to 6 units per second.
    p.x = engine::Mathf::SmoothDamp(p.x, target, _velocity, 0.2f, engine::Time::deltaTime(), 6.0f);
    transform()->set_position(p);
    if (std::fabs(target - p.x) < 0.05f) RevertToPreviousState();
}

void DragonClawBoss::Tread() {
    canStateUpdate = false;
    _treadTime = 0.0f;
    StartCoroutine(BattleControl::TimeDelay([] { further_boss::PlaySound("jiantaAudio"); }, 1.5f));
    // The number is settled when the stamp begins, not at the landing. With a quota of 10, 8 balls
    // alive and 3 per stamp it is min(2, 3) = 2; above the quota it is negative and no ball is
    // made.
    const int n = std::min(_createBallCount - further_boss::LiveBalls(), _treadCreateBallCount);
    const float h = transform()->position().y;
    Ref<DragonClawBoss> self(this);
    sequence = Tweens::NewSequence();
    // The foot waits 1 s, lands at 2 s, stays down until 3 s, is back up at 4 s and frees the
    // states at 5 s. The sound at 1.5 s thus starts during the drop, half a second before the
    // landing.
    sequence.AppendInterval(1.0f)
        .Append(Tweens::MoveY(transform(), 2.3f, 1.0f).SetEase(engine::Ease::InExpo))
        .AppendCallback([self, n] {
            if (DragonClawBoss* b = self.get()) b->Stamp(n);
        })
        .AppendInterval(1.0f)
        .Append(Tweens::MoveY(transform(), h, 1.0f).SetEase(engine::Ease::InExpo))
        .AppendInterval(1.0f)
        .AppendCallback([self] {
            if (DragonClawBoss* b = self.get()) {
                b->canStateUpdate = true;
                b->RevertToPreviousState();
            }
        });
}

void DragonClawBoss::Stamp(int n) {
    // The effect and the balls appear 3 units under the boss's origin: at the stamp height of 2.3
    // that is y -0.7.
    const Vector3 p = transform()->position();
    if (EffectMgr* fx = EffectMgr::Instance())
        if (GameObject* e = fx->CreateEffect("eff_hitGround", 2.0f)) {
            e->transform()->set_localRotation(engine::Quat::Identity());
            e->transform()->set_localScale(Vector3(2.0f));
            e->transform()->set_position(Vector3(p.x, p.y - 3.0f, p.z));
        }
    for (int k = 0; k < n; ++k)
        further_boss::SpawnBall(Vector3(p.x + engine::Random::Range(-2.0f, 2.0f), p.y - 3.0f, 0.0f),
                                _treadCreateBallLevelMin, _treadCreateBallLevelMax);
}

void DragonClawBoss::BossDead() {
    // A stamp still running would fight the rise for the height, and its last callback would start
    // the states again.
    if (sequence) sequence.Kill();
    Tweens::Move(transform(), Vector3(0.0f, 14.0f, 0.0f), 2.0f);
    further_boss::DeathSounds(true);
    // The delay equals the length of the rise, so the event goes out as the boss reaches the top.
    StartCoroutine(BattleControl::TimeDelay([] { EventMgr::DispachEvent(EventName::BOSS_DEAD_ANIM_END); }, 2.0f));
}
