/*
 * Turns its object by a fixed step in each LateUpdate. Start separately seeds the orbit fields
 * from the object's present rotation and distance. The turn reads none of those fields, so
 * changing the limits or the distance leaves the motion as it is.
 */
#include "framework/camera/TaskelSmoothUi3DCamera.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

using namespace engine;

VT_REGISTER_COMPONENT(TaskelSmoothUi3DCamera)

void TaskelSmoothUi3DCamera::Fields(FieldVisitor& v) {
    v.Field("pivot", pivot);
    v.Field("pivotOffset", pivotOffset);
    v.Field("target", target);
    v.Field("distance", distance);
    v.Field("minDistance", minDistance);
    v.Field("maxDistance", maxDistance);
    v.Field("zoomSpeed", zoomSpeed);
    v.Field("xSpeed", xSpeed);
    v.Field("ySpeed", ySpeed);
    v.Field("allowYTilt", allowYTilt);
    v.Field("yMinLimit", yMinLimit);
    v.Field("yMaxLimit", yMaxLimit);
    v.Field("x", x);
    v.Field("y", y);
    v.Field("targetX", targetX);
    v.Field("targetY", targetY);
    v.Field("targetDistance", targetDistance);
    v.Field("xVelocity", xVelocity);
    v.Field("yVelocity", yVelocity);
    v.Field("zoomVelocity", zoomVelocity);
}

void TaskelSmoothUi3DCamera::Start() {
    // The orbit starts where the object already looks: yaw from y, tilt from x (clamped).
    Vector3 angles = transform()->eulerAngles();
    // Current and target values start equal, so there is no gap between them to close.
    x = targetX = angles.y;
    y = targetY = ClampAngle(angles.x, yMinLimit, yMaxLimit);
    targetDistance = distance;
}

void TaskelSmoothUi3DCamera::LateUpdate() { transform()->Rotate(Vector3(0.0f, 0.0f, kTurnPerFrame), Space::Self); }

float TaskelSmoothUi3DCamera::ClampAngle(float angle, float min, float max) {
    // At most one full turn is added or taken off: 400 becomes 40, while 800 becomes 440 and is
    // then cut to max.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return angle < min ? min : (angle > max ? max : angle);
}
