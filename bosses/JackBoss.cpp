/*
 * Runs a boss that glides to its post and then alternates between idling and refilling the field
 * with balls. StateUpdate advances the ball timer and executes the current state; idle checks
 * timer and quota, and the ball routine spawns what is missing before going back. canStateUpdate
 * is false during the glide and the ball routine, which both end by changing state themselves.
 */
#include "bosses/JackBoss.h"

#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "bosses/FurtherBoss.h"
#include "bosses/JackBossConfig.h"
#include "engine/animation/Animation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tween.h"
#include "framework/core/ConfigMgr.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"

VT_REGISTER_COMPONENT(JackBoss)

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
namespace Tweens = engine::Tweens;

// The resets come first, so a null row leaves ball making switched off. The cooldown is drawn once
// here and then stays the same for every round.
void JackBoss::SetBossSkill(const JackBossConfig* row) {
    _createBallTime = 0.0f;
    _isCreateBall = false;
    _createBallCount = 0;
    if (!row) return;
    _createBallCD = engine::Random::Range(row->createBallCDMin, row->createBallCDMax);
    _createBallLevelMin = row->createBallLevelMin;
    _createBallLevelMax = row->createBallLevelMax;
    _createBallCount = further_boss::BallQuota();
    _isCreateBall = row->isCreateBall.value_or("") == "on";
}

void JackBoss::Start() {
    SetBossSkill(further_boss::RowForStage(ConfigMgr::Instance()->Get<JackBossConfig>(),
                                           BattleModel::Instance()->Chapter()));
    // Assigned directly, so no Enter runs here, and bossPreviousState is never null for a later
    // revert.
    bossState = bossPreviousState = JackBossMoveToCenter::Instance();
    if (engine::Transform* t = transform()->Find("nangua/skinned"))
        if (auto* r = t->GetComponent<engine::SkinnedMeshRenderer>()) _material = r->material();
    if (engine::Transform* t = transform()->Find("nangua")) anim = t->GetComponent<engine::Animation>();
    if (engine::Animation* a = anim.get()) {
        a->Play("Idle");
        if (auto* s = a->GetState("Damage")) s->speed = 2.0f;
    }
    // Offsets from the spawn point. Exactly opposite vectors would give a spherical interpolation
    // no unique arc; the small negative y tips it downwards.
    ballPosSlerpStart = Vector3(-3.0f, -0.01f, 0.0f);
    ballPosSlerpEnd = Vector3(3.0f, -0.01f, 0.0f);
    if (GameObject* e = further_boss::MakeHitEffect(transform(), 1.0f)) {
        _hitedEffect = e;
        _hitedEffectPS = e->GetComponent<engine::ParticleSystem>();
    }
}

// The timer keeps running while the field is full, so after a long wait the first ball lost can
// trigger a refill at once.
bool JackBoss::CanCreateBall() const {
    return _isCreateBall && _createBallTime >= _createBallCD && further_boss::LiveBalls() < _createBallCount;
}

void JackBoss::DamageState(bool isDamage) {
    if (_material) _material->set_color(isDamage ? engine::Color(1, 0, 0, 1) : engine::Color(1, 1, 1, 1));
    // The tint follows every call, but the clip plays only while canStateUpdate is true, so a hit
    // does not cut into the CreateBall clip.
    if (isDamage && canStateUpdate)
        if (engine::Animation* a = anim.get()) {
            a->Play("Damage");
            a->PlayQueued("Idle");
        }
}

void JackBoss::StateUpdate() {
    _createBallTime += engine::Time::deltaTime();
    if (bossState) bossState->Execute(*this);
}

void JackBoss::BossChangeState(State* newState) {
    if (!newState) return;
    bossPreviousState = bossState;
    if (bossState) bossState->Exit(*this);
    bossState = newState;
    bossState->Enter(*this);
}

void JackBossIdle::Execute(JackBoss& b) {
    if (b.CanCreateBall()) b.BossChangeState(JackBossCreadBall::Instance());
}

void JackBoss::MoveToCenter() {
    canStateUpdate = false;
    // The tween may finish after the boss is gone, so the callback holds a Ref and tests it.
    Ref<JackBoss> self(this);
    Tweens::Move(transform(), Vector3(0.0f, 9.25f, 0.0f), 0.5f).OnComplete([self] {
        if (JackBoss* b = self.get()) {
            b->canStateUpdate = true;
            b->BossChangeState(JackBossIdle::Instance());
        }
    });
}

void JackBoss::CreateBall() { StartCoroutine(CreateBallAnimation()); }

engine::Coroutine JackBoss::CreateBallAnimation() {
    canStateUpdate = false;  // the state starts this once
    if (engine::Animation* a = anim.get()) {
        a->Play("CreateBall");
        a->PlayQueued("Idle");
    }
    co_await engine::WaitForSeconds(0.3f);
    if (engine::Animation* a = anim.get())
        if (auto* s = a->GetState("CreateBall")) s->speed = 0.0f;
    // Counted after the wait, since balls may have vanished meanwhile; with none missing the loop
    // does nothing.
    const int n = _createBallCount - further_boss::LiveBalls();
    const Vector3 p = transform()->position();
    // Dividing by n + 1 keeps balls off both arc ends: quota 3 with 1 live gives n = 2 and
    // fractions 1/3 and 2/3.
    for (int k = 1; k <= n; ++k)
        if (BaseBall* b = further_boss::SpawnBall(Vector3(p.x, p.y - 0.5f, 0.0f), _createBallLevelMin, _createBallLevelMax))
            b->transform()->Translate(further_boss::Slerp(ballPosSlerpStart, ballPosSlerpEnd, float(k) / float(n + 1)),
                                      engine::Space::World);
    co_await engine::WaitForSeconds(0.2f);
    // Undoes the freeze above; otherwise the clip would stay at speed 0.
    if (engine::Animation* a = anim.get())
        if (auto* s = a->GetState("CreateBall")) s->speed = 1.0f;
    canStateUpdate = true;
    // Cleared before the revert, so idle has to wait a full cooldown again.
    _createBallTime = 0.0f;
    RevertToPreviousState();
}

void JackBoss::BossDead() {
    if (engine::Animation* a = anim.get()) a->Stop();
    further_boss::DeathBlast(transform());
    Tweens::Move(transform(), Vector3(0.0f, 7.5f, 0.0f), 1.0f);
    if (engine::Transform* t = transform()->Find("nangua")) Tweens::Scale(t, 0.0f, 0.5f);
    further_boss::DeathSounds(true);
    // The event goes out after 2 seconds, when the 1 second move and the half-second shrink are
    // over.
    StartCoroutine(BattleControl::TimeDelay([] { EventMgr::DispachEvent(EventName::BOSS_DEAD_ANIM_END); }, 2.0f));
}
