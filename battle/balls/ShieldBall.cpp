/*
 * Cycles a shield on and off and decides what a bullet does on contact. timetemp runs from one
 * raising to the next: MyUpdate raises the shield and starts HideShield, which lowers it after
 * skillTime, and cdTime is the gap that follows. EnterBullet reads the shield object's active
 * state, so that object is the only record of being shielded.
 */
#include "battle/balls/ShieldBall.h"

#include "battle/balls/BallKindRules.h"
#include "battle/flow/BattleModel.h"
#include "battle/tank/BulletBase.h"
#include "battle/tank/BulletMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

void ShieldBall::MyAwake() {
    if (engine::Transform* t = transform()->Find("ball/shield")) shield = t->gameObject();
}

void ShieldBall::MyInit() {
    dieType = BallDieType::Divide;
    upMouseSpeed = 0.2f;
    downMouseSpeed = 1.0f;
    canSkill = false;
    cdTime = 5.0f;
    // Here the ability period is how long the shield stays up, not how often it comes.
    skillTime = BallKindRules::AbilityPeriod(BallKindRules::AbilityDelay(*this));
    skillRange = diameter * 0.5f;
    // Starting past the down time: the first shield comes up at once, or as soon as a
    // shield time above 3 s allows.
    timetemp = 8.0f;
    if (shield) shield->SetActive(false);
}

// A ball without the shield child counts as unshielded.
bool ShieldBall::Shielded() const { return shield && shield->activeSelf(); }

void ShieldBall::MyUpdate() {
    timetemp += engine::Time::deltaTime();
    // With a shield time of 4 s the limit is 9: starting from 8, the first shield comes after
    // about 1 s, stays 4 s and is followed by 5 s without.
    if (timetemp > cdTime + skillTime) {
        timetemp = 0.0f;
        if (shield) shield->SetActive(true);
        StartCoroutine(HideShield(skillTime));
    }
}

engine::Coroutine ShieldBall::HideShield(float after) {
    co_await engine::WaitForSeconds(after);
    // Checked again because the shield object may have been destroyed during the wait.
    if (shield) shield->SetActive(false);
}

void ShieldBall::EnterBullet(engine::Collider& other) {
    BulletBase* bullet = other.gameObject()->GetComponentInParent<BulletBase>();
    if (!bullet) return;
    // A shielded hit shows the hit effect only; energy and damage come from an unshielded hit by a
    // bullet that is not yet dead.
    if (Shielded()) {
        PlayHited(bullet->transform()->position());
    } else if (!bullet->dead) {
        BattleModel::Instance()->Energy += 1.0f;
        OnDamage(bullet->FirePower, bullet->transform()->position());
    }
    // Shielded or not, the bullet is spent.
    BulletMgr::RemoveBullet(bullet->gameObject());
}

void ShieldBall::MyDie() { BallKindRules::DropItem("ShieldBuff", "ShieldBuff", transform()->position()); }

VT_REGISTER_COMPONENT(ShieldBall)
