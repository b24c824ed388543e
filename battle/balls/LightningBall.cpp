/*
 * Answers a survived hit with a bolt to one ball in range. MyDamage checks the timer that MyUpdate
 * advances, StartSkill gathers the targets, and ChainLightningAttack picks one, stores the bolt's
 * two ends and deals the damage. While isSkill is set, MyUpdate rebuilds the path between those
 * stored ends each frame, until the LineOffAfter coroutine switches the line off and clears the
 * flag.
 */
#include "battle/balls/LightningBall.h"

#include <algorithm>

#include "battle/balls/BallKindRules.h"
#include "battle/balls/BallMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "framework/core/Util.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/AudioType.h"
#include "framework/resources/ResourceMgr.h"

using engine::Vector3;

void LightningBall::MyAwake() {
    _lineRender = GetComponentInChildren<engine::LineRenderer>(true);
    if (_lineRender)
        if (auto* m = ResourceMgr::Load<engine::Material>("Skill/ChainLightning")) _lineRender->set_sharedMaterial(m);
    // A path with the default settings has 32 piece starts and the end point, 33 in all, so the
    // list need not grow while drawing.
    _linePosList.reserve(40);
}

void LightningBall::MyInit() {
    dieType = BallDieType::Divide;
    upMouseSpeed = 0.2f;
    downMouseSpeed = 1.0f;
    canSkill = false;
    cdTime = 3.0f;
    interval = 2.0f;
    skillTime = 1.0f;
    skillRange = RANGE;
    chainPower = 30;
    cd = BallKindRules::AbilityPeriod(BallKindRules::AbilityDelay(*this));
    // The timer starts part-way: with a period of 3 s it begins at 1, so the first zap is possible
    // after a little over 2 s. A period of 1 s or less starts full.
    timetemp = std::min(1.0f, cd);
    isSkill = false;
    LineOff();
    _linePosList.clear();
    if (_lineRender) _lineRender->set_positionCount(0);
}

void LightningBall::MyDamage() {
    // The timer must be past the period, not equal to it; a hit that comes too early leaves it
    // running.
    if (blood <= 0 || dead || timetemp <= cd) return;
    // Zeroed before acting: two of them zapping each other stop after one reply.
    timetemp = 0.0f;
    StartSkill();
}

void LightningBall::StartSkill() {
    if (!BallMgr::Instance()) return;
    BallMgr::Instance()->GetRangeBall(gameObject(), RANGE, false, chainLightningTargets);
    if (chainLightningTargets.empty()) {
        LineOff();
        isSkill = false;
        return;
    }
    // The zap may set off another one that fills our list again: act on a copy.
    const std::vector<BaseBall*> targets = chainLightningTargets;
    ChainLightningAttack(targets);
    isSkill = true;
}

// The damage is an integer division: a ball with 100 maximum hit points loses 5, and one with
// fewer than 20 loses none.
void LightningBall::ChainLightningAttack(const std::vector<BaseBall*>& targets) {
    if (targets.empty()) return;
    BaseBall* t = targets[size_t(Util::Random(0, int(targets.size())))];
    if (!t->isActive) return;
    LineOn();
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot(AudioType::dianliuAudio);
    DelayLineOff(BOLT_TIME);
    // Both ends are copied before the damage is dealt. The bolt is drawn from these copies, so it
    // does not follow the balls and does not need the target to survive.
    StartPosition = transform()->position();
    EndPostion = t->transform()->position();
    // Hit at the origin: no spark, only the squash.
    t->OnDamage(ZapDamage(t->maxBlood), Vector3(0.0f));
}

void LightningBall::MyUpdate() {
    if (isSkill) {
        // A new jagged path every frame.
        const Vector3 lift(0.0f, yOffset, 0.0f);
        _linePosList.clear();
        CollectLinPos(StartPosition + lift, EndPostion + lift, displacement);
        // CollectLinPos adds only the start of each piece, so the far end has to be added here.
        _linePosList.push_back(EndPostion + lift);
        if (_lineRender) _lineRender->SetPositions(_linePosList.data(), int(_linePosList.size()));
    }
    timetemp += engine::Time::deltaTime();
}

// Splits the line at a shifted midpoint and recurses into both halves with half the shift. detail
// must be above zero, or the halving never gets below it and the recursion does not end.
void LightningBall::CollectLinPos(const Vector3& a, const Vector3& b, float s) {
    if (s < detail) {
        _linePosList.push_back(a);
        return;
    }
    Vector3 m = (a + b) * 0.5f;
    // For a random value from 0 to 1 the shift is at most s / 2 either way: up to 1 unit on each
    // axis at s = 2, then 0.5 at the next level.
    m.x += (engine::Random::value() - 0.5f) * s;
    m.y += (engine::Random::value() - 0.5f) * s;
    m.z += (engine::Random::value() - 0.5f) * s;
    // The half nearer a goes first, so the points are stored in order along the bolt; both halves
    // share m and therefore join.
    CollectLinPos(a, m, s / 2.0f);
    CollectLinPos(m, b, s / 2.0f);
}

void LightningBall::LineOn() {
    if (_lineRender) _lineRender->set_enabled(true);
}

void LightningBall::LineOff() {
    if (_lineRender) _lineRender->set_enabled(false);
}

void LightningBall::DelayLineOff(float time) { StartCoroutine(LineOffAfter(time)); }

engine::Coroutine LightningBall::LineOffAfter(float time) {
    co_await engine::WaitForSeconds(time);
    LineOff();
    // Stops MyUpdate from rebuilding a path that is no longer shown.
    isSkill = false;
}

engine::LineRenderer* LightningBall::Line() const { return _lineRender.get(); }

VT_REGISTER_COMPONENT(LightningBall)
