#pragma once
// The skill manager. The skills themselves and the big-skill energy come with the skills'
// issue; until then it only knows whether the current tank has an active skill and how
// many charges are ready, so a swipe can spend one. Nothing adds charges yet.
#include <string_view>

#include "engine/core/MonoBehaviour.h"

class SkillMgr : public engine::MonoBehaviour {
    VT_COMPONENT(SkillMgr)
public:
    static SkillMgr* Instance();

    int ActiveSkillAvailableEneray = 0;     // charges ready
    int ActiveSkillMaxAvailableEneray = 3;  // most charges

    void Awake() override;
    void OnDestroy() override;

    // Registers a skill by class name on the tank body (no skill acts yet).
    void AddSkill(std::string_view skillType, engine::GameObject* object);
    // Registers the active skill of a tank id; only 101, 201, 301 and 401 have one.
    void AddActiveSkill(int tankID, engine::GameObject* object);
    // Spends a charge of the big skill; false without an active skill or a charge.
    bool UseActiveSkill();
    // Forgets the skills registered on the object.
    void RemoveSkill(engine::GameObject* object);

    // Stage start: the size of a charge from the tank table (the bar comes with the skills).
    void OnInit() {}
    // Win or loss: takes back what the skills put into the world (nothing yet).
    void ClearSkill() {}
    // On the way home: no charge is kept.
    void OnClearEnergy() { ActiveSkillAvailableEneray = 0; }

    bool HasActiveSkill() const { return activeSkillOwner_ != nullptr; }

private:
    engine::Ref<engine::GameObject> activeSkillOwner_;
};
