/*
 * Answers damage with a burst that slows nearby balls. MyUpdate only charges a timer; MyDamage
 * spends it once it exceeds cd, StartSkill gathers the balls in range, and BallAttack plays the
 * effects and applies the slow to each.
 */
#include "battle/balls/FrozenBall.h"

#include <algorithm>

#include "battle/balls/BallBuffMgr.h"
#include "battle/balls/BallKindRules.h"
#include "battle/balls/BallMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/AudioType.h"
#include "framework/resources/EffectMgr.h"

void FrozenBall::MyInit() {
    dieType = BallDieType::Divide;
    upMouseSpeed = 0.2f;
    downMouseSpeed = 1.0f;
    canSkill = false;
    cdTime = 3.0f;
    skillTime = 0.0f;
    skillRange = RANGE;
    cd = BallKindRules::AbilityPeriod(BallKindRules::AbilityDelay(*this));
    // The ball spawns partly charged: with cd at 3, a hit can trigger the burst after just over 1
    // s; with cd at 2 or less, from the next frame on.
    timetemp = std::min(2.0f, cd);
}

void FrozenBall::MyUpdate() { timetemp += engine::Time::deltaTime(); }

void FrozenBall::MyDamage() {
    if (timetemp <= cd) return;
    // Reset before the search, so a hit with no ball in range still uses up the charge.
    timetemp = 0.0f;
    StartSkill();
}

void FrozenBall::StartSkill() {
    if (!BallMgr::Instance()) return;
    BallMgr::Instance()->GetRangeBall(gameObject(), RANGE, true, ballTargets);
    if (!ballTargets.empty()) BallAttack();
}

void FrozenBall::BallAttack() {
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot(AudioType::frozenAudio);
    EffectMgr* effects = EffectMgr::Instance();
    const engine::Vector3 at = transform()->position();
    if (effects) effects->CreateExplosion(at, 1);
    for (BaseBall* b : ballTargets) BallBuffMgr::AddIceDebuff(b->gameObject(), SLOW, SLOW_TIME);
    if (effects)
        if (engine::GameObject* fx = effects->CreateEffect("eff_frozen", 2.0f)) fx->transform()->set_position(at);
}

VT_REGISTER_COMPONENT(FrozenBall)
