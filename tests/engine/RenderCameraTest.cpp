// The battle camera's conversions: its view of the plane z = 0 decides the playfield edges.
#include <cmath>

#include "RenderFixture.h"

namespace vt_render {
namespace {

// Checks the camera's conversions between world, viewport and screen points, and its rays, against
// values worked out by hand. SetUp puts the camera at (0, 5, -15) looking along +z, so the plane z
// = 0 lies 15 in front of it. The expected numbers rest on a screen of 540 by 960 and break if the
// fixture's size changes.
class RenderCamera : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        cam = MakeCamera("Main Camera", {0, 5, -15});
        // The vertical angle: half of it is 30 degrees, so at depth 15 the view reaches 15 * tan
        // 30 = 8.66 above and below the centre, and 8.66 * 540 / 960 = 4.87 to each side.
        cam->fieldOfView = 60;
    }
    Camera* cam = nullptr;
};

TEST_F(RenderCamera, BattleCameraSeesTheFieldPlaneAtDepthFifteen) {
    const float t30 = std::tan(30.0f * Mathf::Deg2Rad);
    const float aspect = 540.0f / 960.0f;
    struct Row {
        Vector3 viewport;
        Vector3 world;
    } rows[] = {
        {{0.5f, 0.5f, 15}, {0, 5, 0}},
        {{0, 1, 15}, {-15 * t30 * aspect, 5 + 15 * t30, 0}},  // top left: the field's top edge
        {{1, 0, 15}, {15 * t30 * aspect, 5 - 15 * t30, 0}},   // bottom right
        {{0.5f, 0.5f, 5}, {0, 5, -10}},
    };
    // Each row is taken both ways. The viewport z is the distance in front of the camera, not
    // world z, so depth 5 lands at z = -10.
    for (auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.viewport.x << "," << r.viewport.y << "," << r.viewport.z);
        Vector3 w = cam->ViewportToWorldPoint(r.viewport);
        EXPECT_NEAR(w.x, r.world.x, 1e-4f);
        EXPECT_NEAR(w.y, r.world.y, 1e-4f);
        EXPECT_NEAR(w.z, r.world.z, 1e-4f);
        Vector3 back = cam->WorldToViewportPoint(r.world);
        EXPECT_NEAR(back.x, r.viewport.x, 1e-4f);
        EXPECT_NEAR(back.y, r.viewport.y, 1e-4f);
        EXPECT_NEAR(back.z, r.viewport.z, 1e-4f);
    }
    // A written-out number, so the playfield's top edge is also pinned without the tangent used in
    // the table.
    EXPECT_NEAR(cam->ViewportToWorldPoint({0, 1, 15}).y, 13.660254f, 1e-4f);
}

TEST_F(RenderCamera, ScreenPointsArePixelsFromTheBottomLeft) {
    struct Row {
        Vector3 world;
        Vector2 pixel;
    } rows[] = {{{0, 5, 0}, {270, 480}}, {{0, 5 + 15 * std::tan(30.0f * Mathf::Deg2Rad), 0}, {270, 960}}};
    for (auto& r : rows) {
        Vector3 s = cam->WorldToScreenPoint(r.world);
        EXPECT_NEAR(s.x, r.pixel.x, 1e-2f);
        EXPECT_NEAR(s.y, r.pixel.y, 1e-2f);
        EXPECT_NEAR(s.z, 15.0f, 1e-4f);
        Vector3 w = cam->ScreenToWorldPoint(Vector3(r.pixel, 15));
        EXPECT_NEAR(glm::distance(w, r.world), 0.0f, 1e-3f);
    }
    // A ray through the centre goes straight down the z axis; one through a corner hits the
    // plane where the conversions put that corner.
    Ray centre = cam->ScreenPointToRay({270, 480, 0});
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-5f);
    Ray corner = cam->ScreenPointToRay({0, 0, 0});
    // Solves origin.z + t * direction.z = 0, which holds wherever along the ray its origin lies.
    float t = -corner.origin.z / corner.direction.z;
    Vector3 hit = corner.GetPoint(t);
    Vector3 expect = cam->ScreenToWorldPoint({0, 0, 15});
    EXPECT_NEAR(glm::distance(hit, expect), 0.0f, 1e-3f);
}

TEST_F(RenderCamera, ViewportRectAndOrthographicProjection) {
    cam->rect = {0.5f, 0.0f, 0.5f, 1.0f};  // right half of the screen
    EXPECT_EQ(cam->pixelRect(), (Rect{270, 0, 270, 960}));
    // The middle of the right half: 270 + 270 / 2 = 405.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 0}).x, 405.0f, 1e-2f);
    cam->rect = {0, 0, 1, 1};
    cam->orthographic = true;
    cam->orthographicSize = 8;
    // The orthographic size is half the height, so the top edge is 5 + 8 = 13 at whatever depth.
    Vector3 top = cam->ViewportToWorldPoint({0.5f, 1, 15});
    EXPECT_NEAR(top.y, 13.0f, 1e-4f);
    Ray r = cam->ViewportPointToRay({0.25f, 0.75f, 0});
    EXPECT_NEAR(r.direction.z, 1.0f, 1e-5f);
    // Viewport y 0.75 is a quarter of the 16 high view above the centre, which is 4. Orthographic
    // rays differ in origin and keep one direction.
    EXPECT_NEAR(r.origin.y, 5 + 4.0f, 1e-4f);
}

}  // namespace
}  // namespace vt_render
