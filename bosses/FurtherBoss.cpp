/*
 * Free functions that keep no state of their own: they read the battle model, the ball manager and
 * the loaded lists at the moment of the call. A boss takes its quota, subtracts the live balls and
 * spawns into what is left. The effect functions hang their copies under the boss's transform, so
 * they move with it. Where a manager, prefab or boss is missing, the spawn and effect functions
 * return null and the sounds stay silent.
 */
#include "bosses/FurtherBoss.h"

#include <cmath>

#include "battle/balls/BallData.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleModel.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/ConfigMgr.h"
#include "framework/core/Util.h"
#include "framework/resources/AudioMgr.h"
#include "framework/resources/ResourceMgr.h"

using engine::GameObject;
using engine::Vector3;

namespace further_boss {

// Integer division picks the row: stage 10 gives 10 / 5 - 1 = 1, the second row, and so does stage
// 12. Stages below 5 give -1 and fall back to `own`, like those past the end.
int BallQuota(int stage, const std::vector<BossConfig>& rows, const BossConfig* own) {
    const int index = stage / 5 - 1;
    if (index >= 0 && index < int(rows.size())) return rows[size_t(index)].ballCount;
    return own ? own->ballCount : 0;
}

int BallQuota() {
    BattleModel* m = BattleModel::Instance();
    return BallQuota(m->Chapter(), ConfigMgr::Instance()->Get<BossConfig>(), m->GetBossConfig());
}

int LiveBalls() {
    BallMgr* balls = BallMgr::Instance();
    if (!balls) return 0;
    int n = 0;
    // A ball already marked dead but still in the list does not count, so its place is free at
    // once.
    for (const auto& r : balls->balls)
        if (BaseBall* b = r.get(); b && !b->dead) ++n;
    return n;
}

BaseBall* SpawnBall(const Vector3& pos, int levelMin, int levelMax) {
    BallMgr* balls = BallMgr::Instance();
    if (!balls) return nullptr;
    BattleModel* m = BattleModel::Instance();
    // The integer range leaves out its top, hence the + 1: 2 to 4 can give 2, 3 or 4. An equal or
    // reversed pair gives levelMin.
    const int level = levelMax > levelMin ? engine::Random::Range(levelMin, levelMax + 1) : levelMin;
    BallData d;
    d.speedx = engine::Random::Range(0, 2) == 0 ? -0.03f : 0.03f;
    return balls->CreateBall("NormalBall", pos, level, Util::Random(m->minBlood, m->maxBlood), &d);
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = engine::Mathf::Clamp01(t);
    const float la = glm::length(a), lb = glm::length(b);
    // A vector of almost no length has no direction to turn, so the two are blended in a straight
    // line.
    if (la < 1e-6f || lb < 1e-6f) return engine::Vec3::Lerp(a, b, t);
    const Vector3 na = a / la, nb = b / lb;
    // Rounding can push the dot product just past 1, where acos gives no number.
    const float dot = engine::Mathf::Clamp(glm::dot(na, nb), -1.0f, 1.0f);
    const float angle = std::acos(dot);
    Vector3 dir;
    if (angle < 1e-5f) {
        dir = na;
    } else {
        Vector3 axis = glm::cross(na, nb);
        if (glm::length(axis) < 1e-6f) {
            // Exactly opposite: any perpendicular will do; keep it in the screen plane.
            axis = glm::length(glm::cross(na, Vector3(0, 0, 1))) > 1e-6f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        }
        dir = engine::Quat::AngleAxis(glm::degrees(angle * t), glm::normalize(axis)) * na;
    }
    return dir * (la + (lb - la) * t);
}

GameObject* MakeHitEffect(engine::Transform* boss, float scale) {
    auto* tpl = ResourceMgr::Load<GameObject>("Effect/prefab/NewP/eff_shouji");
    if (!tpl || !boss) return nullptr;
    GameObject* e = engine::Instantiate(tpl, boss);
    e->transform()->set_localPosition(Vector3(0.0f, -1.0f, 0.0f));
    e->transform()->set_localRotation(engine::Quat::Euler(-270.0f, 0.0f, 0.0f));
    e->transform()->set_localScale(Vector3(scale));
    if (auto* ps = e->GetComponent<engine::ParticleSystem>()) ps->Stop();
    return e;
}

GameObject* DeathBlast(engine::Transform* boss) {
    // Both the prefab and the boss are needed, since the copy is placed relative to its parent.
    auto* tpl = ResourceMgr::Load<GameObject>("Effect/prefab/eff_baoza003");
    if (!tpl || !boss) return nullptr;
    GameObject* e = engine::Instantiate(tpl, boss);
    e->transform()->set_localPosition(Vector3(0.0f));
    e->transform()->set_localScale(Vector3(3.0f));
    // Every part but the core "xin" (the copy itself included, already at 3).
    for (auto* t : e->GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject() != e && t->gameObject()->name() != "xin") t->set_localScale(Vector3(3.0f));
    return e;
}

void DeathSounds(bool stopMusic) {
    if (AudioMgr* audio = AudioMgr::Instance()) {
        if (stopMusic) audio->StopMusic();
        audio->PlayOneShot("bossDeadAudio");
    }
}

void PlaySound(const char* name) {
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayOneShot(name);
}

}  // namespace further_boss
