#pragma once
// An older bolt component that nothing creates: it draws the same jagged line as the tank's
// lightning between its two ends every frame, shown and hidden by LineOn and LineOff.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class LineRenderer;
}

class PlayerSkillChainLightning : public engine::MonoBehaviour {
    VT_COMPONENT(PlayerSkillChainLightning)
public:
    float detail = 0.1f;
    float displacement = 2.0f;
    float yOffset = 0.0f;
    engine::Vector3 StartPosition{0.0f};
    engine::Vector3 EndPostion{0.0f};
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<engine::Vector3> linePosList;

    void Awake() override;
    void Update() override;
    void LineOn();
    void LineOff();
};
