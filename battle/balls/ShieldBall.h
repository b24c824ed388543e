#pragma once
// A ball that raises a shield against bullets for a while every few seconds; its final death
// drops the shield item.
#include "battle/balls/BaseBall.h"

class ShieldBall : public BaseBall {
    VT_COMPONENT(ShieldBall)
public:
    void MyAwake() override;
    void MyInit() override;
    void MyUpdate() override;
    void EnterBullet(engine::Collider& other) override;
    void MyDie() override;

    bool Shielded() const;

private:
    engine::Coroutine HideShield(float after);

    engine::Ref<engine::GameObject> shield;  // "ball/shield"
    float timetemp = 0.0f;
};
