/*
 * Plays a slime jet and a sound on two occasions. Damage goes through a timer that MyUpdate
 * advances and MyDamage resets, while MyDie plays its own jet regardless of that timer.
 */
#include "battle/balls/MucusBall.h"

#include <algorithm>

#include "battle/balls/BallKindRules.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/AudioType.h"
#include "framework/resources/EffectMgr.h"

void MucusBall::MyInit() {
    dieType = BallDieType::Divide;
    upMouseSpeed = 0.2f;
    downMouseSpeed = 1.0f;
    canSkill = false;
    cdTime = 3.0f;
    skillTime = 0.0f;
    skillRange = 5.0f;
    cd = BallKindRules::AbilityPeriod(BallKindRules::AbilityDelay(*this));
    // The first splash comes sooner than a full period: with a period of 3 s the timer starts at 2
    // and needs a little over 1 s more. A period of 2 s or less starts full.
    timetemp = std::min(2.0f, cd);
}

void MucusBall::MyUpdate() { timetemp += engine::Time::deltaTime(); }

void MucusBall::MyDamage() {
    if (timetemp <= cd) return;
    timetemp = 0.0f;
    BallAttack();
}

void MucusBall::BallAttack() {
    if (EffectMgr* effects = EffectMgr::Instance()) effects->CreateJet(transform()->position(), 0);
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot(AudioType::mucusAudio);
}

void MucusBall::MyDie() {
    if (EffectMgr* effects = EffectMgr::Instance()) effects->CreateJet(transform()->position(), 4);
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot(AudioType::mucusAudio);
}

VT_REGISTER_COMPONENT(MucusBall)
