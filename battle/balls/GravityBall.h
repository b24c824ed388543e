#pragma once
// A ball whose periodic skill slams itself and the balls touching it down together.
#include "battle/balls/BaseBall.h"

namespace engine {
class ParticleSystem;
}

class GravityBall : public BaseBall {
    VT_COMPONENT(GravityBall)
public:
    void MyAwake() override;
    void MyInit() override;
    void HasSkill() override;
    void OnSkill(std::span<BaseBall* const> lists) override;

    engine::ParticleSystem* Waves() const;

private:
    engine::Ref<engine::ParticleSystem> waves;  // child "waves"
};
