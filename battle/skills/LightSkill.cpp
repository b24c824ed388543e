/*
 * Times and plays the chained lightning strikes. Update advances the timer, picks a first target
 * and queues the other active balls behind it; OnSkill then hands the queue to a coroutine that
 * damages one ball after another. The coroutine and the miss branch only set the two ends of the
 * bolt and call LineOn, while DrawBolt, run from Update, turns those ends into the visible line.
 * SkillMgr switches the whole cycle through canSkill.
 */
#include "battle/skills/LightSkill.h"

#include <cmath>

#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleModel.h"
#include "battle/skills/SkillMath.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "framework/resources/AudioMgr.h"

VT_REGISTER_COMPONENT(LightSkill)

using engine::Vector3;
using GAME_STATE = BattleModel::GAME_STATE;

namespace {
constexpr float kMinTargetY = 1.6f;
constexpr float kBoltFromY = 1.0f;
constexpr float kMissToY = 14.0f;
constexpr float kLineShown = 0.1f;
constexpr float kChainGap = 0.1f;
}  // namespace

std::span<const engine::MethodEntry> LightSkill::Methods() const {
    // LineOn schedules and cancels LineOff by its name, so the name has to be listed here.
    static const engine::MethodEntry table[] = {VT_METHOD(LightSkill, LineOff)};
    return table;
}

float LightSkill::CooldownFromTable() const {
    // Whole seconds: the integer division drops the milliseconds.
    return float(PlayerMgr::GetAbility() / 1000);
}

void LightSkill::Awake() {
    lineRenderer = GetComponent<engine::LineRenderer>();
    // With displacement 2 and detail 0.1 the bolt is halved five times (2, 1, 0.5, 0.25, 0.125),
    // which gives 32 points plus the end, so 64 leaves room.
    linePosList.reserve(64);
    if (engine::LineRenderer* line = lineRenderer.get()) {
        line->set_enabled(false);
        if (auto* m = engine::Resources::Load<engine::Material>(kMaterial)) line->set_material(m);
    } else {
        engine::Debug::LogError("LightSkill: the tank body has no line renderer for the bolt");
    }
    set_CdTime(CooldownFromTable());
}

BaseBall* LightSkill::FindFirstTarget() const {
    BallMgr* mgr = BallMgr::Instance();
    if (!mgr) return nullptr;
    const float x = transform()->position().x;
    BaseBall* best = nullptr;
    float bestY = 0.0f;
    for (const engine::Ref<BaseBall>& r : mgr->balls) {
        BaseBall* b = r.get();
        if (!b) continue;
        const Vector3 p = b->transform()->position();
        // Half the column's reach grows with the ball's level: level 1 gives 1.25 units, level 3
        // gives 1.75.
        const float reach = ((float(b->level) - 1.0f) * 0.5f + 1.5f) * 0.5f + 0.5f;
        if (std::fabs(p.x - x) > reach || p.y < kMinTargetY) continue;
        if (!best || p.y < bestY) {
            best = b;
            bestY = p.y;
        }
    }
    return best;
}

void LightSkill::Update() {
    BattleModel* model = BattleModel::Instance();
    const PlayerModel* record = model->GetPlayerModel();
    // Leaving here freezes the timer without resetting it, and the bolt is not redrawn either.
    if (model->gameState != GAME_STATE::PLAYING || !record || !record->isCommonGuide || !canSkill) return;

    if (!model->MouseUping) time += engine::Time::deltaTime();
    if (time >= CdTime()) {
        if (BaseBall* first = FindFirstTarget()) {
            // The lowest ball goes first; the rest follow in the order of the manager's list, not
            // by distance.
            chainLightningTargets.clear();
            chainLightningTargets.emplace_back(first);
            if (BallMgr* mgr = BallMgr::Instance())
                for (const engine::Ref<BaseBall>& r : mgr->balls)
                    if (BaseBall* b = r.get(); b && b != first && b->isActive) chainLightningTargets.emplace_back(b);
            OnSkill();
        } else {
            const float x = transform()->position().x;
            LineOn();
            StartPosition = Vector3(x, kBoltFromY, 0.0f);
            EndPostion = Vector3(x, kMissToY, 0.0f);
        }
        time = 0.0f;
        // Read again after each strike, so a changed ability value counts from the next cooldown
        // on.
        set_CdTime(CooldownFromTable());
    }
    // Comes after the strike branch so the ends of a miss are drawn in the same frame. At time
    // scale 0 the bolt keeps its last shape.
    if (engine::Time::timeScale() != 0.0f) DrawBolt();
}

// The queue is passed by value, so the next strike can clear and refill the member while an
// earlier chain is still running.
void LightSkill::OnSkill() { StartCoroutine(ChainLightningAttack(chainLightningTargets)); }

void LightSkill::LineOn() {
    if (engine::LineRenderer* line = lineRenderer.get()) line->set_enabled(true);
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot("dianliuAudio");
    // Each strike keeps the line up for its own 0.1 s.
    CancelInvoke("LineOff");
    Invoke("LineOff", kLineShown);
}

void LightSkill::LineOff() {
    if (engine::LineRenderer* line = lineRenderer.get()) line->set_enabled(false);
}

void LightSkill::DrawBolt() {
    const Vector3 lift(0.0f, yOffset, 0.0f);
    linePosList.clear();
    skill_math::CollectLinPos(linePosList, StartPosition + lift, EndPostion + lift, displacement, detail,
                              [] { return engine::Random::value(); });
    // The split appends only starting points, so the end is added here to close the line.
    linePosList.push_back(EndPostion + lift);
    if (engine::LineRenderer* line = lineRenderer.get()) line->SetPositions(linePosList.data(), int(linePosList.size()));
}

engine::Coroutine LightSkill::ChainLightningAttack(std::deque<engine::Ref<BaseBall>> targets) {
    Vector3 from(transform()->position().x, kBoltFromY, 0.0f);
    int damage = PlayerMgr::GetAbilityPower();
    while (!targets.empty()) {
        BaseBall* ball = targets.front().get();
        targets.pop_front();
        // A ball may finish while the chain waits. Skipping it costs neither a gap nor a halving
        // of the damage.
        if (!ball || ball->dead || !ball->isActive) continue;
        const Vector3 at = ball->transform()->position();
        LineOn();
        StartPosition = from;
        EndPostion = at;
        // The next bolt starts at this ball. Its position is taken before OnDamage, so the line
        // does not depend on what the hit does to the ball.
        from = at;
        ball->OnDamage(damage, Vector3(0.0f));
        // Rounded down: 50 goes 25, 12, 6, 3, 1, 0, so six balls are hit. The test for zero
        // follows the hit, so the first ball is struck whatever the power.
        damage = int(float(damage) * 0.5f);
        if (damage <= 0) break;
        co_await engine::WaitForSeconds(kChainGap);
    }
}
