// Camera components: the turning display, the field-of-view fit, the mesh merge and the
// two image effects, stepped headless.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "framework/camera/FogWithDepthTexture.h"
#include "framework/camera/ImageEffect_BrokenScreen.h"
#include "framework/camera/MinMap.h"
#include "framework/camera/TaskelMergeMesh.h"
#include "framework/camera/TaskelSmoothUi3DCamera.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// World for the camera tests, with a portrait screen of 540x960. Several expected values rest on
// that size, such as the scale 0.5625 = 540 / 960.
class CameraComponents : public vt_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Screen::SetResolution(540, 960);
    }
    void TearDown() override {
        // The field-of-view test leaves the screen at 0x0, so the size is restored here as well.
        Screen::SetResolution(540, 960);
        WorldTest::TearDown();
    }
    Camera* MakeCamera(const Vector3& pos = Vector3(0, 0, -10)) {
        GameObject* go = GameObject::Create("cam");
        go->transform()->set_position(pos);
        return go->AddComponent<Camera>();
    }
    // Builds a cube whose position is relative to its parent. The material is passed by address;
    // as a fixture member it is still alive while TearDown clears the world.
    GameObject* Cube(const std::string& name, GameObject* parent, const Vector3& local) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->set_localPosition(local);
        go->AddComponent<MeshFilter>()->set_sharedMesh(Mesh::Primitive(PrimitiveType::Cube));
        go->AddComponent<MeshRenderer>()->set_sharedMaterial(&grey);
        return go;
    }
    // The blits of the first camera pass of the frame last built.
    std::vector<BlitCommand> Blits() {
        const DrawList& l = RenderSystem::drawList();
        std::vector<BlitCommand> out;
        if (l.passes.empty()) return out;
        const CameraPass& p = l.passes[0];
        // A pass stores only a range into the frame's common blit list, hence the offset by
        // firstBlit. The commands are copied, but the materials they point to are not.
        for (uint32_t i = 0; i < p.blitCount; ++i) out.push_back(l.blits[p.firstBlit + i]);
        return out;
    }
    Material grey{"Lit"};
};

// Angles beyond a full turn are moved by 360 once, then cut to the limits: -400 becomes -40, and
// 370 becomes 10. 200 lies within a full turn, so it isn't wrapped to -160 but cut to 90. -800
// becomes -440, which the wide limits let stand.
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
    // 90 frames last 1.5 s at the first frame time and 3 s at the second. A turn scaled by time
    // would give two different angles and fail one of the passes.
    for (double dt : {1.0 / 60.0, 1.0 / 30.0}) {
        GameObject* go = GameObject::Create("tank_show");
        const Quaternion start = Quat::Euler(20.0f, 45.0f, 0.0f);
        go->transform()->set_rotation(start);
        auto* turn = go->AddComponent<TaskelSmoothUi3DCamera>();
        Step(90, dt);
        // Multiplying on the right turns about the object's own z axis; on the left it would turn
        // about the world's. The direction is negative.
        const Quaternion expected = start * Quat::Euler(0.0f, 0.0f, -90.0f);
        // The angle between the rotations is compared instead of their components, with room for
        // the rounding of 90 small turns.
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
    // 300 degrees is the same tilt as -60, but it lies within a full turn and so isn't wrapped. It
    // is cut to the upper limit of 90.
    EXPECT_FLOAT_EQ(turn->y, 90.0f);
    EXPECT_FLOAT_EQ(turn->targetY, 90.0f);
}

// The design's 9:16 fills the screen's width, never below 10 degrees. In whole numbers a
// portrait screen's ratio would be 0 and the formula would divide by it.
TEST_F(CameraComponents, MinMapFitsTheFieldOfViewToTheScreen) {
    // The expected angles are 10 times the screen's height/width over the design's 16/9, with 10
    // as the floor. For 1080x2400 that is 10 * 2.2222 / 1.7778 = 12.5. For 768x1024 it would be
    // 7.5, which is raised to 10.
    struct Case {
        int w, h;
        float fov;
    } cases[] = {{540, 960, 10.0f}, {1080, 2400, 12.5f}, {768, 1024, 10.0f}, {1125, 2436, 12.18f}};
    for (const Case& c : cases) {
        Screen::SetResolution(c.w, c.h);
        Camera* cam = MakeCamera();
        // Differs from all the expected results, so a component that did nothing would fail.
        cam->fieldOfView = 60.0f;
        // The camera is handed over before the first step, in which the fit is expected to happen.
        cam->gameObject()->AddComponent<MinMap>()->cam = cam;
        Step(1);
        EXPECT_NEAR(cam->fieldOfView, c.fov, 0.01f) << c.w << "x" << c.h;
        Object::DestroyImmediate(cam->gameObject());
    }
    // No screen yet: the camera keeps its view rather than an infinite one.
    Screen::SetResolution(0, 0);
    Camera* cam = MakeCamera();
    cam->fieldOfView = 60.0f;
    cam->gameObject()->AddComponent<MinMap>()->cam = cam;
    Step(1);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
}

// The longer side gets 1 and the other its share of it: 540x960 gives x = 540 / 960 = 0.5625 and y
// = 1. The text line prints a whole number without decimals, and it has a space and a tab between
// the two parts.
TEST(BrokenScreenScales, ShorterSideGetsOneAndTheLineShowsBoth) {
    struct Case {
        int w, h;
        float x, y;
        const char* line;
    } cases[] = {
        {540, 960, 0.5625f, 1.0f, "scaleX:-------0.5625 \tscaleY:-------1"},
        {960, 540, 1.0f, 0.5625f, "scaleX:-------1 \tscaleY:-------0.5625"},
        {512, 512, 1.0f, 1.0f, "scaleX:-------1 \tscaleY:-------1"},
    };
    for (const Case& c : cases) {
        float x = 0, y = 0;
        ImageEffect_BrokenScreen::Scales(c.w, c.h, x, y);
        EXPECT_FLOAT_EQ(x, c.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(ImageEffect_BrokenScreen::ScaleLine(x, y), c.line);
    }
}

TEST_F(CameraComponents, BrokenScreenDrawsThroughItsMaterialAndLogsEveryFrame) {
    Camera* cam = MakeCamera();
    auto* crack = cam->gameObject()->AddComponent<ImageEffect_BrokenScreen>();
    Texture2D bump(8, 8);
    // The effect receives the address of a local texture, which has to outlive each step that
    // draws with it.
    crack->BumpMap = &bump;
    vt_test::LogCapture log;
    Step(3);
    // The test never sets the shader; the component has to look it up itself.
    ASSERT_NE(crack->BrokenScreenShader, nullptr) << "found by its name";
    EXPECT_EQ(crack->BrokenScreenShader->name, ImageEffect_BrokenScreen::kShaderName);
    int lines = 0;
    // Each comparison adds 0 or 1, so only exact matches count and other log lines don't disturb
    // the sum.
    for (auto& l : log.lines) lines += l.second == "scaleX:-------0.5625 \tscaleY:-------1";
    EXPECT_EQ(lines, 3) << "one line per rendered frame";

    std::vector<BlitCommand> blits = Blits();
    ASSERT_EQ(blits.size(), 1u);
    const Material* m = blits[0].material;
    ASSERT_NE(m, nullptr);
    // The blit must use the component's own material, so the values read below are the ones the
    // effect set for this frame.
    EXPECT_EQ(m, crack->BrokenScreenMaterial());
    EXPECT_EQ(blits[0].pass, 0);
    EXPECT_EQ(blits[0].destination, nullptr);
    EXPECT_FLOAT_EQ(m->GetFloat("_satCount"), 0.17f);
    EXPECT_FLOAT_EQ(m->GetFloat("_scaleX"), 0.5625f);
    EXPECT_FLOAT_EQ(m->GetFloat("_scaleY"), 1.0f);
    EXPECT_EQ(m->GetTexture("_BumpTex"), &bump);

    // Without the map: a plain copy, still logged.
    crack->BumpMap = nullptr;
    // Without this the check below would be met by lines from the earlier frames.
    log.lines.clear();
    Step(1);
    blits = Blits();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].material, nullptr);
    EXPECT_TRUE(log.Contains("scaleX:-------"));

    // Switched off the material goes at once; on again with a map, a new one draws.
    crack->set_enabled(false);
    // Checked without a step in between: the material must be released by the switch itself, not
    // by the next frame.
    EXPECT_EQ(crack->BrokenScreenMaterial(), nullptr);
    crack->BumpMap = &bump;
    crack->set_enabled(true);
    Step(1);
    blits = Blits();
    ASSERT_EQ(blits.size(), 1u);
    // Only non-null is asked for. Comparing with the old pointer would prove nothing, since a new
    // material may be given the same address.
    EXPECT_NE(blits[0].material, nullptr);
}

TEST_F(CameraComponents, BrokenScreenWithoutItsShaderSwitchesItselfOff) {
    Camera* cam = MakeCamera();
    auto* crack = cam->gameObject()->AddComponent<ImageEffect_BrokenScreen>();
    // Works on a copy, because Find hands out a pointer to a shader that others use too; marking
    // that one unsupported would spoil later tests.
    Shader broken = *Shader::Find(ImageEffect_BrokenScreen::kShaderName);
    broken.MarkUnsupported();
    crack->BrokenScreenShader = &broken;
    Step(1);
    EXPECT_FALSE(crack->enabled());
    // Not even a plain copy is issued in the frame that switches the effect off, unlike the case
    // of a missing map, where the copy remains.
    EXPECT_TRUE(Blits().empty());
}

// The shader is judged first: if it is null or unsupported the result is null, even when a
// matching material is passed. With a good shader, a material already on it comes back as the same
// object, and otherwise a different one on that shader is returned.
TEST_F(CameraComponents, CheckShaderAndCreateMaterialTable) {
    auto* fx = MakeCamera()->gameObject()->AddComponent<FogWithDepthTexture>();
    Shader* fog = Shader::Find("ImageEffect/FogWithDepthTexture");
    ASSERT_NE(fog, nullptr);
    Shader unsupported = *fog;
    unsupported.MarkUnsupported();
    // A material refers to its shader by name, so "same" matches the fog shader although it was
    // built separately.
    Material same(fog->name), other("Unlit/Color");
    struct Case {
        const char* what;
        Shader* shader;
        Material* material;
        bool expectNull, expectSame;
    } cases[] = {
        {"no shader", nullptr, &same, true, false},
        {"unsupported shader", &unsupported, &same, true, false},
        {"material already on the shader", fog, &same, false, true},
        {"material on another shader", fog, &other, false, false},
        {"no material yet", fog, nullptr, false, false},
    };
    for (const Case& c : cases) {
        Material* got = fx->CheckShaderAndCreateMaterial(c.shader, c.material);
        if (c.expectNull) {
            EXPECT_EQ(got, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(got, nullptr) << c.what;
        EXPECT_EQ(got == c.material, c.expectSame) << c.what;
        EXPECT_EQ(got->shader, fog->name) << c.what;
    }
}

// A device without image effects.
class NoEffectsFog : public FogWithDepthTexture {
    VT_COMPONENT(NoEffectsFog)
protected:
    // Overriding this one answer is enough to act out such a device; the rest of the fog component
    // runs unchanged.
    bool DeviceSupportsEffects() const override { return false; }
};
VT_REGISTER_COMPONENT(NoEffectsFog)

TEST_F(CameraComponents, UnsupportedDeviceSwitchesTheFogOffWithAWarning) {
    auto* fx = MakeCamera()->gameObject()->AddComponent<NoEffectsFog>();
    // A usable shader is set so that only the device check can be the reason for switching off.
    fx->fogShader = Shader::Find("ImageEffect/FogWithDepthTexture");
    vt_test::LogCapture log;
    Step(1);
    EXPECT_FALSE(fx->enabled());
    EXPECT_TRUE(log.Contains("This platform does not support image effects or render textures."));
    EXPECT_EQ(log.Count(LogType::Warning), 1);
}

TEST_F(CameraComponents, FogRaysAreTheFrustumCornersOneUnitOfDepthForward) {
    Camera* cam = MakeCamera(Vector3(1, 4, -6));
    // The camera is moved, turned and given a near plane of 0.5, so rays left in camera space or
    // scaled to the near plane would fail.
    cam->transform()->set_rotation(Quat::Euler(30.0f, -20.0f, 0.0f));
    cam->fieldOfView = 50.0f;
    cam->nearClipPlane = 0.5f;
    const Matrix4x4 m = FogWithDepthTexture::FrustumCornersRay(*cam);
    const Vector3 forward = cam->transform()->forward();
    // Rows 0 bottom left, 1 bottom right, 2 top right, 3 top left.
    const Vector2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int row = 0; row < 4; ++row) {
        // The matrix is indexed column first, so one ray is gathered across three columns at the
        // same row.
        const Vector3 ray(m[0][row], m[1][row], m[2][row]);
        EXPECT_FLOAT_EQ(m[3][row], 0.0f);
        // The rays aren't unit vectors: their part along the view direction is 1, so they are
        // longer than 1. That lets a depth be multiplied in directly: position + 3 * ray is the
        // point at depth 3 on that corner's line.
        EXPECT_NEAR(glm::dot(ray, forward), 1.0f, 1e-4f) << row;
        // A point one unit ahead along the ray is the corner of the view one unit ahead.
        const Vector3 expected = cam->ViewportToWorldPoint(Vector3(corners[row], 1.0f));
        const Vector3 got = cam->transform()->position() + ray;
        EXPECT_NEAR(glm::length(got - expected), 0.0f, 1e-3f) << row;
    }
}

TEST_F(CameraComponents, FogFrameSetsItsMaterialAndAsksForDepth) {
    Camera* cam = MakeCamera();
    auto* fx = cam->gameObject()->AddComponent<FogWithDepthTexture>();
    // Checked before any step, so adding the component must already request depth. The mask
    // ignores other flags that may be set.
    EXPECT_EQ(cam->depthTextureMode & DepthTextureMode::Depth, DepthTextureMode::Depth);
    // No shader yet: a plain copy.
    Step(1);
    std::vector<BlitCommand> blits = Blits();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].material, nullptr);

    fx->fogShader = Shader::Find("ImageEffect/FogWithDepthTexture");
    fx->fogColor = Color(1, 0, 0, 1);
    fx->fogStart = -1.0f;
    fx->fogEnd = 3.0f;
    fx->fogDensity = 0.5f;
    Step(2);
    blits = Blits();
    ASSERT_EQ(blits.size(), 1u);
    const Material* m = blits[0].material;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m, fx->fogMaterial) << "made once and kept";
    EXPECT_FLOAT_EQ(m->GetFloat("_FogDensity"), 0.5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_FogStart"), -1.0f);
    EXPECT_FLOAT_EQ(m->GetFloat("_FogEnd"), 3.0f);
    EXPECT_EQ(m->GetColor("_FogColor").g, 0.0f);
    const Matrix4x4 rays = m->GetMatrix("_FrustumCornersRay");
    // Can be computed afterwards because the camera hasn't moved since the last step.
    const Matrix4x4 expected = FogWithDepthTexture::FrustumCornersRay(*cam);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(rays[c][r], expected[c][r]);
}

TEST_F(CameraComponents, MergeMeshDrawsTheCubesOnceAndKeepsTheGround) {
    Material* swatch = Resources::Load<Material>(TaskelMergeMesh::kMaterialPath);
    ASSERT_NE(swatch, nullptr);
    Camera* cam = MakeCamera(Vector3(0, 0, -20));
    // The cubes lie about 20 units ahead of the camera, well inside this range, so the draw counts
    // below aren't cut by the far plane.
    cam->farClipPlane = 100.0f;
    GameObject* root = GameObject::Create("scene");
    // The root is placed off the origin on purpose: local and world positions then differ, and a
    // merge in the wrong space shows in the bounds.
    root->transform()->set_position(Vector3(1, 0, 0));
    GameObject* a = Cube("a", root, Vector3(-3, 0, 0));
    GameObject* b = Cube("b", root, Vector3(0, 2, 0));
    GameObject* c = Cube("c", b, Vector3(3, 0, 0));  // a grandchild: merged, switched off with its parent
    // Built like the other cubes and differs only in name and place, yet it must stay out of the
    // merge.
    GameObject* ground = Cube("dimian", root, Vector3(0, -1, 0));
    root->AddComponent<TaskelMergeMesh>();
    Step(1);

    auto* filter = root->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    Mesh* merged = filter->sharedMesh();
    ASSERT_NE(merged, nullptr);
    const size_t cubeVerts = Mesh::Primitive(PrimitiveType::Cube)->vertices.size();
    // The vertices of a, b and c are simply joined, with none shared; a fourth set would mean the
    // ground was merged too.
    EXPECT_EQ(merged->vertices.size(), 3 * cubeVerts);
    // Built where the parts were: x from 1 - 3 - 0.5 to 1 + 3 + 0.5.
    merged->RecalculateBounds();
    // The left edge comes from a, at world x = 1 - 3 = -2. The right edge comes from c, at 1 + 0 +
    // 3 = 4, and the top from b and c at y = 2 plus half a cube.
    EXPECT_NEAR(merged->bounds().min().x, -2.5f, 1e-4f);
    EXPECT_NEAR(merged->bounds().max().x, 4.5f, 1e-4f);
    EXPECT_NEAR(merged->bounds().max().y, 2.5f, 1e-4f);
    auto* renderer = root->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial(), swatch);

    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(c->activeSelf());  // not a direct child: off through its parent
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(ground->activeSelf());
    EXPECT_EQ(ground->GetComponent<MeshRenderer>()->shadowCastingMode, ShadowCastingMode::Off);
    // The merged vertices already hold world positions, so the root has to return to the origin.
    // Had it stayed at x = 1, the offset would count twice and the left edge would be drawn at
    // -1.5 instead of -2.5.
    EXPECT_EQ(root->transform()->position(), Vector3(0.0f));
    EXPECT_LT(Quat::Angle(root->transform()->localRotation(), Quat::Identity()), 1e-4f);

    // One draw for the three cubes, one for the ground.
    Step(1);
    // Counted on a frame after the merge, when the three source cubes are already off. Unmerged,
    // there would be four renderers.
    EXPECT_EQ(RenderSystem::stats().renderers, 2);
    EXPECT_EQ(RenderSystem::stats().drawCalls, 2);
}

// With nothing to merge, the root still gets a filter with a mesh that is empty but not null, and
// the ground is treated as usual: left on, with its shadow off.
TEST_F(CameraComponents, MergeMeshWithOnlyTheGroundGivesAnEmptyMesh) {
    GameObject* root = GameObject::Create("scene");
    GameObject* ground = Cube("dimian", root, Vector3(0, -1, 0));
    root->AddComponent<TaskelMergeMesh>();
    Step(1);
    auto* filter = root->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->sharedMesh(), nullptr);
    EXPECT_TRUE(filter->sharedMesh()->vertices.empty());
    EXPECT_EQ(filter->sharedMesh()->triangleCount(), 0u);
    EXPECT_TRUE(ground->activeSelf());
    EXPECT_EQ(ground->GetComponent<MeshRenderer>()->shadowCastingMode, ShadowCastingMode::Off);
}

}  // namespace
