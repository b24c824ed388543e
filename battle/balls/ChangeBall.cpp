/*
 * Alternates between two states in MyUpdate: visible, where a timer leads to Change, and hidden,
 * where a second timer leads to ChangeBack while a check each second watches the spawned disguise.
 * The disguise is held as a reference plus the code it had when created, and DisguiseAlive
 * compares both before the ball is used or removed. MyInit has to run for each spawn, as it clears
 * the timers and that link.
 */
#include "battle/balls/ChangeBall.h"

#include "battle/balls/BallMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/core/Util.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/AudioType.h"
#include "framework/resources/EffectMgr.h"

using engine::Vector3;

namespace {
// The position is taken by value, so the shift in z moves the effect alone and not the caller's
// vector.
void ChangeEffect(engine::GameObject* under, Vector3 at) {
    EffectMgr* effects = EffectMgr::Instance();
    if (!effects) return;
    if (engine::GameObject* fx = effects->CreateEffect("eff_change", 2.0f, under)) {
        at.z -= 1.0f;
        fx->transform()->set_position(at);
    }
}
void PlayChange() {
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot(AudioType::changeAudio);
}
}  // namespace

void ChangeBall::MyInit() {
    dieType = BallDieType::Divide;
    upMouseSpeed = 0.2f;
    downMouseSpeed = 1.0f;
    canSkill = false;
    cdTime = 2.0f;
    skillTime = 0.0f;
    skillRange = diameter * 0.5f;
    timeTemp = 0.0f;
    changeTemp = 0.0f;
    checkTime = 0.0f;
    isChange = false;
    changeObj.reset();
    changeCode.clear();
}

// A reference alone is not enough: a ball that was removed and spawned again still resolves, but
// carries another code and so fails the last test.
bool ChangeBall::DisguiseAlive() const {
    const BaseBall* d = changeObj.get();
    return d && !d->dead && d->code == changeCode;
}

void ChangeBall::MyUpdate() {
    const float dt = engine::Time::deltaTime();
    if (!isChange) {
        timeTemp += dt;
        // The timer is not reset when nothing is touched or Change gives up, so past 2 s the
        // search runs every frame until a disguise succeeds.
        if (timeTemp > cdTime && BallMgr::Instance()) {
            BallMgr::Instance()->GetRangeBall(gameObject(), diameter * 0.5f, false, targets);
            if (!targets.empty()) Change();
        }
        return;
    }
    changeTemp += dt;
    if (changeTemp > changeTime) {
        ChangeBack();
        return;
    }
    checkTime += dt;
    if (checkTime > 1.0f) {
        checkTime = 0.0f;
        CheckChangeObj();
    }
}

void ChangeBall::Change() {
    if (targets.empty() || !BallMgr::Instance()) return;
    BaseBall* t = targets[size_t(Util::Random(0, int(targets.size())))];
    if (t->type == type) return;  // tried again next frame
    BallData data;
    data.speedx = speedx;
    data.speedy = speedy;
    const std::string kind = t->type;
    BaseBall* d = BallMgr::Instance()->CreateBall(kind, transform()->position(), level, blood, &data);
    // Nothing of this ball has changed up to here, so a failed creation leaves it visible and
    // moving.
    if (!d) return;
    changeObj = d;
    changeCode = d->code;
    SetActive(false);
    canMove = false;
    ChangeEffect(d->gameObject(), d->transform()->position());
    PlayChange();
    isChange = true;
    timeTemp = 0.0f;
}

void ChangeBall::ChangeBack() {
    changeTemp = 0.0f;
    BaseBall* d = changeObj.get();
    if (!DisguiseAlive()) {
        // The disguise died or was reused: its code now names another spawn, left alone.
        timeTemp = 0.0f;
        if (BallMgr::Instance()) BallMgr::Instance()->RemoveBall(this);
        return;
    }
    // DisguiseAlive has passed, so d is not null from here on.
    SetActive(true);
    PlayChange();
    canMove = true;
    Vector3 at = d->transform()->position();
    // A disguise hidden by a transfer is parked out of the field; come back inside it.
    if (at.x > 10.0f) at = BACK_IN_FIELD;
    transform()->set_position(at);
    speedx = d->speedx;
    speedy = d->speedy;
    // The position and speeds are read above, before the disguise is given up to the manager.
    if (BallMgr::Instance()) BallMgr::Instance()->RemoveBall(d);
    d->code.clear();
    changeObj.reset();
    ChangeEffect(gameObject(), at);
    isChange = false;
}

// Polled once a second, so this hidden ball can outlast its disguise by about a second.
void ChangeBall::CheckChangeObj() {
    if (DisguiseAlive()) return;
    timeTemp = 0.0f;
    changeTemp = 0.0f;
    checkTime = 0.0f;
    if (BallMgr::Instance()) BallMgr::Instance()->RemoveBall(this);
}

// A disguise still in play goes with this ball; the code test keeps a reused one from being
// removed by mistake.
void ChangeBall::MyDie() {
    if (DisguiseAlive() && BallMgr::Instance()) BallMgr::Instance()->RemoveBall(changeObj.get());
    timeTemp = 0.0f;
    changeTemp = 0.0f;
    checkTime = 0.0f;
}

VT_REGISTER_COMPONENT(ChangeBall)
