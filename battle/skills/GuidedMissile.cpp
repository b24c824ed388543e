/*
 * Flies a missile that turns toward a target, speeds up and bursts on a ball or boss it touches,
 * even one it wasn't aiming at. OnInit readies it for a launch. Update keeps a target until
 * TargetFinished reports it done, then SearchTarget picks a listed ball, or the boss when there is
 * no ball, and Move steers. OnTriggerEnter deals the damage and Burst ends the flight.
 */
#include "battle/skills/GuidedMissile.h"

#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/balls/TagType.h"
#include "battle/flow/BattleModel.h"
#include "battle/skills/SkillMath.h"
#include "battle/tank/PlayerMgr.h"
#include "bosses/BaseBoss.h"
#include "bosses/BossMgr.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "framework/resources/EffectMgr.h"

VT_REGISTER_COMPONENT(GuidedMissile)

using engine::GameObject;
using engine::Vector3;

void GuidedMissile::Awake() {
    const GameObject* proto = engine::Resources::Load<GameObject>(kTrailPath);
    if (!proto) return;  // logged by the loader
    GameObject* t = engine::Instantiate(proto, transform());
    trail = t;
    trailPS = t->GetComponent<engine::ParticleSystem>();
}

void GuidedMissile::OnInit() {
    damage = PlayerMgr::GetSkillPower();
    if (engine::ParticleSystem* ps = trailPS.get()) ps->Play();
    target.reset();
    targetBall_.reset();
    velocity = 2.5f;
    isDead = false;
}

// An empty target counts as finished, which makes the first Update after OnInit search. While
// targetBall_ is set the ball's state decides; otherwise the target is judged as a boss, and an
// object without a BaseBoss is finished too.
bool GuidedMissile::TargetFinished() const {
    if (!target) return true;
    if (targetBall_) {
        const BaseBall* b = targetBall_.get();
        return b->blood <= 0 || b->dead;
    }
    const BaseBoss* boss = target->GetComponent<BaseBoss>();
    return !boss || boss->Blood() <= 0.0f;
}

void GuidedMissile::SearchTarget() {
    target.reset();
    targetBall_.reset();
    BaseBall* choice = nullptr;
    if (BallMgr* mgr = BallMgr::Instance()) {
        for (const engine::Ref<BaseBall>& r : mgr->balls) {
            BaseBall* b = r.get();
            if (!b) continue;
            // Being lower in either level or blood is enough to take over: after a ball of level 2
            // with blood 30, one of level 4 with blood 20 becomes the choice.
            if (!choice || b->level < choice->level || b->blood < choice->blood) choice = b;
        }
    }
    if (choice) {
        targetBall_ = choice;
        target = choice->gameObject();
        return;
    }
    if (BossMgr* bosses = BossMgr::Instance())
        if (GameObject* boss = bosses->Boss()) target = boss;
}

// Without a target the missile keeps its heading. Steering uses the speed from before this frame's
// acceleration, the step uses the one after it.
void GuidedMissile::Move(float dt) {
    engine::Transform* t = transform();
    Vector3 forward = t->forward();
    if (GameObject* g = target.get()) {
        const Vector3 to = engine::Vec3::Normalized(g->transform()->position() - t->position());
        forward = skill_math::Steer(forward, to, velocity, maxVelocity, dt);
        t->set_rotation(engine::Quat::LookRotation(forward));
    }
    velocity = std::min(velocity + acceleration * dt, maxVelocity);
    t->set_position(t->position() + forward * velocity * dt);
}

void GuidedMissile::Update() {
    if (isDead) return;
    if (TargetFinished()) SearchTarget();
    Move(engine::Time::deltaTime());
}

void GuidedMissile::OnTriggerEnter(engine::Collider& other) {
    if (isDead) return;
    GameObject* go = other.gameObject();
    const Vector3 at = transform()->position();
    if (go->CompareTag(TagType::ball)) {
        // The BaseBall is looked for on the direct parent of the touched object; without one the
        // missile flies on.
        engine::Transform* p = go->transform()->parent();
        BaseBall* ball = p ? p->gameObject()->GetComponent<BaseBall>() : nullptr;
        if (!ball) return;
        // The score takes the full damage, even when the ball has less blood left.
        BattleModel::Instance()->TotalScore += float(damage);
        ball->OnDamage(damage, at);
    } else if (go->CompareTag(TagType::boss)) {
        BaseBoss* boss = go->GetComponentInParent<BaseBoss>();
        if (!boss) return;
        BattleModel::Instance()->TotalScore += float(damage);
        boss->OnDamage(at, float(damage));
    } else {
        return;
    }
    Burst();
}

void GuidedMissile::Burst() {
    if (EffectMgr* effects = EffectMgr::Instance())
        if (GameObject* fx = effects->CreateEffect("SpikyExplosionFire", 1.0f))
            fx->transform()->set_position(transform()->position());
    // isDead shuts off Update and further contacts, so a launch deals damage once. The object is
    // deactivated, not destroyed, and OnInit clears the flag for another launch.
    isDead = true;
    if (engine::ParticleSystem* ps = trailPS.get()) ps->Stop();
    gameObject()->SetActive(false);
}
