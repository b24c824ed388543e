#pragma once
// Base of the skill components the skill manager puts on the tank by class name.
#include "engine/core/MonoBehaviour.h"

class BaseSkill : public engine::MonoBehaviour {
    VT_ABSTRACT_COMPONENT(BaseSkill)
public:
    float cdTime = 0.0f;   // seconds between uses
    bool canSkill = true;  // StartSkill / StopSkill switch it

    float CdTime() const { return cdTime; }
    void set_CdTime(float v) { cdTime = v; }

    // Uses the skill.
    virtual void OnSkill() = 0;
    // Takes back what the skill has put into the world.
    virtual void ClearSkill() = 0;
};
