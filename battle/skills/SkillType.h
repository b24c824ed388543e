#pragma once
// Class names of the skills and of the objects they create (the object's template is "Skill/" + name).
#include <string_view>

struct SkillType {
    static constexpr std::string_view LightSkill = "LightSkill";
    static constexpr std::string_view GuidedMissileSkill = "GuidedMissileSkill";
    static constexpr std::string_view RecoilSkill = "RecoilSkill";
};

struct SkillObjType {
    static constexpr std::string_view GuidedMissile = "GuidedMissile";
};
