#pragma once
// The timer of one boss skill: seconds since its last use, its cooldown, and its readiness
// test, which also performs the skill when it is ready.
#include <functional>

#include "engine/core/Time.h"

class Skill {
public:
    using UseSkillcondition = std::function<bool()>;

    Skill(int id_, float time_, float cd_) : id(id_), time(time_), cd(cd_) {}

    int id = 0;
    float time = 0.0f;
    float cd = 0.0f;
    UseSkillcondition UseSkillCondition;

    // Runs the readiness test; false without one.
    bool OnUseSkill() { return UseSkillCondition ? UseSkillCondition() : false; }
    // Counts the frame time up to the cooldown.
    void OnUpdate() { OnUpdate(engine::Time::deltaTime()); }
    void OnUpdate(float deltaTime) {
        if (time < cd) time += deltaTime;
    }
};
