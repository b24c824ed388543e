/*
 * Drives the boss through a small state machine: one tween to the left end of its track, then an
 * idle state that swings it along a curve and watches two cooldowns. When a cooldown is over, idle
 * switches to a throw state, which on the next update launches one bomb, restarts that timer and
 * reverts to idle. Bombs and blasts come from static pools that outlive the boss, while two lists
 * hold its bombs in the field; the bombs take themselves off these lists.
 */
#include "bosses/BeltwayBoss.h"

#include <algorithm>
#include <cmath>

#include "battle/balls/BallMgr.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "battle/tank/BasePlayer.h"
#include "battle/tank/PlayerMgr.h"
#include "bosses/BeltwayBossSkillConfig.h"
#include "bosses/BossSkillBombs.h"
#include "bosses/FurtherBoss.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/StaticResets.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "framework/core/ConfigMgr.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/resources/ParticleAutoDestruction.h"
#include "framework/resources/ResourceMgr.h"

VT_REGISTER_COMPONENT(BeltwayBoss)

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
namespace Tweens = engine::Tweens;

SceneObjectPool* BeltwayBoss::ExplodePool = nullptr;
SceneObjectPool* BeltwayBoss::TimebombPool = nullptr;
SceneObjectPool* BeltwayBoss::TriggerBombPool = nullptr;

void BeltwayBoss::ResetPools() {
    delete ExplodePool;
    delete TimebombPool;
    delete TriggerBombPool;
    ExplodePool = TimebombPool = TriggerBombPool = nullptr;
}
VT_STATIC_RESET(&BeltwayBoss::ResetPools);

void BeltwayBoss::Awake() {
    _wallLeft = BattleModel::SCREEN_LEFT + 1.5f;
    _wallRight = BattleModel::SCREEN_RIGHT - 1.5f;
}

void BeltwayBoss::SetBossSkill(const BeltwayBossSkillConfig* row) {
    _isTimebomb = false;
    _isTriggerBomb = false;
    if (!row) return;
    // The timer starts at the row's value, so the first throw can come early: a start of 3 against
    // a cooldown of 8 leaves 5 seconds. The cooldown is drawn once here, not again for each throw.
    _timebombTime = row->timebombTime;
    _timebombCD = engine::Random::Range(row->timebombCDMin, row->timebombCDMax);
    _countDownMin = row->countDownMin;
    _countDownMax = row->countDownMax;
    _isTimebomb = row->isTimebomb.value_or("") == "on";
    _triggerBombTime = row->triggerBombTime;
    _triggerBombCD = engine::Random::Range(row->triggerBombCDMin, row->triggerBombCDMax);
    _isTriggerBomb = row->isTriggerBomb.value_or("") == "on";
}

void BeltwayBoss::Start() {
    SetBossSkill(further_boss::RowForStage(ConfigMgr::Instance()->Get<BeltwayBossSkillConfig>(),
                                           BattleModel::Instance()->Chapter()));
    bossState = bossPreviousState = BeltwayBossMoveToCenter::Instance();

    if (engine::Transform* z = transform()->Find("zhadan"))
        if (auto* r = z->GetComponent<engine::MeshRenderer>()) _material = r->material();
    _createBombEffTemplate = ResourceMgr::Load<GameObject>(
        "Effect/StylizedExplosionPack/explosions/red_originalFire_noSmoke/explosion_stylized_small_originalFire_noSmoke");
    if (engine::Transform* t = transform()->Find("CreatePointLeft")) _createPointLeft = t->gameObject();
    if (engine::Transform* t = transform()->Find("CreatePointRight")) _createPointRight = t->gameObject();
    // Zero is the left end of the track, where MoveToCenter leaves the boss, so the swing starts
    // without a jump. A turn of 0.5 is upright, halfway between 30 and -30 degrees.
    _positionLerpT = 0.0f;
    _isPositionLerpZeroToOne = true;
    _rotationLerpT = 0.5f;

    _explodeTemplate = ResourceMgr::Load<GameObject>("Effect/prefab/eff_yanbao_gwl");
    _timebombTemplate = ResourceMgr::Load<GameObject>("Skill/Timebomb");
    _triggerBombTemplate = ResourceMgr::Load<GameObject>("Skill/TriggerBomb");
    MakePools();
    Timebombs.clear();
    TriggerBombs.clear();

    if (auto* tpl = ResourceMgr::Load<GameObject>("Effect/prefab/BulletFatExplosionFire 1")) {
        GameObject* e = engine::Instantiate(tpl, transform());
        e->transform()->set_localScale(Vector3(1.0f));
        _hitedEffect = e;
        if (auto* ps = e->GetComponent<engine::ParticleSystem>()) {
            ps->Stop();
            _hitedEffectPS = ps;
        }
    }
}

// Pools already there are kept, so a later boss reuses them. The factories capture local pointers
// rather than this, because they can run after the boss that made them is gone.
void BeltwayBoss::MakePools() {
    // Templates are resources of the whole run, so the factories may keep them.
    GameObject* explode = _explodeTemplate;
    GameObject* timebomb = _timebombTemplate;
    GameObject* trigger = _triggerBombTemplate;
    if (!ExplodePool)
        ExplodePool = new SceneObjectPool([explode]() -> GameObject* {
            if (!explode) return nullptr;
            GameObject* e = engine::Instantiate(explode);
            auto* end = e->GetComponent<ParticleAutoDestruction>();
            if (!end) end = e->AddComponent<ParticleAutoDestruction>();
            // Called every frame while stopped; the pool ignores a blast it already holds.
            end->set_ParticleEnd([](GameObject* o) {
                // Reads the static pointer at call time, so a blast that outlasts ResetPools does
                // not touch a deleted pool.
                if (ExplodePool) ExplodePool->Push(o);
            });
            return e;
        });
    if (!TimebombPool)
        TimebombPool = new SceneObjectPool([timebomb]() -> GameObject* {
            return timebomb ? engine::Instantiate(timebomb) : nullptr;
        });
    if (!TriggerBombPool)
        TriggerBombPool = new SceneObjectPool([trigger]() -> GameObject* {
            return trigger ? engine::Instantiate(trigger) : nullptr;
        });
}

// Bombs still in the field go back to the shared pools without exploding, since the pools outlive
// this boss.
void BeltwayBoss::OnDestroy() {
    BaseBoss::OnDestroy();
    // Copies: a return edits the lists.
    for (auto list : {Timebombs, TriggerBombs})
        for (auto& r : list)
            if (GameObject* o = r.get())
                if (auto* bomb = o->GetComponent<BossSkillBomb>()) bomb->ReturnToPool();
    Timebombs.clear();
    TriggerBombs.clear();
}

void BeltwayBoss::DamageState(bool isDamage) {
    if (_material) _material->set_color(isDamage ? engine::Color(1, 0, 0, 1) : engine::Color(1, 1, 1, 1));
}

void BeltwayBoss::StateUpdate() {
    // Set first, because the timers below and Move and Rotate use it. At 0.2 a cooldown of 4 takes
    // 20 seconds.
    _slow = BattleModel::Instance()->MouseUping ? 0.2f : 1.0f;
    const float d = engine::Time::deltaTime() * _slow;
    _timebombTime += d;
    // The trigger-bomb timer runs the same way; each throw restarts it.
    _triggerBombTime += d;
    if (bossState) bossState->Execute(*this);
}

// The outgoing state is recorded before the switch, so a revert swaps the two: going from idle to
// a throw stores idle, and the revert runs idle again. Null is ignored. The new state's Execute
// waits for the next StateUpdate.
void BeltwayBoss::BossChangeState(State* newState) {
    if (!newState) return;
    bossPreviousState = bossState;
    if (bossState) bossState->Exit(*this);
    bossState = newState;
    bossState->Enter(*this);
}

// When both bombs are ready the time bomb goes first; the trigger bomb gets its turn once that
// timer has restarted.
void BeltwayBossIdle::Execute(BeltwayBoss& b) {
    b.Move();
    if (b.CanTimebomb())
        b.BossChangeState(BeltwayBossTimebomb::Instance());
    else if (b.CanTriggerBomb())
        b.BossChangeState(BeltwayBossTriggerBomb::Instance());
}

// Goes to the left end of the track, not the middle. Each Execute of the first state would start
// another tween, so canStateUpdate stays down until this one completes. The callback holds a Ref
// because the boss may be destroyed meanwhile.
void BeltwayBoss::MoveToCenter() {
    canStateUpdate = false;
    Ref<BeltwayBoss> self(this);
    Tweens::Move(transform(), Vector3(_wallLeft, 7.0f, 0.0f), 1.0f).OnComplete([self] {
        if (BeltwayBoss* b = self.get()) {
            b->canStateUpdate = true;
            b->BossChangeState(BeltwayBossIdle::Instance());
        }
    });
}

// Three rounds of blending reduce four points to one. With the heights 7, 9, 9, 7 that Move
// passes, the middle of the track is at (7 + 27 + 27 + 7) / 8 = 8.5.
Vector3 BeltwayBoss::Bezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const Vector3 a = engine::Vec3::LerpUnclamped(p0, p1, t), b = engine::Vec3::LerpUnclamped(p1, p2, t),
                  c = engine::Vec3::LerpUnclamped(p2, p3, t);
    const Vector3 ab = engine::Vec3::LerpUnclamped(a, b, t), bc = engine::Vec3::LerpUnclamped(b, c, t);
    return engine::Vec3::LerpUnclamped(ab, bc, t);
}

// The two halves meet at t = 1 with 0.5. An input of 0.5 gives 0.0625 and 1.5 gives 0.9375, so the
// boss is slow near the ends.
float BeltwayBoss::Ease(float t) {
    if (t < 1.0f) return 0.5f * t * t * t;
    const float u = t - 2.0f;
    return 0.5f * (u * u * u + 2.0f);
}

// Track time runs back and forth between 0 and 2: a crossing takes 2 seconds, or 10 when slowed.
void BeltwayBoss::Move() {
    const float d = engine::Time::deltaTime() * _slow;
    if (_isPositionLerpZeroToOne) {
        _positionLerpT += d;
        if (_positionLerpT > 2.0f) {
            // The overshoot is reflected, not cut: 2.05 becomes 1.95, which keeps the pace even.
            _positionLerpT = 2.0f - (_positionLerpT - 2.0f);
            _isPositionLerpZeroToOne = false;
        }
    } else {
        _positionLerpT -= d;
        if (_positionLerpT < 0.0f) {
            _positionLerpT = -_positionLerpT;
            _isPositionLerpZeroToOne = true;
        }
    }
    // From 1.5 a step of 3 gives 4.5, reflected to -0.5, which the clamp lifts to 0.
    _positionLerpT = std::clamp(_positionLerpT, 0.0f, 2.0f);  // a frame longer than a crossing
    const float t = _positionLerpT;
    const float s = Ease(t);
    transform()->set_position(Bezier(Vector3(_wallLeft, 7.0f, 0.0f), Vector3(_wallLeft * 0.5f, 9.0f, 0.0f),
                                     Vector3(_wallRight * 0.5f, 9.0f, 0.0f), Vector3(_wallRight, 7.0f, 0.0f), s));
    // The side of the track decides the turn, not the direction of travel. Each side lasts about
    // 1.8 seconds out and back, enough for the 1.5 seconds of a full turn.
    if (t < 0.9f)
        Rotate(true);
    else if (t > 1.1f)
        Rotate(false);
}

void BeltwayBoss::Rotate(bool isRotateRight) {
    const float d = engine::Time::deltaTime() * _slow / 1.5f;
    _rotationLerpT = std::clamp(_rotationLerpT + (isRotateRight ? d : -d), 0.0f, 1.0f);
    const float r = _rotationLerpT;
    transform()->set_localRotation(
        engine::Quat::Euler(0.0f, engine::Mathf::Lerp(30.0f, -30.0f, r), engine::Mathf::Lerp(10.0f, -10.0f, r)));
}

// The timer restarts and the state reverts even when nothing is thrown, so a missing tank, pool or
// bomb costs one cooldown and does not hold the boss here.
void BeltwayBoss::Timebomb() {
    BasePlayer* tank = PlayerMgr::Player();
    GameObject* o = tank && TimebombPool ? TimebombPool->Pop() : nullptr;
    auto* bomb = o ? o->GetComponent<BossSkillTimebomb>() : nullptr;
    if (bomb) {
        const Vector3 aim = tank->transform()->position();
        // The point on the side away from the tank is used: right when the tank is to the left.
        GameObject* from = (aim.x < transform()->position().x ? _createPointRight : _createPointLeft).get();
        engine::Transform* start = from ? from->transform() : transform();
        o->transform()->set_position(start->position());
        Timebombs.emplace_back(o);
        if (_createBombEffTemplate) {
            GameObject* e = engine::Instantiate(_createBombEffTemplate, transform()->position(), transform()->rotation());
            // Turned while still at the boss, then moved: at the start point itself LookAt would
            // have no direction to face.
            e->transform()->LookAt(start->position());
            e->transform()->set_position(start->position());
        }
        bomb->startPoint = o->transform();
        bomb->endPoint = aim;
        bomb->isDead = false;
        bomb->set_CountDownMax(engine::Random::Range(_countDownMin, _countDownMax));
        bomb->beltwayBoss = this;
        bomb->time = 2.0f;
        // Comes last, since it computes the launch velocity from the position, end point and time
        // set above.
        bomb->Init();
    }
    _timebombTime = 0.0f;
    RevertToPreviousState();
}

void BeltwayBoss::TriggerBomb() {
    BasePlayer* tank = PlayerMgr::Player();
    GameObject* o = tank && TriggerBombPool ? TriggerBombPool->Pop() : nullptr;
    auto* bomb = o ? o->GetComponent<BossSkillTriggerBomb>() : nullptr;
    if (bomb) {
        o->transform()->set_position(transform()->position());
        TriggerBombs.emplace_back(o);
        const Vector3 root = tank->transform()->position();
        bomb->startPoint = o->transform();
        bomb->endPoint = Vector3(engine::Random::Range(BattleModel::SCREEN_LEFT, BattleModel::SCREEN_RIGHT), root.y, root.z);
        bomb->isDead = false;
        bomb->beltwayBoss = this;
        bomb->time = 2.0f;
        bomb->Init();
        // The bomb's Explode raises the flag again. The timer counts on meanwhile, so the next
        // throw may follow soon after the blast.
        set_IsTriggerBomb(false);  // one in the field at a time
    }
    _triggerBombTime = 0.0f;
    RevertToPreviousState();
}

// Null is refused first, because a Ref whose object is gone also reads as null and would match it.
bool BeltwayBoss::IsMine(const std::vector<Ref<GameObject>>& list, const GameObject* o) const {
    if (!o) return false;
    for (const auto& r : list)
        if (r.get() == o) return true;
    return false;
}

// Also drops entries whose object is gone. An unlisted object changes nothing else, so Explode and
// ReturnToPool can both call it.
void BeltwayBoss::Forget(std::vector<Ref<GameObject>>& list, const GameObject* o) {
    std::erase_if(list, [o](const Ref<GameObject>& r) { return r.get() == o || !r.get(); });
}

// The glide to the top centre takes 1 second and the shrinking 0.5, so both are over when the
// event goes out after 2. The delay runs as a coroutine of the boss, so its object has to last
// until then.
void BeltwayBoss::BossDead() {
    further_boss::DeathBlast(transform());
    Tweens::Move(transform(), Vector3(0.0f, 7.5f, 0.0f), 1.0f);
    if (engine::Transform* z = transform()->Find("zhadan")) Tweens::Scale(z, 0.0f, 0.5f);
    further_boss::DeathSounds(true);
    if (BallMgr* balls = BallMgr::Instance()) balls->Clear();
    StartCoroutine(BattleControl::TimeDelay([] { EventMgr::DispachEvent(EventName::BOSS_DEAD_ANIM_END); }, 2.0f));
}
