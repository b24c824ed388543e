/*
 * Launches a fan of missiles in two stages: OnSkill starts a coroutine by name, CreateRoutine
 * turns that name into the coroutine, and after the delay it gets each missile from SkillMgr, aims
 * it, starts it and records it in muzzleList. ClearSkill depends on both the name and the list,
 * since they are how it finds a pending launch and the missiles already out.
 */
#include "battle/skills/GuidedMissileSkill.h"

#include "battle/skills/GuidedMissile.h"
#include "battle/skills/SkillMath.h"
#include "battle/skills/SkillMgr.h"
#include "battle/skills/SkillType.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/resources/EffectMgr.h"

VT_REGISTER_COMPONENT(GuidedMissileSkill)

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr std::string_view kLaunch = "CreateGuidedMissile";
constexpr float kLaunchDelay = 0.2f;
constexpr float kLaunchY = 1.5f;
}  // namespace

void GuidedMissileSkill::OnSkill() { StartCoroutine(kLaunch); }

engine::Coroutine GuidedMissileSkill::CreateRoutine(std::string_view name) {
    if (name == kLaunch) return CreateGuidedMissile();
    return {};
}

engine::Coroutine GuidedMissileSkill::CreateGuidedMissile() {
    co_await engine::WaitForSeconds(kLaunchDelay);
    SkillMgr* mgr = SkillMgr::Instance();
    if (!mgr) co_return;
    // Read after the wait, so the fan starts where the tank is now and not where it was at the
    // swipe.
    const Vector3 p(transform()->position().x, kLaunchY, 0.0f);
    for (int i = 1; i <= quantity; ++i) {
        GameObject* o = mgr->CreateSkillObj(SkillObjType::GuidedMissile, p.x, p.y, p.z);
        if (!o) break;  // no template: logged by the loader
        o->SetActive(true);
        o->transform()->LookAt(skill_math::FanAim(p, i));
        auto* missile = o->GetComponent<GuidedMissile>();
        if (!missile) continue;
        missile->OnInit();
        muzzleList.emplace_back(missile);
    }
    if (EffectMgr* effects = EffectMgr::Instance())
        if (GameObject* fx = effects->CreateEffect("RocketMuzzleFire", 2.0f))
            fx->transform()->set_position(p + Vector3(0.0f, -0.75f, 0.0f));
}

void GuidedMissileSkill::ClearSkill() {
    // Stopped before the list is emptied, so a launch still waiting cannot add missiles
    // afterwards.
    StopCoroutine(kLaunch);
    for (const engine::Ref<GuidedMissile>& m : muzzleList)
        if (GuidedMissile* g = m.get()) engine::Object::Destroy(g->gameObject());
    muzzleList.clear();
}

void GuidedMissileSkill::OnDestroy() { ClearSkill(); }
