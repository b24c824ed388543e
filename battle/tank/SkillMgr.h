#pragma once
// Placeholder until the skills land: the operations the battle director and the waves call.
// They do nothing yet.
#include "engine/core/MonoBehaviour.h"

class SkillMgr : public engine::MonoBehaviour {
    VT_COMPONENT(SkillMgr)
public:
    static SkillMgr* Instance();

    void Awake() override;
    void OnDestroy() override;

    void OnInit();
    void ClearSkill();
    void OnClearEnergy();
};
