/*
 * Turns hits into lost blood and events, and drives a boss frame by frame. OnDamage either ends
 * the boss or raises a flag, which the next Update that is not held back passes to DamageState
 * before StateUpdate may run. Blood starts at 0, so OnInitBlood has to come first or hits and
 * updates do nothing.
 */
#include "bosses/BaseBoss.h"

#include "battle/flow/BattleModel.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"

void BaseBoss::OnDamage(const engine::Vector3& hitPoint, float damage) {
    if (damage <= 0.0f || Blood() <= 0.0f) return;
    set_Blood(Blood() - damage);
    // A boss of 200 left with 150 reports 0.25; without a maximum the share is 1.
    const float lost = _maxBlood > 0.0f ? 1.0f - Blood() / _maxBlood : 1.0f;
    EventMgr::DispachEvent(EventName::KILL_BALL, lost);
    if (Blood() <= 0.0f) {
        EventMgr::DispachEvent(EventName::BOSS_DEAD);
        BossDead();
        return;
    }
    _isDamage = true;
    OnHitEffect(hitPoint);
}

void BaseBoss::OnPlayerDead(const EventArg&) { isPlayerDead = true; }

void BaseBoss::OnPlayerResurgence(const EventArg&) { isPlayerDead = false; }

void BaseBoss::OnInitBlood(float value) {
    set_MaxBlood(value);
    set_Blood(value);
}

void BaseBoss::OnEnable() {
    EventMgr::AddEventListener(EventName::PLAYER_DEAD, this, [this](const EventArg& a) { OnPlayerDead(a); });
    EventMgr::AddEventListener(EventName::PLAYER_RESURGENCE, this,
                               [this](const EventArg& a) { OnPlayerResurgence(a); });
}

void BaseBoss::OnDisable() { EventMgr::RemoveDialogAllEvent(this); }

void BaseBoss::OnDestroy() { EventMgr::RemoveDialogAllEvent(this); }

void BaseBoss::Update() {
    if (Blood() <= 0.0f || isPlayerDead) return;
    if (BattleModel::Instance()->gameState == BattleModel::GAME_STATE::PAUSE) return;
    // Copied first, so a flag raised during a DamageState(false) call survives until the next
    // frame.
    const bool hit = _isDamage;
    DamageState(hit);
    if (hit) _isDamage = false;
    if (canStateUpdate) StateUpdate();
}
