/*
 * Heals the ball from its own timer in MyUpdate, with canSkill off, and animates the label that
 * shows the amount. MyAwake looks up the particle and label children, either of which may be
 * missing. MyInit resets the timer and label for each spawn, since the object is pooled.
 */
#include "battle/balls/TreatmentBall.h"

#include <algorithm>

#include "battle/balls/BallKindRules.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/AudioType.h"

void TreatmentBall::MyAwake() {
    if (engine::Transform* t = transform()->Find("HealOnce"))
        healOnce = t->gameObject()->GetComponent<engine::ParticleSystem>();
    if (engine::Transform* t = transform()->Find("text_add")) text_add = t->gameObject()->GetComponent<engine::TextMesh>();
}

void TreatmentBall::MyInit() {
    dieType = BallDieType::Divide;
    upMouseSpeed = 0.2f;
    downMouseSpeed = 1.0f;
    canSkill = false;
    cdTime = 5.0f;
    skillTime = 0.0f;
    skillRange = diameter * 0.5f;
    reply = Reply(maxBlood);
    cd = BallKindRules::AbilityPeriod(BallKindRules::AbilityDelay(*this));
    // Starts the timer partly run: with a cd of 5 the first heal comes after about 3 seconds. With
    // a cd of 2 or less it comes almost at once, as soon as a frame adds time.
    timetemp = std::min(2.0f, cd);
    // A pooled ball may have gone back mid-label.
    isSkill = false;
    if (text_add) text_add->text.clear();
}

void TreatmentBall::MyUpdate() {
    const float dt = engine::Time::deltaTime();
    timetemp += dt;
    if (timetemp > cd) {
        set_Blood(blood + reply);
        // Set to zero rather than reduced by cd, so any overshoot is dropped and one long frame
        // gives a single heal.
        timetemp = 0.0f;
        if (healOnce) healOnce->Play();
        if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot(AudioType::treatmentAudio);
        if (text_add) {
            text_add->text = "+" + std::to_string(reply);
            // Restarts the label even if the last one is still showing. It begins transparent at a
            // third of the diameter and heads for half of it: a diameter of 3 gives a rise from
            // 1.0 towards 1.5.
            alpha = 0.0f;
            posY = diameter / 3.0f;
            dis = diameter * 0.5f;
            engine::Vector3 p = text_add->transform()->localPosition();
            p.y = posY;
            text_add->transform()->set_localPosition(p);
            isSkill = true;
        }
    }
    if (isSkill && text_add) {
        // The label fades in while it rises, then vanishes.
        alpha = engine::Mathf::Lerp(alpha, 1.0f, dt);
        posY = engine::Mathf::Lerp(posY, dis, dt);
        engine::Color c = text_add->color;
        c.a = alpha;
        text_add->color = c;
        engine::Vector3 p = text_add->transform()->localPosition();
        p.y = posY;
        text_add->transform()->set_localPosition(p);
        // Each frame closes only a dt share of the remaining gap, so the approach to 1 keeps
        // slowing. The cut at 0.9 ends the label after roughly 2.3 seconds at normal frame rates.
        if (alpha > 0.9f) {
            text_add->text.clear();
            isSkill = false;
        }
    }
}

void TreatmentBall::MyDie() {
    // Made as a shield item, then retyped: it shows and grants the helper tank.
    BallKindRules::DropItem("ShieldBuff", "SeperateBuff", transform()->position());
}

VT_REGISTER_COMPONENT(TreatmentBall)
