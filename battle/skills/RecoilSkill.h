#pragma once
// A skill no tank carries: throws the balls within reach back up and the other way.
#include "battle/skills/BaseSkill.h"

class RecoilSkill : public BaseSkill {
    VT_COMPONENT(RecoilSkill)
public:
    float recoilRadius = 3.0f;

    void OnSkill() override;
    void ClearSkill() override {}
};
