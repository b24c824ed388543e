/*
 * Start resolves the slider, rectangle and canvas refs once, and Update places the slider each
 * frame from target and offsetPos.
 */
#pragma once
// A hit-point slider that follows a world object on the canvas.
#include "engine/core/Camera.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"

class TestHP : public engine::MonoBehaviour {
    VT_COMPONENT(TestHP)
public:
    engine::Ref<engine::Slider> hpSlider;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Canvas> mCanvas;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Camera> cam;
    // Added in the canvas's local units after projection, so the gap does not shrink with
    // distance.
    engine::Vector2 offsetPos{0.0f};
    float value = 0.0f;
    float maxValue = 0.0f;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;
};
