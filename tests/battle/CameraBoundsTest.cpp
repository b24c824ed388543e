/*
 * Checks how BattleControl::FixCamera() places the battle camera and derives the field's bounds
 * from it. The fixture puts a deliberately misplaced main camera into the world; each test then
 * changes the screen, the canvas camera or the main camera, calls FixCamera() and reads the static
 * bounds and the camera references in BattleModel. Screen size and bounds are shared by the whole
 * process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

namespace {

class CameraBoundsTest : public vt_test::WorldTest {
protected:
    engine::Camera* cam = nullptr;
    void SetUp() override {
        WorldTest::SetUp();
        BattleModel::ResetForTests();
        auto* go = engine::GameObject::Create("Main Camera");
        go->set_tag("MainCamera");
        go->transform()->set_position({3, 1, 2});  // wherever the scene left it
        go->transform()->set_eulerAngles({20, 10, 0});
        cam = go->AddComponent<engine::Camera>();
        // Position, angles and field of view all differ from what the tests expect later, so a
        // FixCamera() that left one of them alone would be noticed.
        cam->fieldOfView = 40;
    }
    void TearDown() override {
        // The resolution outlives the test's world, so the 540x960 shape is put back for whichever
        // test runs next.
        engine::Screen::SetResolution(540, 960);
        WorldTest::TearDown();
        BattleModel::ResetForTests();
    }
};

// The bounds come from the camera's view of the plane z = 0, 15 units in front of it.
TEST_F(CameraBoundsTest, BoundsFollowTheScreensShape) {
    struct Case {
        int w, h;
        float right;
    };
    // Half of the 60 degree field of view at distance 15. With the camera at y = 5 the top is 5 +
    // 8.660 = 13.660, whatever the width. The right edge is the half height times width / height:
    // 8.660 * 540 / 960 = 4.871, and 8.660 * 0.75 = 6.495 for 600x800.
    const float halfHeight = 15.0f * std::tan(30.0f * 3.14159265f / 180.0f);  // 8.660
    for (Case c : {Case{540, 960, 4.871f}, Case{1080, 1920, 4.871f}, Case{1080, 2340, halfHeight * 1080 / 2340},
                   Case{600, 800, halfHeight * 0.75f}}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        engine::Screen::SetResolution(c.w, c.h);
        BattleControl::FixCamera();
        EXPECT_NEAR(BattleModel::SCREEN_TOP, 13.660f, 0.001f);
        EXPECT_NEAR(BattleModel::SCREEN_RIGHT, c.right, 0.001f);
        EXPECT_NEAR(BattleModel::SCREEN_LEFT, -c.right, 0.001f);
        // The bottom is exactly 0, not the view's lower edge, which would be 5 - 8.660 = -3.660.
        EXPECT_EQ(BattleModel::SCREEN_BOTTON, 0.0f);
    }
    auto* model = BattleModel::Instance();
    EXPECT_EQ(model->MainCamera.get(), cam);
    EXPECT_EQ(cam->fieldOfView, 60.0f);
    engine::Vector3 p = cam->transform()->position();
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, 5.0f, 1e-5f);
    EXPECT_NEAR(p.z, -15.0f, 1e-5f);
    engine::Vector3 e = cam->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 0.0f, 1e-3f);
}

TEST_F(CameraBoundsTest, TheCanvasCameraIsTakenFromUILayer) {
    auto* ui = engine::GameObject::Create("UILayer");
    auto* uiCamObject = engine::GameObject::Create("Camera");
    // The camera is a child named "Camera" below "UILayer"; the main camera from SetUp() is there
    // too and must not be taken for it.
    uiCamObject->transform()->SetParent(ui->transform());
    auto* uiCam = uiCamObject->AddComponent<engine::Camera>();
    BattleControl::FixCamera();
    EXPECT_EQ(BattleModel::Instance()->UICamera.get(), uiCam);
}

TEST_F(CameraBoundsTest, WithoutACameraTheDefaultBoundsStay) {
    // Destroyed immediately, so that FixCamera() cannot still find it in the same frame.
    engine::Object::DestroyImmediate(cam->gameObject());
    vt_test::LogCapture log;
    BattleControl::FixCamera();
    EXPECT_EQ(BattleModel::SCREEN_LEFT, -5.0f);
    EXPECT_EQ(BattleModel::SCREEN_RIGHT, 5.0f);
    EXPECT_EQ(BattleModel::SCREEN_TOP, 13.0f);
    EXPECT_TRUE(log.Contains("main camera"));
}

}  // namespace
