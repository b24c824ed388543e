/*
 * Picks the sendable balls out of the list given to OnSkill, hides each one and starts a routine
 * on it that brings it back elsewhere. The routine waits twice for one second, with smoke and
 * sound at the destination in between, and then hands over to TransferSuccess. It carries its own
 * copies of the code and the position, so it uses nothing of the sending ball.
 */
#include "battle/balls/TransferBall.h"

#include "battle/balls/BallKindRules.h"
#include "battle/balls/BallType.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "framework/core/Util.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/AudioType.h"
#include "framework/resources/EffectMgr.h"

using engine::Vector3;

namespace {
void SmokeAt(const Vector3& at) {
    if (EffectMgr* effects = EffectMgr::Instance())
        if (engine::GameObject* fx = effects->CreateEffect("eff_SmokeWhite", 2.0f)) fx->transform()->set_position(at);
}
}  // namespace

void TransferBall::MyInit() {
    dieType = BallDieType::Divide;
    upMouseSpeed = 0.2f;
    downMouseSpeed = 1.0f;
    canSkill = true;
    const int delay = BallKindRules::AbilityDelay(*this);
    // Delays below 2 all give a period of one second; from 2 up the delay is used as it is, so 3
    // gives 3.0.
    cdTime = delay < 2 ? 1.0f : float(delay);
    // interval is left as it was: the timer runs on across spawns of this object.
    skillTime = 0.0f;
    skillRange = diameter * 0.5f;
}

bool TransferBall::Sendable(const BaseBall& b) const { return b.type != BallType::ChangeBall && b.type != type; }

void TransferBall::OnSkill(std::span<BaseBall* const> lists) {
    bool any = false;
    // Looks through the list first, so that the sound plays once per use however many balls go,
    // and not at all when none qualifies.
    for (BaseBall* b : lists) any = any || Sendable(*b);
    if (!any) return;
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot(AudioType::transferAudio);
    for (BaseBall* b : lists) {
        if (!Sendable(*b)) continue;
        const Vector3 from = b->transform()->position();
        SmokeAt(from);
        const Vector3 to(engine::Random::Range(leftPos, rightPos), float(Util::Random(MIN_Y, MAX_Y)), from.z);
        // Hidden before the routine starts, so the routine has to keep running on an inactive
        // ball.
        b->SetActive(false);
        Transfer(b, to);
    }
}

void TransferBall::Transfer(BaseBall* obj, const Vector3& pos) {
    if (!obj) return;
    obj->StartCoroutine(TransferRoutine(engine::Ref<BaseBall>(obj), obj->code, pos));
}

engine::Coroutine TransferBall::TransferRoutine(engine::Ref<BaseBall> obj, std::string code, Vector3 pos) {
    // The object may be destroyed, die or be reused during a wait. A reused object can be alive
    // again, so its code is compared with the one taken at the start; the test is repeated after
    // each wait.
    auto same = [&] { return obj && !obj->dead && obj->code == code; };
    co_await engine::WaitForSeconds(1.0f);
    if (!same()) co_return;
    SmokeAt(pos);
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot(AudioType::transferAudio);
    co_await engine::WaitForSeconds(1.0f);
    if (!same()) co_return;
    TransferSuccess(obj.get(), pos);
}

void TransferBall::TransferSuccess(BaseBall* obj, const Vector3& pos) {
    obj->SetActive(true);
    obj->transform()->set_position(pos);
    obj->speedx = 0.0f;
    obj->speedy = 0.0f;
}

VT_REGISTER_COMPONENT(TransferBall)
