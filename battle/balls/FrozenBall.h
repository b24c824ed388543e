#pragma once
// A ball that, when a hit leaves it alive (at most once a period), slows every ball near it,
// itself included, to a fifth of its speed for 3 s.
#include <vector>

#include "battle/balls/BaseBall.h"

class FrozenBall : public BaseBall {
    VT_COMPONENT(FrozenBall)
public:
    static constexpr float RANGE = 15.0f;  // against the squared distance: about 4 units
    static constexpr float SLOW = 0.2f;
    static constexpr float SLOW_TIME = 3.0f;

    void MyInit() override;
    void MyUpdate() override;
    void MyDamage() override;

    void StartSkill();
    void BallAttack();

private:
    float timetemp = 0.0f;
    float cd = 0.0f;
    std::vector<BaseBall*> ballTargets;  // filled and used within one call
    engine::Ref<BaseBall> target;
    engine::Ref<engine::GameObject> eff_arrow;
    float speed = 10.0f;
};
