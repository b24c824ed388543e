#pragma once
// A ball whose periodic skill pushes the balls touching it away: sideways at twice their
// speed, down faster or up faster depending on which side of it they are.
#include "battle/balls/BaseBall.h"

namespace engine {
class ParticleSystem;
}

class RepulsionBall : public BaseBall {
    VT_COMPONENT(RepulsionBall)
public:
    void MyAwake() override;
    void MyInit() override;
    void HasSkill() override;
    void OnSkill(std::span<BaseBall* const> lists) override;

    // start + direction * distance * percent.
    static engine::Vector3 GetBetweenPoint(const engine::Vector3& start, const engine::Vector3& end, float percent);

    engine::ParticleSystem* Waves() const;

private:
    engine::Ref<engine::ParticleSystem> waves;  // "ball/Waves"
};
