/*
 * Keeps one shared manager that remembers which object carries the active skill. Registration sets
 * that owner, spending a charge requires it, and removal clears it.
 */
#include "battle/tank/SkillMgr.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

VT_REGISTER_COMPONENT(SkillMgr)

namespace {
engine::Ref<SkillMgr> g_instance;
}

SkillMgr* SkillMgr::Instance() { return g_instance.get(); }

void SkillMgr::Awake() { g_instance = this; }

void SkillMgr::OnDestroy() {
    // Another manager may have taken the slot in its Awake, so only the current holder empties it.
    if (g_instance.get() == this) g_instance.reset();
}

void SkillMgr::AddSkill(std::string_view, engine::GameObject*) {}

void SkillMgr::AddActiveSkill(int tankID, engine::GameObject* object) {
    if (tankID == 101 || tankID == 201 || tankID == 301 || tankID == 401) activeSkillOwner_ = object;
}

bool SkillMgr::UseActiveSkill() {
    if (!HasActiveSkill() || ActiveSkillAvailableEneray <= 0) return false;
    --ActiveSkillAvailableEneray;
    return true;
}

void SkillMgr::RemoveSkill(engine::GameObject* object) {
    // Null clears the owner unconditionally; so does an object the owner hangs under.
    if (!object || activeSkillOwner_.get() == object ||
        (activeSkillOwner_ && activeSkillOwner_->transform()->IsChildOf(object->transform())))
        activeSkillOwner_.reset();
}
