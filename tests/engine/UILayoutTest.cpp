// Rect transforms, the canvas scaler and the screen conversions.
#include <nlohmann/json.hpp>

#include "UITestSupport.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransformUtility.h"

namespace uitest {
namespace {

::testing::AssertionResult Near(Vector3 a, Vector3 b, float eps = 1e-3f) {
    // Compares the distance between the points rather than each component, and prints both points
    // on failure.
    if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

// The first fields are inputs and the last three are expected results. The expected ones have
// defaults, so tests that only want a rectangle can leave them out.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, pos, sizeDelta;
    Vector2 size{0.0f};        // expected rect size
    Vector3 bottomLeft{0.0f};  // expected world corner
    Vector3 topRight{0.0f};
};

// The root has no canvas and no scale, so sizes and world positions share the same units and
// expected corners can be worked out by hand.
class RectLayout : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        root = RectTransform::Of(GameObject::Create("Root"));
        root->set_sizeDelta({400, 200});  // spans (-200, -100) to (200, 100)
    }
    // Applies only the input fields of the case; the expected values are left to the caller to
    // check.
    RectTransform* Add(const RectCase& c, Transform* parent) {
        RectTransform* rt = RectTransform::Of(RectTransform::CreateUIObject(c.name, parent));
        rt->set_anchorMin(c.anchorMin);
        rt->set_anchorMax(c.anchorMax);
        rt->set_pivot(c.pivot);
        rt->set_sizeDelta(c.sizeDelta);
        rt->set_anchoredPosition(c.pos);
        return rt;
    }
    RectTransform* root = nullptr;
};

TEST_F(RectLayout, AnchorsAndPivotsPlaceTheRectangle) {
    // The size is the anchor span plus sizeDelta, and the pivot is placed relative to the anchors.
    // For the right edge strip the height is 200 - 20 = 180, and the right edge is at 200 - 5 =
    // 195. For the top left point the corner is (-200 + 10, 100 - 20) = (-190, 80), and the height
    // of 50 puts the bottom at 30.
    const RectCase cases[] = {
        {"centre point", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {100, 50}, {-50, -25, 0}, {50, 25, 0}},
        {"top left point", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {100, 50}, {-190, 30, 0}, {-90, 80, 0}},
        {"full stretch with insets", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {380, 160}, {-190, -80, 0}, {190, 80, 0}},
        {"horizontal stretch, bottom pivot", {0, .5f}, {1, .5f}, {.5f, 0}, {0, 10}, {0, 30}, {400, 30}, {-200, 10, 0}, {200, 40, 0}},
        {"right edge strip", {1, 0}, {1, 1}, {1, .5f}, {-5, 0}, {50, -20}, {50, 180}, {145, -90, 0}, {195, 90, 0}},
        {"negative size clamps to zero", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-500, -10}, {0, 190}, {0, -95, 0}, {0, 95, 0}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = Add(c, root);
        EXPECT_FLOAT_EQ(rt->rect().width, c.size.x);
        EXPECT_FLOAT_EQ(rt->rect().height, c.size.y);
        std::array<Vector3, 4> w;
        rt->GetWorldCorners(w);
        // Corner 0 is the bottom-left and corner 2 the top-right.
        EXPECT_TRUE(Near(w[0], c.bottomLeft));
        EXPECT_TRUE(Near(w[2], c.topRight));
    }
}

TEST_F(RectLayout, NestedRectanglesFollowAParentResizeAtOnce) {
    RectTransform* panel = Add({"panel", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}}, root);
    // The panel spans (-190, -80) to (190, 80). The badge hangs on its top-right corner with an
    // inset of 10, which gives (180, 70).
    RectTransform* badge = Add({"badge", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {20, 20}}, panel);
    std::array<Vector3, 4> w;
    badge->GetWorldCorners(w);
    EXPECT_TRUE(Near(w[2], {180, 70, 0}));
    // No layout pass in between: world positions read right after the change are right.
    root->set_sizeDelta({600, 300});
    badge->GetWorldCorners(w);
    EXPECT_TRUE(Near(w[2], {280, 120, 0}));
    // The badge's pivot is its top-right corner, so its position equals that corner.
    EXPECT_TRUE(Near(badge->position(), {280, 120, 0}));
    root->set_pivot({0, 0});  // the parent's rectangle moves; the stretched panel moves with it
    badge->GetWorldCorners(w);
    // The root now spans (0, 0) to (600, 300) and the panel (10, 20) to (590, 280), so the badge's
    // corner is at (580, 270).
    EXPECT_TRUE(Near(w[2], {580, 270, 0}));
}

TEST_F(RectLayout, SizeWithCurrentAnchorsAndOffsets) {
    RectTransform* rt = Add({"bar", {0, 0}, {1, 0}, {.5f, .5f}, {0, 0}, {0, 10}}, root);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    EXPECT_FLOAT_EQ(rt->rect().width, 150);
    // The anchors span the root's 400 units, so a width of 150 is stored as 150 - 400 = -250.
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, -250);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, -30);  // clamped
    EXPECT_FLOAT_EQ(rt->rect().height, 0);
    // Offsets are measured from the anchors: 10 in from the left and 10 in from the right leave
    // 380. Both vertical anchors are at the bottom, so 0 to 20 gives the height.
    rt->set_offsetMin({10, 0});
    rt->set_offsetMax({-10, 20});
    EXPECT_FLOAT_EQ(rt->rect().width, 380);
    EXPECT_FLOAT_EQ(rt->rect().height, 20);
}

TEST_F(RectLayout, MovingTheTransformUpdatesTheAnchoredPosition) {
    RectTransform* rt = Add({"item", {0, 1}, {0, 1}, {.5f, .5f}, {50, -50}, {20, 20}}, root);
    // The anchor is the root's top-left corner at (-200, 100). The local origin is therefore (200,
    // -100) away from it, and z passes through unchanged.
    rt->set_localPosition({0, 0, 3});  // as a position tween would
    EXPECT_TRUE(Near(Vector3(rt->anchoredPosition(), 0), {200, -100, 0}));
    EXPECT_FLOAT_EQ(rt->anchoredPosition3D().z, 3);
    rt->set_position({-150, 50, 0});
    EXPECT_TRUE(Near(Vector3(rt->anchoredPosition(), 0), {50, -50, 0}));
    rt->set_anchoredPosition3D({1, 2, 7});
    // The reverse direction: (-200, 100) plus (1, 2) gives (-199, 102).
    EXPECT_TRUE(Near(rt->localPosition(), {-199, 102, 7}));
}

TEST_F(RectLayout, ReparentingKeepsAnchoredValuesOrTheWorldPose) {
    // Covers (-200, -100) to (-100, 0) in world space, so its top-right anchor point is (-100, 0).
    RectTransform* other = Add({"other", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}}, root);
    RectTransform* a = Add({"a", {1, 1}, {1, 1}, {.5f, .5f}, {-20, -20}, {10, 10}}, root);
    RectTransform* b = Add({"b", {1, 1}, {1, 1}, {.5f, .5f}, {-20, -20}, {10, 10}}, root);
    // Without keeping the world pose, the anchored values stay and the object jumps: (-100, 0)
    // plus (-20, -20) is (-120, -20).
    a->SetParent(other, false);
    EXPECT_EQ(a->anchoredPosition(), Vector2(-20, -20));
    EXPECT_TRUE(Near(a->position(), {-200 + 100 - 20, -100 + 100 - 20, 0}));
    Vector3 before = b->position();
    b->SetParent(other, true);
    EXPECT_TRUE(Near(b->position(), before));
    // With the world pose kept, b remains at (180, 80), and the anchored position is recomputed
    // against the new anchor point (-100, 0) as (280, 80).
    EXPECT_TRUE(Near(Vector3(b->anchoredPosition(), 0), {180 - 100 + 200, 80 - 100 + 100, 0}));
}

TEST_F(RectLayout, AddingAGraphicUpgradesAPlainTransform) {
    GameObject* go = GameObject::Create("plain");
    go->transform()->SetParent(root, false);
    go->transform()->set_localPosition({30, 40, 0});
    go->AddComponent<Image>();
    // The transform is fetched again after adding the image, because that call swaps the plain one
    // for a RectTransform. Position and parent must survive the swap.
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    ASSERT_NE(rt, nullptr);
    EXPECT_TRUE(Near(rt->localPosition(), {30, 40, 0}));
    EXPECT_EQ(rt->parent(), root);
}

TEST_F(RectLayout, TemplatesWithRectNodesBuildRectTransforms) {
    auto j = nlohmann::json::parse(R"({
        "name": "Panel", "rect": {"sizeDelta": [300, 200]},
        "children": [ { "name": "Title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                   "anchoredPosition": [0, -10], "sizeDelta": [-40, 50]} } ] })");
    GameObject* go = BuildFromJson(j, false, "test");
    ASSERT_NE(go, nullptr);
    // Built without the flag used for templates, the object is then finished, added to the world
    // and activated by hand, in this order.
    FinishBuild(go);
    World::Get().AddRoot(go);
    PropagateActivation(go, true);
    auto* title = dynamic_cast<RectTransform*>(go->transform()->Find("Title"));
    ASSERT_NE(title, nullptr);
    // The title stretches over the panel's width: 300 - 40 = 260. Its pivot is on the top edge, so
    // it sits at 100 - 10 = 90.
    EXPECT_FLOAT_EQ(title->rect().width, 260);
    EXPECT_TRUE(Near(title->localPosition(), {0, 90, 0}));
    // A copy keeps the authored layout under its new parent.
    GameObject* copy = Instantiate(go, root, false);
    auto* ct = dynamic_cast<RectTransform*>(copy->transform()->Find("Title"));
    ASSERT_NE(ct, nullptr);
    EXPECT_TRUE(Near(ct->localPosition(), {0, 90, 0}));
    EXPECT_EQ(dynamic_cast<RectTransform*>(copy->transform())->anchoredPosition(), Vector2(0, 0));
}

// ----- scaler and screen conversions ---------------------------------------------------

struct ScreenCase {
    int w, h;
    float scale;
    float canvasHeight;
};

TEST_F(UITest, ScalerKeepsTheAuthoredStripOnEveryScreen) {
    // The scale is the screen width divided by 750, and the canvas height is the screen height
    // divided by that scale. For 1080 by 2340 this is 1.44, and 2340 / 1.44 = 1625.
    const ScreenCase cases[] = {{540, 960, 0.72f, 1333.333f}, {1080, 2340, 1.44f, 1625.0f}, {768, 1024, 1.024f, 1000.0f}};
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Set before the canvas is made, so the canvas starts with this resolution.
        Screen::SetResolution(c.w, c.h);
        Canvas* canvas = MakeCanvas();
        RectTransform* rt = RectTransform::Of(canvasGo);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(rt->rect().width, 750.0f, 1e-2f);
        EXPECT_NEAR(rt->rect().height, c.canvasHeight, 1e-2f);
        // An item anchored to the left edge at (280, 0) and the off-screen page at (-750, 120).
        RectTransform* item = Child(rt, "item", {280, 0}, {150, 150});
        // Moving the anchors to the left edge keeps the anchored position, so the 280 now counts
        // from that edge.
        item->set_anchorMin({0, 0.5f});
        item->set_anchorMax({0, 0.5f});
        RectTransform* page = Child(rt, "page", {-750, 120}, {750, 400});
        Vector2 is = ScreenCenter(item, canvas), ps = ScreenCenter(page, canvas);
        EXPECT_NEAR(is.x / float(c.w), 280.0f / 750.0f, 1e-4f);
        EXPECT_NEAR(is.y, c.h * 0.5f, 1e-3f);
        // 750 units is one full screen width, so the page's centre lies that far left of the
        // middle: w / 2 - w.
        EXPECT_NEAR(ps.x, -c.w * 0.5f, 1e-2f);
        EXPECT_NEAR(ps.y, c.h * 0.5f + 120 * c.scale, 1e-2f);
        // Clears the canvas and its children before the next screen size is tried.
        App::ResetWorld();
    }
}

TEST_F(UITest, ScreenChangesReachTheCanvasInTheNextLayoutPass) {
    Canvas* canvas = MakeCanvas();
    Screen::SetResolution(1080, 1920);
    // The canvas exists before the resolution changes, so this pass is what brings it the new
    // scale.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->scaleFactor(), 1.44f, 1e-5f);
    EXPECT_NEAR(RectTransform::Of(canvasGo)->rect().height, 1333.333f, 1e-2f);
}

// Builds a canvas that is drawn by a camera which is also its child. Placing the canvas in front
// of that camera therefore moves the camera's own parent.
class CameraCanvas : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        auto j = nlohmann::json::parse(R"({
            "name": "UILayer", "layer": 5, "rect": {},
            "components": [ {"type": "Canvas", "renderMode": 1, "worldCamera": "Camera", "planeDistance": 10},
                            {"type": "CanvasScaler"} ],
            "children": [ {"name": "Camera", "position": [0, 0, -1000],
                           "components": [ {"type": "Camera", "orthographic": true, "orthographicSize": 5,
                                            "clearFlags": 3, "depth": 1, "cullingMask": 32} ] } ] })");
        ui = BuildFromJson(j, false, "test");
        ASSERT_NE(ui, nullptr);
        FinishBuild(ui);
        World::Get().AddRoot(ui);
        PropagateActivation(ui, true);
        canvas = ui->GetComponent<Canvas>();
        cam = ui->transform()->Find("Camera")->gameObject()->GetComponent<Camera>();
        // Positions and scales the canvas once, so the tests start from a settled state.
        Canvas::ForceUpdateCanvases();
    }
    GameObject* ui = nullptr;
    Canvas* canvas = nullptr;
    Camera* cam = nullptr;
};

TEST_F(CameraCanvas, CanvasSitsInFrontOfItsCameraWhichStaysPut) {
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(canvas->eventCamera(), cam);
    EXPECT_TRUE(Near(cam->transform()->position(), {0, 0, -1000}));
    // The camera's z of -1000 plus the plane distance of 10.
    EXPECT_TRUE(Near(ui->transform()->position(), {0, 0, -990}));
    // 10 world units tall on screen, 1333.33 canvas units tall.
    EXPECT_NEAR(ui->transform()->lossyScale().y, 10.0f / 1333.333f, 1e-6f);
    // A second pass must give the same result. If the camera followed its parent, it would drift a
    // little further with each pass.
    Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(Near(cam->transform()->position(), {0, 0, -1000}));
}

TEST_F(CameraCanvas, ScreenPointsMapToCanvasPointsAndBack) {
    auto* rt = RectTransform::Of(ui);
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {270, 480}, cam, local));
    EXPECT_TRUE(Near(Vector3(local, 0), {0, 0, 0}));
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {540, 960}, cam, local));
    // The screen corner is half the canvas size from the centre: 270 / 0.72 = 375 and 480 / 0.72 =
    // 666.667.
    EXPECT_TRUE(Near(Vector3(local, 0), {375, 666.667f, 0}, 1e-2f));
    RectTransform* item = Child(rt, "item", {-200, 300}, {50, 50});
    Vector2 s = RectTransformUtility::WorldToScreenPoint(cam, item->position());
    EXPECT_TRUE(Near(Vector3(s, 0), {270 - 200 * 0.72f, 480 + 300 * 0.72f, 0}, 1e-2f));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(item, s, cam));
    // The item is 50 units wide, so it reaches 18 pixels from its centre; 40 pixels to the side is
    // clearly outside.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(item, s + Vector2(40, 0), cam));
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// Checks the shipped scene file rather than a layout built in code, so renaming the canvas or its
// camera there breaks this test.
TEST_F(UITest, TheStartSceneHasTheCanvasAndItsCamera) {
    ASSERT_TRUE(LoadScene("Scenes/Start.scene"));
    GameObject* ui = GameObject::Find("UILayer");
    ASSERT_NE(ui, nullptr);
    Canvas* c = ui->GetComponent<Canvas>();
    ASSERT_NE(c, nullptr);
    GameObject* camGo = GameObject::Find("UILayer/Camera");
    ASSERT_NE(camGo, nullptr);
    EXPECT_EQ(c->eventCamera(), camGo->GetComponent<Camera>());
    // Runs a frame first, so the canvas has been laid out before its size and the camera position
    // are read.
    Step();
    EXPECT_NEAR(RectTransform::Of(ui)->rect().width, 750.0f, 1e-2f);
    EXPECT_TRUE(Near(camGo->transform()->position(), {0, 0, -100}));
    // A point in the middle of the screen is the middle of the canvas.
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform::Of(ui), {270, 480},
                                                                         c->eventCamera(), local));
    EXPECT_TRUE(Near(Vector3(local, 0), {0, 0, 0}));
}

}  // namespace
}  // namespace uitest
