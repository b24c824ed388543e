#pragma once
// The skill manager: puts skills on the tank by class name, keeps the big-skill energy bar
// and its charges, and spends a charge on a swipe up. The HUD shows the bar and the charges
// and adds the energy of each destroyed ball when its star lands.
//
// Energy: 0 <= charges <= 3. A charge is completed when the energy reaches the maximum while
// fewer than 3 are held; the energy then starts again from 0 and what went past the maximum
// is lost. With 3 charges the energy goes on adding up past the maximum, except that energy
// standing at exactly one below the maximum takes nothing more.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "battle/skills/ActiveSkillData.h"
#include "battle/skills/BaseSkill.h"
#include "engine/core/MonoBehaviour.h"
#include "framework/core/ClonePool.h"

class SkillEnergyPanel;

class SkillMgr : public engine::MonoBehaviour {
    VT_COMPONENT(SkillMgr)
public:
    static SkillMgr* Instance();

    std::vector<engine::Ref<BaseSkill>> skillStack;               // the registered skills
    std::map<std::string, engine::Ref<BaseSkill>, std::less<>> skillDict;  // by class name
    std::map<int, ActiveSkillData> activeSkillDataDic;            // tank id -> its big skill
    engine::Ref<BaseSkill> activeSkill;                           // the current tank's big skill
    int ActiveSkillMaxEnergy = 10;         // energy for one charge
    int ActiveSkillEnergy = 0;             // current energy
    int ActiveSkillAvailableEneray = 0;    // charges ready
    int ActiveSkillMaxAvailableEneray = 3; // most charges
    engine::Ref<engine::Component> battlePanel;  // the HUD panel that registered itself
    // Skill objects by copy name, made from "Skill/" + name under "GameMain". Nothing returns
    // them (the missiles are destroyed with their skill), so it stays empty.
    static ClonePool pool;
    engine::Ref<engine::GameObject> parent;

    void Awake() override;
    void OnDestroy() override;

    // Registers the skill of that class name on the object; a second registration on an
    // object that has it already is refused with a log line.
    void AddSkill(std::string_view skillType, engine::GameObject* object);
    // AddSkill with the tank id's big skill, which becomes `activeSkill`; ids without one
    // leave no big skill.
    void AddActiveSkill(int tankID, engine::GameObject* object);
    // The registered skill of that name while it lives; else a new component of that class
    // on the object, registered under the name. Null (logged) when the name is no skill class.
    BaseSkill* GetSkill(std::string_view skillType, engine::GameObject* object);
    // Destroys the skills on the object and its children and takes them (only them) out of
    // the lists, so a new tank's skills registered in the same frame survive.
    void RemoveSkill(engine::GameObject* object);
    // Spends a charge on the big skill; false, changing nothing, without one or without a charge.
    bool UseActiveSkill();
    void AddActiveSkillEnergy(int energy);
    // Stage start: the size of a charge from the selected tank's second table row.
    void OnInit();
    // On the way home: every charge taken, one at a time, and the energy emptied.
    void OnClearEnergy();
    // Win or loss: each skill takes back what it put into the world.
    void ClearSkill();
    void OnAddEvent(engine::Component* panel) { battlePanel = panel; }
    // A skill object from the pool, placed and tagged "skillObj"; null without a template.
    engine::GameObject* CreateSkillObj(std::string_view name, float x, float y, float z);
    void StartSkill();
    void StopSkill();
    float GetActiveSkillCD() const;

    bool HasActiveSkill() const { return LiveSkill(activeSkill) != nullptr; }

private:
    static BaseSkill* LiveSkill(const engine::Ref<BaseSkill>& r);
    SkillEnergyPanel* Panel() const;
};
