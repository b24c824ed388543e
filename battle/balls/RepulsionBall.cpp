/*
 * Pushes the balls handed to OnSkill away from this one, whose own speed stays unchanged. The
 * direction comes from the positions and the strength from each ball's present speed. HasSkill
 * plays the wave particles beforehand and OnSkill stops them, even when the list is empty.
 */
#include "battle/balls/RepulsionBall.h"

#include <algorithm>
#include <cmath>

#include "battle/balls/BallKindRules.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/AudioType.h"
#include "framework/resources/EffectMgr.h"

using engine::Vector3;

void RepulsionBall::MyAwake() {
    if (engine::Transform* t = transform()->Find("ball/Waves"))
        waves = t->gameObject()->GetComponent<engine::ParticleSystem>();
}

void RepulsionBall::MyInit() {
    dieType = BallDieType::Divide;
    upMouseSpeed = 0.2f;
    downMouseSpeed = 1.0f;
    canSkill = true;
    cdTime = BallKindRules::AbilityPeriod(BallKindRules::AbilityDelay(*this));
    // The first wait is 1 s, or the whole period when that is shorter.
    interval = std::min(1.0f, cdTime);
    skillTime = 0.0f;
    skillRange = diameter * 0.5f;
    if (waves) waves->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
}

void RepulsionBall::HasSkill() {
    if (waves && !waves->isPlaying()) waves->Play();
}

Vector3 RepulsionBall::GetBetweenPoint(const Vector3& start, const Vector3& end, float percent) {
    const Vector3 d = end - start;
    const float len = engine::Vec3::Magnitude(d);
    // Two balls at the same point have no direction between them, and the division below would be
    // by zero.
    if (len == 0.0f) return start;
    return start + (d / len) * (len * percent);
}

void RepulsionBall::OnSkill(std::span<BaseBall* const> lists) {
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot(AudioType::repulsionAudio);
    const Vector3 me = transform()->position();
    EffectMgr* effects = EffectMgr::Instance();
    for (BaseBall* b : lists) {
        const Vector3 at = b->transform()->position();
        // Only the size of the speed is kept; the sign is set below. A ball to the left moving at
        // 3 or -3 leaves at -6, one at the same x goes to the right, and one without sideways
        // speed gets none.
        const float sx = 2.0f * std::fabs(b->speedx);
        b->speedx = me.x > at.x ? -sx : sx;
        // At a vertical speed of 5 a lower ball leaves at -6 and a higher one at 7.5; equal height
        // counts as higher.
        b->speedy = me.y > at.y ? -1.2f * std::fabs(b->speedy) : 1.5f * std::fabs(b->speedy);
        if (effects)
            if (engine::GameObject* fx = effects->CreateEffect("eff_repulsion", 2.0f, gameObject()))
                fx->transform()->set_position(GetBetweenPoint(me, at, 0.5f));
    }
    if (waves) waves->Stop();
}

engine::ParticleSystem* RepulsionBall::Waves() const { return waves.get(); }

VT_REGISTER_COMPONENT(RepulsionBall)
