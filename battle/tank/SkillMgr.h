#pragma once
// The skill manager. Its skills and the big-skill energy come with the skills' issue; until
// then it holds no skill: registrations are dropped and a swipe finds no charge.
#include <string_view>

#include "engine/core/MonoBehaviour.h"

class SkillMgr : public engine::MonoBehaviour {
    VT_COMPONENT(SkillMgr)
public:
    static SkillMgr* Instance();

    void Awake() override;
    void OnDestroy() override;

    void AddSkill(std::string_view skillType, engine::GameObject* object);
    void AddActiveSkill(int tankID, engine::GameObject* object);
    // Spends a charge of the big skill; false when there is none.
    bool UseActiveSkill();
    void RemoveSkill(engine::GameObject* object);
};
