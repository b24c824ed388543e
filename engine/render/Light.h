#pragma once
// A light. Lit materials take the brightest enabled directional light plus the ambient light.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
    VT_COMPONENT(Light)
public:
    Light() = default;
    Light(const Light& o) : Behaviour(o), type(o.type), color(o.color), intensity(o.intensity) {}
    ~Light() override;

    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCalls() const override { return false; }

    static const std::vector<Light*>& enabledLights();
    // The light lit materials use; null when there is none.
    static Light* Sun();
};

}  // namespace engine
