#pragma once
// A tank id's big skill: the class name of the skill a swipe up spends a charge on.
#include <string>

struct ActiveSkillData {
    int ID = 0;
    std::string skillType;
};
