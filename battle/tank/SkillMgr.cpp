#include "battle/tank/SkillMgr.h"

#include "engine/core/ComponentRegistry.h"

VT_REGISTER_COMPONENT(SkillMgr)

namespace {
engine::Ref<SkillMgr> g_instance;
}

SkillMgr* SkillMgr::Instance() { return g_instance.get(); }

void SkillMgr::Awake() { g_instance = this; }

void SkillMgr::OnDestroy() {
    if (g_instance.get() == this) g_instance.reset();
}

void SkillMgr::AddSkill(std::string_view, engine::GameObject*) {}
void SkillMgr::AddActiveSkill(int, engine::GameObject*) {}
bool SkillMgr::UseActiveSkill() { return false; }
void SkillMgr::RemoveSkill(engine::GameObject*) {}
