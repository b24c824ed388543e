/*
 * Gives a boss's hazard its own hit points, hit effect and ending. A bullet that enters the
 * trigger is removed and then becomes either damage or just the effect. Blood at 0 and the
 * CLEAR_CHAPTER event both lead through OnKill to End, which destroys the object.
 */
#include "bosses/BaseBossSkill.h"

#include "battle/tank/BulletBase.h"
#include "battle/tank/BulletMgr.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/resources/ResourceMgr.h"
#include "framework/ui/NumShow.h"

using engine::GameObject;

void BaseBossSkill::Fields(engine::FieldVisitor& v) {
    MonoBehaviour::Fields(v);
    v.Field("textMesh", textMesh);
}

void BaseBossSkill::Awake() {
    if (auto* tpl = ResourceMgr::Load<GameObject>(HIT_EFFECT_PATH)) {
        // One instance, parented to the hazard, is moved and replayed for each hit, and stopped
        // here so that it waits for the first. Without a template hitedEffect stays empty and
        // OnHitEffect returns early.
        GameObject* e = engine::Instantiate(tpl, transform());
        e->transform()->set_localPosition(engine::Vector3(0.0f));
        hitedEffect = e;
        hitedEffectPS = e->GetComponent<engine::ParticleSystem>();
        if (engine::ParticleSystem* ps = hitedEffectPS.get()) ps->Stop();
    }
}

void BaseBossSkill::set_Blood(int v) {
    blood = v > 0 ? v : 0;
    if (engine::TextMesh* t = textMesh.get()) t->text = NumShow::GetNumShow(blood, 1);
}

void BaseBossSkill::OnDamage(const engine::Vector3& hitPoint, int damage) {
    if (damage <= 0) return;
    set_Blood(Blood() - damage);
    if (Blood() <= 0) OnKill(EventArg());
    else OnHitEffect(hitPoint);
}

void BaseBossSkill::OnInitBlood(int value) {
    set_MaxBlood(value);
    set_Blood(value);
}

void BaseBossSkill::OnKill(const EventArg&) { End(); }

bool BaseBossSkill::End() {
    // Lets only the first call destroy the object; the result tells a caller whether its call was
    // that one.
    if (dying_) return false;
    dying_ = true;
    engine::Destroy(gameObject());
    return true;
}

void BaseBossSkill::OnHitEffect(const engine::Vector3& hitPoint) {
    GameObject* e = hitedEffect.get();
    if (!e) return;
    e->transform()->set_position(hitPoint);
    if (engine::ParticleSystem* ps = hitedEffectPS.get()) ps->Play();
}

void BaseBossSkill::OnEnable() {
    EventMgr::AddEventListener(EventName::CLEAR_CHAPTER, this, [this](const EventArg& a) { OnKill(a); }, 1);
}

void BaseBossSkill::OnDisable() { EventMgr::RemoveDialogAllEvent(this); }

void BaseBossSkill::OnDestroy() { EventMgr::RemoveDialogAllEvent(this); }

void BaseBossSkill::OnTriggerEnter(engine::Collider& other) {
    GameObject* go = other.gameObject();
    if (!go->CompareTag("bullet")) return;
    auto* bullet = go->GetComponent<BulletBase>();
    // Two blocks of a wall may meet one bullet in the same step: it counts once.
    if (!bullet || bullet->dead || !BulletMgr::IsLive(go)) return;
    // Position and power are read while the bullet is still live, before RemoveBullet takes it
    // away.
    const engine::Vector3 hitPoint = go->transform()->position();
    const int damage = bullet->FirePower;
    // Removed first: a hit that ends the hazard must not leave the bullet flying.
    BulletMgr::RemoveBullet(go);
    // A hazard already ending still uses up the bullet but takes no further damage.
    if (IsDying()) return;
    // A hazard with a text mesh takes damage even when IsInvincible is set; without one, that flag
    // decides.
    if (textMesh || !IsInvincible) OnDamage(hitPoint, damage);
    else OnHitEffect(hitPoint);
}
