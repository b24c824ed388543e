#pragma once
// The big skill of the tanks 101, 201, 301 and 401: 0.2 s after the swipe five homing
// missiles leave the tank in a fan from left to right. Clearing it (win, loss, a destroyed
// tank) destroys the missiles and a launch still pending, so none flies on into a later stage.
#include <vector>

#include "battle/skills/BaseSkill.h"

class GuidedMissile;

class GuidedMissileSkill : public BaseSkill {
    VT_COMPONENT(GuidedMissileSkill)
public:
    int quantity = 5;
    std::vector<engine::Ref<GuidedMissile>> muzzleList;  // launched and not yet cleared

    void OnSkill() override;
    void ClearSkill() override;
    void OnDestroy() override;

protected:
    engine::Coroutine CreateRoutine(std::string_view name) override;

private:
    engine::Coroutine CreateGuidedMissile();
};
