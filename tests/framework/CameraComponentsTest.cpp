// Camera components: the turning display, the field-of-view fit, the mesh merge and the
// two image effects, stepped headless.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "framework/camera/TaskelSmoothUi3DCamera.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class CameraComponents : public vt_test::WorldTest {};

TEST(ClampAngle, WrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    } cases[] = {
        {-400.0f, -90.0f, 90.0f, -40.0f},
        {370.0f, -90.0f, 90.0f, 10.0f},
        {200.0f, -90.0f, 90.0f, 90.0f},
        {-100.0f, -90.0f, 90.0f, -90.0f},
        {45.0f, -90.0f, 90.0f, 45.0f},
        {-800.0f, -720.0f, 720.0f, -440.0f},  // wrapped once only
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TaskelSmoothUi3DCamera::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

// One degree a frame whatever the frame time: 90 frames are a quarter turn about its own z.
TEST_F(CameraComponents, SmoothUi3DCameraTurnsOneDegreePerFrameAboutItsOwnZ) {
    for (double dt : {1.0 / 60.0, 1.0 / 30.0}) {
        GameObject* go = GameObject::Create("tank_show");
        const Quaternion start = Quat::Euler(20.0f, 45.0f, 0.0f);
        go->transform()->set_rotation(start);
        auto* turn = go->AddComponent<TaskelSmoothUi3DCamera>();
        Step(90, dt);
        const Quaternion expected = start * Quat::Euler(0.0f, 0.0f, -90.0f);
        EXPECT_LT(Quat::Angle(go->transform()->rotation(), expected), 0.05f) << "dt " << dt;
        // The set-up read the starting angles: yaw from y, tilt from x within the limits.
        EXPECT_NEAR(turn->x, 45.0f, 1e-3f);
        EXPECT_NEAR(turn->targetX, 45.0f, 1e-3f);
        EXPECT_NEAR(turn->y, 20.0f, 1e-3f);
        EXPECT_NEAR(turn->targetY, 20.0f, 1e-3f);
        EXPECT_FLOAT_EQ(turn->targetDistance, 10.0f);
        Object::DestroyImmediate(go);
    }
}

TEST_F(CameraComponents, SmoothUi3DCameraTiltOutsideTheLimitsIsClamped) {
    GameObject* go = GameObject::Create("tank_show");
    go->transform()->set_rotation(Quat::Euler(300.0f, 0.0f, 0.0f));  // read back as 300, above the 90 limit
    auto* turn = go->AddComponent<TaskelSmoothUi3DCamera>();
    Step(1);
    EXPECT_FLOAT_EQ(turn->y, 90.0f);
    EXPECT_FLOAT_EQ(turn->targetY, 90.0f);
}

}  // namespace
