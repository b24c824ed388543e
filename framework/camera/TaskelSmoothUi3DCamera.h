#pragma once
// Turns a displayed object steadily: one degree a frame about its own z axis, after every
// other update of the frame. The orbit settings are kept for the templates that set them;
// only the set-up before the first frame reads them.
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

class TaskelSmoothUi3DCamera : public engine::MonoBehaviour {
    VT_COMPONENT(TaskelSmoothUi3DCamera)
public:
    // Degrees the object turns about its own z axis each frame (not scaled by the frame time).
    static constexpr float kTurnPerFrame = -1.0f;

    engine::Ref<engine::Transform> pivot;
    engine::Vector3 pivotOffset{0.0f};
    engine::Ref<engine::Transform> target;
    float distance = 10.0f;
    float minDistance = 2.0f;
    float maxDistance = 15.0f;
    float zoomSpeed = 1.0f;
    float xSpeed = 250.0f;
    float ySpeed = 250.0f;
    bool allowYTilt = true;
    float yMinLimit = -90.0f;
    float yMaxLimit = 90.0f;
    float x = 0.0f;
    float y = 0.0f;
    float targetX = 0.0f;
    float targetY = 0.0f;
    float targetDistance = 0.0f;
    float xVelocity = 1.0f;
    float yVelocity = 1.0f;
    float zoomVelocity = 1.0f;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;

    // Wraps an angle once into [-360, 360], then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);
};
