/*
 * Alternates two timers once the invincible period is over: chargeTime runs up to a charge, then
 * lightningStrokeTime runs up to a strike, and canLightningStroke says which one advances. The hit
 * points are driven apart from this by the tween in count_, which starts when they are given and
 * is stopped before a new count or a death. IsDying() from the base class gates both the timers
 * and a second death.
 */
#include "bosses/BossSkillThunderCloud.h"

#include <cmath>

#include "battle/tank/BasePlayer.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/resources/EffectMgr.h"

VT_REGISTER_COMPONENT(BossSkillThunderCloud)

using engine::GameObject;

namespace {
engine::ParticleSystem* Effect(const engine::Ref<GameObject>& r) {
    GameObject* o = r.get();
    return o ? o->GetComponent<engine::ParticleSystem>() : nullptr;
}
}  // namespace

void BossSkillThunderCloud::Fields(engine::FieldVisitor& v) {
    BaseBossSkill::Fields(v);
    v.Field("ball", ball);
    v.Field("ghtning_seq_seq", ghtning_seq_seq);
    v.Field("fx_magic_lightning_falling_red", fx_magic_lightning_falling_red);
    v.Field("invincibleCD", invincibleCD);
    v.Field("chargeCD", chargeCD);
    v.Field("lightningStrokeCD", lightningStrokeCD);
    v.Field("lightningStrokeRadius", lightningStrokeRadius);
}

void BossSkillThunderCloud::Start() { engine::Tweens::MoveY(transform(), RISE_HEIGHT, RISE_SECONDS); }

void BossSkillThunderCloud::FixedUpdate() {
    // The turn is fixed per physics step with no time factor, so the spin speed changes if the
    // step length does.
    if (GameObject* b = ball.get()) b->transform()->Rotate(engine::Vec3::forward, 1.0f);
}

void BossSkillThunderCloud::OnInitBlood(int value) {
    set_MaxBlood(value);
    // An earlier count has to stop first, or two tweens would write the hit points in the same
    // frames.
    count_.Kill();
    // Bound to the cloud: the count dies with it.
    count_ = engine::Tweens::TargetTo(
        this, [](BossSkillThunderCloud& c) { return c.Blood(); },
        [](BossSkillThunderCloud& c, int v) { c.set_Blood(v); }, value, COUNT_SECONDS);
}

void BossSkillThunderCloud::OnKill(const EventArg& param) {
    if (IsDying()) return;
    // Stopped before the base handles the death, so the count can't write hit points into a dying
    // cloud.
    count_.Kill();
    if (EffectMgr* effects = EffectMgr::Instance()) effects->CreateExplosion(transform()->position(), 1);
    BaseBossSkill::OnKill(param);
}

void BossSkillThunderCloud::Update() {
    if (IsDying()) return;
    const float dt = engine::Time::deltaTime();
    if (IsInvincible) {
        invincibleTime += dt;
        if (invincibleTime >= invincibleCD) IsInvincible = false;
        return;
    }
    // Only one timer runs at a time, so a full cycle is the sum of both waits. With the defaults
    // the first charge comes about 8 s after the start and its strike at 11, the next pair at 16
    // and 19.
    if (canLightningStroke) lightningStrokeTime += dt;
    else chargeTime += dt;
    if (chargeTime >= chargeCD) {
        chargeTime = 0.0f;
        Charge();
    }
    if (lightningStrokeTime >= lightningStrokeCD) {
        lightningStrokeTime = 0.0f;
        Strike();
    }
}

void BossSkillThunderCloud::Charge() {
    if (engine::ParticleSystem* ps = Effect(ghtning_seq_seq)) ps->Play();
    canLightningStroke = true;
}

void BossSkillThunderCloud::Strike() {
    if (engine::ParticleSystem* ps = Effect(ghtning_seq_seq)) ps->Stop();
    canLightningStroke = false;
    if (engine::ParticleSystem* ps = Effect(fx_magic_lightning_falling_red)) ps->Play();
    BasePlayer* tank = PlayerMgr::Player();
    GameObject* body = tank ? tank->player.get() : nullptr;
    // Height is ignored and the edge counts as a hit: with the cloud at x 1 and a radius of 0.5, a
    // tank at 1.5 loses and one at 1.6 doesn't. With no tank the strike is only shown.
    if (body && std::fabs(body->transform()->position().x - transform()->position().x) <= lightningStrokeRadius)
        EventMgr::DispachEvent(EventName::LOSE);
}
