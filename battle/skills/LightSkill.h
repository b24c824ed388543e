#pragma once
// The tank's passive lightning. While a finger is down its timer runs (kept between presses);
// when it reaches the cooldown (the tank's AbilityDelay in whole seconds) the bolt strikes the
// lowest ball above the tank's column and chains on to every other active ball with halving
// damage, or, with no ball there, fires straight up as a miss. Either way the timer restarts.
// The bolt is redrawn every frame as a fresh jagged line between its two ends.
#include <deque>
#include <span>
#include <vector>

#include "battle/skills/BaseSkill.h"
#include "engine/core/Math.h"

namespace engine {
class LineRenderer;
}
class BaseBall;

class LightSkill : public BaseSkill {
    VT_COMPONENT(LightSkill)
public:
    float time = 0.0f;  // seconds held towards the next strike
    std::deque<engine::Ref<BaseBall>> chainLightningTargets;
    float detail = 0.1f;
    float displacement = 2.0f;
    float yOffset = 0.0f;
    engine::Vector3 StartPosition{0.0f};
    engine::Vector3 EndPostion{0.0f};
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<engine::Vector3> linePosList;

    static constexpr const char* kMaterial = "Skill/ChainLightning";

    void Awake() override;
    void Update() override;
    std::span<const engine::MethodEntry> Methods() const override;

    // Starts the chain on the queued targets.
    void OnSkill() override;
    void ClearSkill() override {}

    // The first target: within reach of the column (radius + 0.5) and at y 1.6 or higher,
    // the lowest, the first of the list on ties; null when none qualifies.
    BaseBall* FindFirstTarget() const;
    // Shows the line for 0.1 s with the strike's sound.
    void LineOn();
    void LineOff();
    // Rebuilds the bolt between StartPosition and EndPostion into the line.
    void DrawBolt();

private:
    float CooldownFromTable() const;
    engine::Coroutine ChainLightningAttack(std::deque<engine::Ref<BaseBall>> targets);
};
