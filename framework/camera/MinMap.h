#pragma once
// Fits a camera's vertical field of view to the screen: the design aspect (width / height)
// fills the screen's width, never below 10 degrees.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

class MinMap : public engine::MonoBehaviour {
    VT_COMPONENT(MinMap)
public:
    engine::Ref<engine::Camera> cam;
    float width = 9.0f;
    float height = 16.0f;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    bool WantsFrameCalls() const override { return false; }

    // The field of view for a screen of that many pixels; the ratios are taken as floats,
    // since in whole numbers a portrait screen's ratio is 0.
    static float FieldOfView(float designWidth, float designHeight, int screenWidth, int screenHeight);
};
