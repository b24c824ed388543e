/*
 * Registers skills on game objects and runs the charge economy of the big skill. GetSkill finds or
 * creates a component, AddSkill lists it in skillStack, and AddActiveSkill also makes it the one
 * that UseActiveSkill fires. Gained energy turns into charges, a use takes one away, and the HUD
 * panel is told of each change if one has registered. Starting, stopping and clearing go through
 * skillStack, so they reach only listed skills.
 */
#include "battle/skills/SkillMgr.h"

#include <algorithm>

#include "battle/flow/BattleModel.h"
#include "battle/skills/SkillEnergyPanel.h"
#include "battle/skills/SkillType.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/TaskCheck.h"

VT_REGISTER_COMPONENT(SkillMgr)

using engine::GameObject;

ClonePool SkillMgr::pool;

namespace {
engine::Ref<SkillMgr> g_instance;
constexpr std::string_view kSkillFolder = "Skill/";
constexpr int kGuideStepBigSkill = 4;
}  // namespace

SkillMgr* SkillMgr::Instance() { return g_instance.get(); }

void SkillMgr::Awake() {
    g_instance = this;
    // The four tanks share one skill class; an id missing from this table has no big skill.
    for (int id : {101, 201, 301, 401})
        activeSkillDataDic[id] = ActiveSkillData{id, std::string(SkillType::GuidedMissileSkill)};
    parent = GameObject::Find("GameMain");
}

void SkillMgr::OnDestroy() {
    // Cleared only if it still points here, so a manager that woke later keeps its place.
    if (g_instance.get() == this) g_instance.reset();
}

BaseSkill* SkillMgr::LiveSkill(const engine::Ref<BaseSkill>& r) {
    BaseSkill* s = r.get();
    // A skill marked for destruction can still be reached through its reference, so the mark is
    // tested as well as null.
    return s && !s->destroying_ ? s : nullptr;
}

// Null both when no panel has registered and when the registered component lacks the interface;
// callers then skip the notice.
SkillEnergyPanel* SkillMgr::Panel() const { return dynamic_cast<SkillEnergyPanel*>(battlePanel.get()); }

// ----- registration -----------------------------------------------------------------------

BaseSkill* SkillMgr::GetSkill(std::string_view skillType, GameObject* object) {
    auto it = skillDict.find(skillType);
    if (it != skillDict.end())
        if (BaseSkill* live = LiveSkill(it->second)) return live;
    if (!object) return nullptr;
    const engine::ComponentRegistry::Entry* entry = engine::ComponentRegistry::Find(skillType);
    // A throwaway instance shows whether the class is a skill before anything is attached to the
    // object.
    std::unique_ptr<engine::Component> probe = entry ? engine::ComponentRegistry::Create(skillType) : nullptr;
    if (!dynamic_cast<BaseSkill*>(probe.get())) {
        engine::Debug::LogError("SkillMgr: \"" + std::string(skillType) + "\" is no skill class");
        return nullptr;
    }
    auto* skill = dynamic_cast<BaseSkill*>(object->AddComponent(skillType));
    if (!skill) return nullptr;
    // Overwrites an entry whose skill is gone; a plain insert would keep the dead one.
    skillDict.insert_or_assign(std::string(skillType), engine::Ref<BaseSkill>(skill));
    return skill;
}

void SkillMgr::AddSkill(std::string_view skillType, GameObject* object) {
    // On a first registration this creates the component, which is then listed below. Later calls
    // get the same one back and go on to the duplicate checks.
    BaseSkill* skill = GetSkill(skillType, object);
    if (!skill) return;
    const bool listed = std::any_of(skillStack.begin(), skillStack.end(),
                                    [skill](const engine::Ref<BaseSkill>& r) { return r.get() == skill; });
    if (!listed) {
        skillStack.emplace_back(skill);
        return;
    }
    if (!object) return;
    if (object->GetComponent(skillType)) {
        engine::Debug::Log("已经拥有该技能，不能重复添加");
        return;
    }
    // The name is listed on another object: this one gets its own, unlisted, copy.
    object->AddComponent(skillType);
}

void SkillMgr::AddActiveSkill(int tankID, GameObject* object) {
    auto it = activeSkillDataDic.find(tankID);
    if (it == activeSkillDataDic.end()) {
        activeSkill.reset();  // a tank without a big skill
        return;
    }
    AddSkill(it->second.skillType, object);
    // Finds the entry AddSkill has just made or confirmed, so no second component is created.
    activeSkill = GetSkill(it->second.skillType, object);
}

void SkillMgr::RemoveSkill(GameObject* object) {
    if (!object) return;
    for (BaseSkill* s : object->GetComponentsInChildren<BaseSkill>(true)) {
        // ClearSkill, StartSkill and StopSkill test only for null, so a skill has to leave the
        // list before it is destroyed. Empty references are swept out along the way.
        std::erase_if(skillStack, [s](const engine::Ref<BaseSkill>& r) { return !r || r.get() == s; });
        std::erase_if(skillDict, [s](const auto& kv) { return !kv.second || kv.second.get() == s; });
        if (activeSkill.get() == s) activeSkill.reset();
        engine::Object::Destroy(s);
    }
}

// ----- the big skill ------------------------------------------------------------------------

bool SkillMgr::UseActiveSkill() {
    BaseSkill* skill = LiveSkill(activeSkill);
    if (!skill || ActiveSkillAvailableEneray <= 0) return false;
    skill->OnSkill();
    // The panel is told before the count changes, here as in AddActiveSkillEnergy and
    // OnClearEnergy, so a panel that reads the count at that moment sees the old value.
    if (SkillEnergyPanel* panel = Panel()) panel->OnReduceAvailableEneray();
    --ActiveSkillAvailableEneray;
    TaskCheck::Get().CheckBigSkill(1);
    const PlayerModel* record = BattleModel::Instance()->GetPlayerModel();
    // While the common guide is unfinished, using the big skill also reports its guide step.
    if (record && !record->isCommonGuide) EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, EventArg(kGuideStepBigSkill));
    return true;
}

void SkillMgr::AddActiveSkillEnergy(int energy) {
    const bool chargesFull = ActiveSkillAvailableEneray >= ActiveSkillMaxAvailableEneray;
    // With a maximum of 10 and all charges held, energy 9 stays at 9, but 8 plus 3 becomes 11 and
    // keeps growing.
    if (chargesFull && ActiveSkillEnergy == ActiveSkillMaxEnergy - 1) return;
    ActiveSkillEnergy += energy;
    // One call completes one charge at most. Energy piled up while the charges were full counts at
    // the first gain after one is spent: 11 plus 1 gives a charge and returns to 0.
    if (ActiveSkillEnergy >= ActiveSkillMaxEnergy && !chargesFull) {
        if (SkillEnergyPanel* panel = Panel()) panel->OnAddAvailableEneray();
        ActiveSkillEnergy = 0;
        ++ActiveSkillAvailableEneray;
    }
}

void SkillMgr::OnInit() {
    const int size = PlayerMgr::GetTankData(1).SkillEnergy;
    if (size <= 0) {
        // A charge of no energy would complete on every gain; keep the last size.
        engine::Debug::LogError("SkillMgr: the tank's SkillEnergy is not positive; a charge stays at " +
                                std::to_string(ActiveSkillMaxEnergy));
        return;
    }
    // Only the size changes; energy and charges already held are kept.
    ActiveSkillMaxEnergy = size;
}

void SkillMgr::OnClearEnergy() {
    // The panel's notice stands for a single charge, so it is sent once for each.
    while (ActiveSkillAvailableEneray > 0) {
        if (SkillEnergyPanel* panel = Panel()) panel->OnReduceAvailableEneray();
        --ActiveSkillAvailableEneray;
    }
    ActiveSkillEnergy = 0;
    // Sent after the energy is zeroed, because the panel redraws its gauge from that value.
    if (SkillEnergyPanel* panel = Panel()) panel->OnUpdateSkillPanel();
}

// ----- the skills ---------------------------------------------------------------------------

void SkillMgr::ClearSkill() {
    // The skills stay registered and can be used again afterwards.
    for (const engine::Ref<BaseSkill>& r : skillStack)
        if (BaseSkill* s = r.get()) s->ClearSkill();
}

GameObject* SkillMgr::CreateSkillObj(std::string_view name, float x, float y, float z) {
    // Without a parent object the copy is requested with a null parent.
    GameObject* o = pool.Get(kSkillFolder, name, parent ? parent->transform() : nullptr);
    if (!o) return nullptr;
    o->transform()->set_position(engine::Vector3(x, y, z));
    o->set_tag("skillObj");
    return o;
}

void SkillMgr::StartSkill() {
    // LightSkill checks this flag every frame, so its timer resumes from where it stood.
    for (const engine::Ref<BaseSkill>& r : skillStack)
        if (BaseSkill* s = r.get()) s->canSkill = true;
}

void SkillMgr::StopSkill() {
    for (const engine::Ref<BaseSkill>& r : skillStack)
        if (BaseSkill* s = r.get()) s->canSkill = false;
}

float SkillMgr::GetActiveSkillCD() const {
    BaseSkill* s = LiveSkill(activeSkill);
    // Zero stands for having no live big skill, so it does not by itself mean that one is ready.
    return s ? s->CdTime() : 0.0f;
}
