#pragma once
// A ball that splashes slime over the screen when a hit leaves it alive (at most once a
// period) and at its final death.
#include "battle/balls/BaseBall.h"

class MucusBall : public BaseBall {
    VT_COMPONENT(MucusBall)
public:
    void MyInit() override;
    void MyUpdate() override;
    void MyDamage() override;
    void MyDie() override;

    void BallAttack();
    float Timetemp() const { return timetemp; }
    float Cd() const { return cd; }

private:
    float timetemp = 0.0f;  // seconds since the last splash
    float cd = 0.0f;
};
