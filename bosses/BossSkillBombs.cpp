/*
 * Launches, moves and explodes the two kinds of bomb of the beltway boss. Init computes a launch
 * velocity, FixedUpdate adds a growing gravity to it, and a fuse, a contact or a neighbour's blast
 * leads to Explode, which sweeps its radius and returns the bomb to its pool. isDead marks a bomb
 * that is about to explode or is parked, and stops its motion, fuse and contacts. Bombs are
 * reused, so each throw has to set the flight values and call Init again.
 */
#include "bosses/BossSkillBombs.h"

#include <cmath>

#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "battle/tank/BasePlayer.h"
#include "battle/tank/PlayerMgr.h"
#include "bosses/BeltwayBoss.h"
#include "bosses/FurtherBoss.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"

VT_REGISTER_COMPONENT(BossSkillTimebomb)
VT_REGISTER_COMPONENT(BossSkillTriggerBomb)

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {
bool BelongsToTank(const GameObject* o) {
    BasePlayer* tank = PlayerMgr::Player();
    return o && tank && o->transform()->IsChildOf(tank->transform());
}
bool IsSeparation(const GameObject* o) {
    for (const auto& r : BattleControl::Separations)
        if (r.get() == o) return true;
    return false;
}
}  // namespace

// Adds half the speed that a gravity of 9.81 gains over t to the straight-line speed. From height
// 7 to 1 in 2 seconds: 9.81 - 3 = 6.81 upwards, and 7 + 13.62 - 19.62 = 1.
Vector3 BossSkillBomb::LaunchVelocity(const Vector3& start, const Vector3& end, float t) {
    if (t <= 0.0f) return Vector3(0.0f);
    return Vector3((end.x - start.x) / t, t * 4.905f + (end.y - start.y) / t, (end.z - start.z) / t);
}

void BossSkillBomb::Launch() {
    if (engine::Transform* s = startPoint.get()) transform()->set_position(s->position());
    _speed = LaunchVelocity(transform()->position(), endPoint, time);
    _gravity = Vector3(0.0f);
    _dTime = 0.0f;
}

void BossSkillBomb::Detonate() {
    if (isDead) return;
    isDead = true;
    // Runs on the bomb itself: a return to the pool stops it.
    Ref<BossSkillBomb> self(this);
    StartCoroutine(BattleControl::TimeDelay(
        [self] {
            if (BossSkillBomb* b = self.get()) b->Explode();
        },
        0.1f));
}

void BossSkillBomb::Explode() {
    isDead = true;
    BeltwayBoss* boss = beltwayBoss.get();
    GameObject* me = gameObject();
    // Leaves the list before the sweep, so no later blast of the chain picks this bomb again.
    if (boss) boss->Forget(IsTimebomb() ? boss->Timebombs : boss->TriggerBombs, me);

    const Vector3 at = transform()->position();
    bool lost = false;
    for (const auto& ref : engine::Physics::OverlapSphere(at, BlastRadius())) {
        engine::Collider* c = ref.get();
        GameObject* o = c ? c->gameObject() : nullptr;
        if (!o || o == me) continue;
        if (boss && boss->IsMine(boss->Timebombs, o))
            if (auto* b = o->GetComponent<BossSkillTimebomb>()) b->Detonate();
        if (boss && boss->IsMine(boss->TriggerBombs, o))
            if (auto* b = o->GetComponent<BossSkillTriggerBomb>()) b->Detonate();
        if (IsSeparation(o)) EventMgr::DispachEvent(EventName::SEPARATION_DAED, o);
        if (!lost && BelongsToTank(o)) {
            lost = true;  // one loss however many of the tank's colliders are in reach
            EventMgr::DispachEvent(EventName::LOSE);
        }
    }

    if (BeltwayBoss::ExplodePool)
        if (GameObject* blast = BeltwayBoss::ExplodePool->Pop()) {
            blast->transform()->set_position(at);
            if (auto* ps = blast->GetComponent<engine::ParticleSystem>()) ps->Play();
        }
    further_boss::PlaySound("zhadanAudio");

    const bool trigger = !IsTimebomb();
    ReturnToPool();
    // Only now, with the bomb handed back, may the boss throw the next trigger bomb.
    if (trigger && boss) boss->set_IsTriggerBomb(true);
}

void BossSkillBomb::ReturnToPool() {
    isDead = true;
    StopAllCoroutines();  // a pending detonation must not come back to a parked bomb
    if (BeltwayBoss* boss = beltwayBoss.get())
        boss->Forget(IsTimebomb() ? boss->Timebombs : boss->TriggerBombs, gameObject());
    SceneObjectPool* pool = IsTimebomb() ? BeltwayBoss::TimebombPool : BeltwayBoss::TriggerBombPool;
    if (pool) pool->Push(gameObject());
}

// ---------------------------------------------------------------------------------------
// Time bomb

float BossSkillTimebomb::RingShare(float left, float max) {
    // A fuse of a second or less is all "last second": the ring is full at once.
    if (!(max - 1.0f > 0.0f)) return 1.0f;
    // The ring is full one second before the end: with a fuse of 5, 3 seconds left give 1 - 2 / 4
    // = 0.5, and 1 second left gives 1.
    return engine::Mathf::Clamp01(std::min(1.0f - (left - 1.0f) / (max - 1.0f), 1.0f));
}

void BossSkillTimebomb::Init() {
    Launch();
    if (engine::Transform* t = transform()->Find("meijiaozhadan")) _meijiaozhadan = t;
    if (engine::Transform* t = transform()->Find("SkillIndicator")) {
        _skillIndicator = t;
        t->set_localScale(Vector3(0.0f));
    }
    // Restores what the rebound of an earlier flight changed.
    _rotateSpeed = 15.0f;
    translate = Vector3(0.0f);
    _canRebound = true;
    StartCoroutine(BattleControl::TimeDelay([] { further_boss::PlaySound("feixingAudio"); }, 0.0433f));
}

void BossSkillTimebomb::FixedUpdate() {
    if (isDead) return;
    const float step = engine::Time::fixedDeltaTime();
    _slow = BattleModel::Instance()->MouseUping ? 0.2f : 1.0f;
    _dTime += step * _slow;
    _gravity.y = _dTime * _GRAVITY;
    translate = (_gravity * step + _speed * step) * _slow;
    const Vector3 p = transform()->position();
    // Sets the sign instead of flipping it, so a bomb still past the edge on the next step does
    // not turn outwards again.
    if (p.x < BattleModel::SCREEN_LEFT + 0.5f)
        _speed.x = std::fabs(_speed.x);
    else if (p.x > BattleModel::SCREEN_RIGHT - 0.5f)
        _speed.x = -std::fabs(_speed.x);
    if (p.y >= -0.3f) {
        transform()->Translate(translate);
        if (engine::Transform* body = _meijiaozhadan.get())
            body->Rotate(Vector3(0.0f, 1.0f, 0.0f), (_speed.x < 0.0f ? 1.0f : -1.0f) * _rotateSpeed * _slow);
    } else if (_canRebound) {
        // The one bounce: the step turns upwards, and cutting _dTime to a hundredth removes most
        // of the gathered fall speed, so the launch speed can lift the bomb again. When it next
        // sinks below -0.3 it stays there until it explodes.
        translate.y = -translate.y;
        _canRebound = false;
        _dTime *= 0.01f;
        transform()->Translate(translate);
        _rotateSpeed *= 0.2f;
    }
}

void BossSkillTimebomb::Update() {
    if (isDead) return;
    // Uses the factor FixedUpdate last set, so at 0.2 a second of fuse lasts five.
    _countDown -= engine::Time::deltaTime() * _slow;
    if (engine::Transform* ring = _skillIndicator.get())
        ring->set_localScale(Vector3(engine::Mathf::Lerp(0.0f, 2.5f, RingShare(_countDown, _countDownMax))));
    if (_countDown <= 0.0f) Explode();
}

// ---------------------------------------------------------------------------------------
// Trigger bomb

void BossSkillTriggerBomb::Init() { Launch(); }

void BossSkillTriggerBomb::FixedUpdate() {
    // Below -0.1 the bomb rests without a bounce and still waits for a contact.
    if (isDead || transform()->position().y < -0.1f) return;
    const float step = engine::Time::fixedDeltaTime();
    _dTime += step;
    _gravity.y = _dTime * _GRAVITY;
    transform()->Translate(_speed * step);
    transform()->Translate(_gravity * step);
}

void BossSkillTriggerBomb::OnTriggerEnter(engine::Collider& other) {
    if (isDead) return;
    GameObject* o = other.gameObject();
    if (BelongsToTank(o)) {
        Detonate();
        return;
    }
    // Once the boss is gone, only the tank sets the bomb off.
    if (BeltwayBoss* boss = beltwayBoss.get(); boss && boss->IsMine(boss->Timebombs, o)) Detonate();
}
