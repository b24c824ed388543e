/*
 * Moves a fireball through rise, wait and fall by a clock that Update advances each frame. Two
 * start times on that clock trigger the rise and the fall, and the phase picks the step that moves
 * the object. Reaching the bottom of the screen sets off the explosion, which ends the object.
 */
#include "bosses/BossSkillBlastFireBall.h"

#include <cmath>

#include "battle/flow/BattleModel.h"
#include "battle/tank/BasePlayer.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"

VT_REGISTER_COMPONENT(BossSkillBlastFireBall)

using engine::GameObject;
using engine::Vector3;

void BossSkillBlastFireBall::Fields(engine::FieldVisitor& v) {
    BaseBossSkill::Fields(v);
    v.Field("ball", ball);
    v.Field("effSmokeTrail", effSmokeTrail);
    v.Field("effNukeVerticalExplosionFire", effNukeVerticalExplosionFire);
    v.Field("ignitionTime", ignitionTime);
    v.Field("tenesmusTime", tenesmusTime);
    v.Field("explodeRadius", explodeRadius);
}

void BossSkillBlastFireBall::FixedUpdate() {
    if (GameObject* b = ball.get()) b->transform()->Rotate(engine::Vec3::forward, 1.0f);
}

void BossSkillBlastFireBall::Update() {
    if (IsDying()) return;
    const float dt = engine::Time::deltaTime();
    time += dt;
    // A start time is set to -1 once used, so it fires once; one that is negative from the outset
    // never fires. The fall has to be due after the ignition, since a later Ignite would switch a
    // falling ball back to rising.
    if (ignitionTime >= 0.0f && time >= ignitionTime) Ignite();
    if (tenesmusTime >= 0.0f && time >= tenesmusTime) StartFall();
    if (phase_ == Phase::Rising) RiseStep(dt);
    else if (phase_ == Phase::Falling) FallStep(dt);
}

void BossSkillBlastFireBall::Ignite() {
    ignitionTime = -1.0f;
    if (GameObject* trail = effSmokeTrail.get())
        if (auto* ps = trail->GetComponent<engine::ParticleSystem>()) ps->Play();
    phase_ = Phase::Rising;
    speed_ = 0.0f;
}

void BossSkillBlastFireBall::RiseStep(float dt) {
    engine::Transform* t = transform();
    if (t->position().y >= BattleModel::SCREEN_TOP + 1.0f) {
        phase_ = Phase::Waiting;  // out of view until the fall
        return;
    }
    speed_ += RISE_ACCELERATION * dt;
    Vector3 p = t->position();
    p.y += speed_ * dt;
    t->set_position(p);
}

void BossSkillBlastFireBall::StartFall() {
    tenesmusTime = -1.0f;
    engine::Transform* t = transform();
    // The height is kept, so the ball falls from wherever the rise left it, even short of the top.
    Vector3 p = t->position();
    p.x = engine::Random::Range(BattleModel::SCREEN_LEFT, BattleModel::SCREEN_RIGHT);
    t->set_position(p);
    phase_ = Phase::Falling;
    speed_ = FALL_START_SPEED;
}

void BossSkillBlastFireBall::FallStep(float dt) {
    engine::Transform* t = transform();
    if (t->position().y <= BattleModel::SCREEN_BOTTON) {
        Explode();
        return;
    }
    // Speed grows before the move: a first step of 0.02 seconds uses 5.2 and drops the ball by
    // 0.104.
    speed_ += FALL_ACCELERATION * dt;
    Vector3 p = t->position();
    p.y -= speed_ * dt;
    t->set_position(p);
    if (GameObject* b = ball.get()) b->transform()->Rotate(engine::Vec3::back, 1.0f);
}

void BossSkillBlastFireBall::Explode() {
    phase_ = Phase::Waiting;
    engine::Transform* t = transform();
    BasePlayer* tank = PlayerMgr::Player();
    GameObject* body = tank ? tank->player.get() : nullptr;
    if (body && std::fabs(body->transform()->position().x - t->position().x) <= explodeRadius)
        EventMgr::DispachEvent(EventName::LOSE);
    if (GameObject* fx = effNukeVerticalExplosionFire.get()) {
        // Moved out from under the fireball with its world position kept, because End destroys the
        // fireball together with its children.
        fx->transform()->SetParent(t->parent(), true);
        fx->SetActive(true);
        if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
    }
    End();
}
