// Ray casts and sphere overlap queries with masks and limits.
#include "PhysicsFixture.h"
#include "engine/core/Camera.h"

namespace vt_test {
namespace {

class PhysicsQuery : public EngineTest {
protected:
    // Passes the direction on as given, without normalising it, so tests can try long and zero
    // directions.
    static Ray RayAlong(Vector3 origin, Vector3 dir) {
        Ray r;
        r.origin = origin;
        r.direction = dir;
        return r;
    }
    static std::string Name(const RaycastHit& h) {
        return h.collider ? h.collider->gameObject()->name() : "-";
    }
    // Keeps the order of the results, so comparing names also checks the sorting.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(Name(h));
        return out;
    }
    static std::vector<std::string> Names(const std::vector<Ref<Collider>>& cs) {
        std::vector<std::string> out;
        for (auto& c : cs) out.push_back(c ? c->gameObject()->name() : "-");
        return out;
    }
};

// "far" is created first, so returning the first registered hit would fail. The surface of "near"
// starts at 2 - 0.5 = 1.5, which is 11.5 from the origin at -10. The distance is in world units:
// counted in lengths of the direction (0, 0, 2) it would be 5.75.
TEST_F(PhysicsQuery, RaycastFindsTheNearestWithPointNormalAndDistance) {
    Ball("far", {0, 0, 6});
    Ball("near", {0, 0, 2});
    Ball("beside", {3, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(RayAlong({0, 0, -10}, {0, 0, 2}), hit));  // direction need not be unit
    EXPECT_EQ(Name(hit), "near");
    EXPECT_FLOAT_EQ(hit.distance, 11.5f);
    EXPECT_NEAR(hit.point.z, 1.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    EXPECT_EQ(hit.transform(), GameObject::Find("near")->transform());
}

TEST_F(PhysicsQuery, MaskAndMaxDistanceLimitTheHits) {
    GameObject* near = Ball("near", {0, 0, 2});
    near->set_layer(8);
    Ball("far", {0, 0, 6});
    RaycastHit hit;
    // The mask holds one bit per layer. Clearing bit 8 makes the ray pass through the nearer ball
    // and reach "far".
    ASSERT_TRUE(Physics::Raycast(RayAlong({0, 0, -10}, {0, 0, 1}), hit, INFINITY, ~(1 << 8)));
    EXPECT_EQ(Name(hit), "far");
    ASSERT_TRUE(Physics::Raycast(RayAlong({0, 0, -10}, {0, 0, 1}), hit, INFINITY, 1 << 8));
    EXPECT_EQ(Name(hit), "near");
    EXPECT_TRUE(Physics::Raycast(RayAlong({0, 0, -10}, {0, 0, 1}), 11.5f));  // reaches the surface exactly
    // The limit includes its end: 11.5 just reaches the surface at z = 1.5, while 11.49 falls
    // short.
    EXPECT_FALSE(Physics::Raycast(RayAlong({0, 0, -10}, {0, 0, 1}), 11.49f));
    EXPECT_FALSE(Physics::Raycast(RayAlong({0, 0, -10}, {0, 0, 1}), INFINITY, 1 << 3));
    EXPECT_FALSE(Physics::Raycast(RayAlong({0, 0, -10}, {0, 0, 0}), hit));  // no direction
    EXPECT_FALSE(Physics::Raycast(RayAlong({0, 0, -10}, {0, 0, 1}), -1.0f));
}

// The balls are created out of order, and their surfaces lie at distances 7.5, 11.5 and 15.5 for
// a, b and c. In the second query the limit of 13 removes c and the mask removes b.
TEST_F(PhysicsQuery, RaycastAllListsEveryHitNearestFirst) {
    Ball("c", {0, 0, 6});
    Ball("a", {0, 0, -2});
    GameObject* b = Ball("b", {0, 0, 2});
    b->set_layer(4);
    EXPECT_EQ(Names(Physics::RaycastAll(RayAlong({0, 0, -10}, {0, 0, 1}))),
              (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Names(Physics::RaycastAll(RayAlong({0, 0, -10}, {0, 0, 1}), 13.0f, ~(1 << 4))),
              (std::vector<std::string>{"a"}));
}

// The ray starts at the centre of a ball of radius 2. Its far side at z = 2 is not reported
// either, so the hit is the ball behind it.
TEST_F(PhysicsQuery, RayStartingInsideMissesThatCollider) {
    Ball("around", {0, 0, 0}, 2.0f);
    Ball("ahead", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(RayAlong({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(Name(hit), "ahead");
}

TEST_F(PhysicsQuery, RaysHitBoxesAndCapsulesOnTheirSurface) {
    struct Case {
        const char* what;
        Ray ray;
        float distance;
        Vector3 normal;
    };
    // A box 2x2x2 turned 90 degrees about y at the origin, and a y capsule (radius 0.5,
    // height 3) at x = 10.
    GameObject* box = Make("box", {0, 0, 0});
    // The turned cube fills the same space as before, but its own axes no longer match the
    // world's. A normal left in object space would therefore fail the first case.
    box->transform()->set_eulerAngles({0, 90, 0});
    AddBox(box, {2, 2, 2});
    GameObject* cap = Make("capsule", {10, 0, 0});
    AddCapsule(cap, 0.5f, 3.0f, 1);
    // In the last case the cap's centre is at y = 3 / 2 - 0.5 = 1. At 0.3 off the axis the surface
    // is sqrt(0.25 - 0.09) = 0.4 higher, so the ray travels 5 - 1.4 = 3.6, and the normal is (0.3,
    // 0.4) / 0.5 = (0.6, 0.8).
    const Case cases[] = {
        {"box face", RayAlong({0, 0, -5}, {0, 0, 1}), 4.0f, {0, 0, -1}},
        {"box face from above", RayAlong({0.5f, 5, 0.5f}, {0, -1, 0}), 4.0f, {0, 1, 0}},
        {"capsule side", RayAlong({10, 0.5f, -5}, {0, 0, 1}), 4.5f, {0, 0, -1}},
        {"capsule cap", RayAlong({10, 5, 0}, {0, -1, 0}), 3.5f, {0, 1, 0}},
        {"capsule cap off its axis",
         RayAlong({10.3f, 5, 0}, {0, -1, 0}),
         5.0f - (1.0f + 0.4f),
         {0.6f, 0.8f, 0}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.ray, hit)) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f) << c.what;
    }
    // The capsule ends at x = 10.5 and the box at x = 1, so these rays pass 0.1 and 0.01 outside
    // them.
    EXPECT_FALSE(Physics::Raycast(RayAlong({10.6f, 5, 0}, {0, -1, 0}))) << "beside the capsule";
    EXPECT_FALSE(Physics::Raycast(RayAlong({1.01f, 5, 0}, {0, -1, 0}))) << "beside the box";
}

TEST_F(PhysicsQuery, OverlapSphereHonoursMaskTouchAndState) {
    Ball("touching", {1.5f, 0, 0});  // radius 0.5 against a probe of 1
    Ball("inside", {0, 0, 0});
    GameObject* masked = Ball("masked", {0.5f, 0, 0});
    masked->set_layer(8);
    GameObject* off = Ball("switched off", {0, 0.5f, 0});
    off->GetComponent<SphereCollider>()->set_enabled(false);
    GameObject* hidden = Ball("inactive", {0, -0.5f, 0});
    hidden->SetActive(false);
    Ball("outside", {1.6f, 0, 0});
    Ball("parked", {10000, 10000, 10000});
    // The expected order is that of creation, not of distance: "touching" comes before "inside".
    // "touching" counts because 1.5 equals 1 + 0.5, while 1.6 is too far.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f)),
              (std::vector<std::string>{"touching", "inside", "masked"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f, ~(1 << 8))),
              (std::vector<std::string>{"touching", "inside"}));
    // "parked" sits exactly at this point and is still not found: objects put this far out are
    // left out of the answer.
    EXPECT_TRUE(Physics::OverlapSphere({10000, 10000, 10000}, 1.0f).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, std::nanf("")}, 1.0f).empty());
}

TEST_F(PhysicsQuery, QueriesSeeMovesAtOnce) {
    GameObject* a = Ball("a", {0, 0, 0});
    // A query that relied on positions stored by the last step would still find the ball at the
    // origin.
    a->transform()->set_position({20, 0, 0});  // no step in between
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f).empty());
    EXPECT_EQ(Names(Physics::OverlapSphere({20, 0, 0}, 1.0f)), (std::vector<std::string>{"a"}));
}

TEST_F(PhysicsQuery, ScreenPointRayOfACameraFindsWhatItShows) {
    GameObject* camObj = Make("Main Camera", {0, 0, -10});
    camObj->set_tag("MainCamera");
    auto* cam = camObj->AddComponent<Camera>();
    Ball("centre", {0, 0, 0});
    Ball("up", {0, 3, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({270, 480, 0}), hit));
    EXPECT_EQ(Name(hit), "centre");
    // Projects the ball's centre and casts back through that pixel, so the two conversions must
    // undo each other; no pixel position has to be worked out by hand.
    Vector3 upOnScreen = cam->WorldToScreenPoint({0, 3, 0});
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(upOnScreen), hit));
    EXPECT_EQ(Name(hit), "up");
}

}  // namespace
}  // namespace vt_test
