// The headless half of the renderer: which renderers each camera draws, in what order, how
// they batch, and what the frame counts.
#include <memory>

#include "RenderFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"

namespace vt_render {
namespace {

// Fills a scene with cameras, meshes, canvases, lights or effects, has the renderer build its draw
// list without a window, and reads the result. A list holds one pass for each camera, the commands
// with their instances, the canvases, the blits and the frame's counts. Most tests call Build
// themselves; the last one steps the application and expects the list to be built on the way.
// Commands are told apart by the address of their material, so the materials must outlive the list
// that names them. Where a test builds twice, it is done with the first list before it asks for
// the second.
class RenderDrawList : public RenderFixture {};

TEST_F(RenderDrawList, EachCameraDrawsOnlyTheLayersOfItsMaskInDepthOrder) {
    Material mat("Lit");
    // Created out of order: the list follows depth, not creation.
    MakeCamera("layer10", {0, 0, -10}, 12, 1 << 10, CameraClearFlags::Depth);
    // Everything except layers 9 and 10, so of the four meshes this camera gets just the ground.
    MakeCamera("main", {0, 0, -10}, 0, ~((1 << 9) | (1 << 10)), CameraClearFlags::SolidColor);
    MakeCamera("layer9", {0, 0, -10}, 11, 1 << 9, CameraClearFlags::Depth);
    MakeMesh("ground", PrimitiveType::Cube, {0, -2, 0}, &mat, 0);
    MakeMesh("ball9", PrimitiveType::Sphere, {0, 0, 0}, &mat, 9);
    MakeMesh("ball10a", PrimitiveType::Sphere, {1, 0, 0}, &mat, 10);
    MakeMesh("ball10b", PrimitiveType::Sphere, {-1, 0, 0}, &mat, 10);

    const DrawList& l = Build();
    // Stops on a wrong count, because the loop below indexes the passes.
    ASSERT_EQ(l.passes.size(), 3u);
    struct Expect {
        const char* camera;
        CameraClearFlags clear;
        int renderers;
        PrimitiveType mesh;
    } table[] = {{"main", CameraClearFlags::SolidColor, 1, PrimitiveType::Cube},
                 {"layer9", CameraClearFlags::Depth, 1, PrimitiveType::Sphere},
                 {"layer10", CameraClearFlags::Depth, 2, PrimitiveType::Sphere}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(table[i].camera);
        const CameraPass& p = l.passes[i];
        EXPECT_EQ(p.camera->gameObject()->name(), table[i].camera);
        EXPECT_EQ(p.clear, table[i].clear);
        EXPECT_EQ(p.stats.renderers, table[i].renderers);
        for (auto* c : Commands(l, i)) EXPECT_EQ(c->mesh, Mesh::Primitive(table[i].mesh));
    }
    EXPECT_EQ(l.stats.cameras, 3);
    // 1 + 1 + 2: the masks do not overlap, so no mesh is counted for two cameras.
    EXPECT_EQ(l.stats.renderers, 4);
}

TEST_F(RenderDrawList, RepeatedMeshesWithOneMaterialBecomeOneInstancedBatch) {
    // Three materials of one shader. The odd ball shares both mesh and shader with the ten, so
    // what keeps it apart is the material object itself.
    Material ballMat("Lit"), boxMat("Lit"), other("Lit");
    MakeCamera("main", {0, 0, -20});
    for (int i = 0; i < 10; ++i) MakeMesh("ball", PrimitiveType::Sphere, {float(i) - 5.0f, 1, 0}, &ballMat);
    for (int i = 0; i < 5; ++i) MakeMesh("box", PrimitiveType::Cube, {float(i) - 2.0f, -1, 0}, &boxMat);
    MakeMesh("odd ball", PrimitiveType::Sphere, {0, 3, 0}, &other);
    const DrawList& l = Build();
    auto cmds = Commands(l, 0);
    ASSERT_EQ(cmds.size(), 3u);
    int balls = 0, boxes = 0, odd = 0;
    // Matched by material and not by position, as the order of the batches is not the point here.
    for (auto* c : cmds) {
        if (c->material == &ballMat) balls = int(c->instanceCount);
        if (c->material == &boxMat) boxes = int(c->instanceCount);
        if (c->material == &other) odd = int(c->instanceCount);
    }
    EXPECT_EQ(balls, 10);
    EXPECT_EQ(boxes, 5);
    EXPECT_EQ(odd, 1);
    // Asked from the mesh, so a finer sphere would not break the count.
    const int64_t sphereTris = int64_t(Mesh::Primitive(PrimitiveType::Sphere)->triangleCount());
    const int64_t cubeTris = int64_t(Mesh::Primitive(PrimitiveType::Cube)->triangleCount());
    EXPECT_EQ(l.stats.batches, 3);
    EXPECT_EQ(l.stats.drawCalls, 3);
    EXPECT_EQ(l.stats.renderers, 16);
    EXPECT_EQ(l.stats.instances, 16);
    // Triangles count for each instance, not for each batch: ten balls and the odd one, and five
    // boxes.
    EXPECT_EQ(l.stats.triangles, 11 * sphereTris + 5 * cubeTris);
}

TEST_F(RenderDrawList, OpaqueGoesNearestFirstAndTransparentFarthestFirst) {
    Material nearMat("Lit"), farMat("Lit"), glassA("Transparent"), glassB("Transparent");
    MakeCamera("main", {0, 0, -10});
    MakeMesh("far", PrimitiveType::Sphere, {0, 0, 30}, &farMat);
    // Created farther one first, so the order checked below can come only from sorting. Seen from
    // z = -10 the cubes are 15 and 11 away and the far sphere 40.
    MakeMesh("near2", PrimitiveType::Cube, {0, 0, 5}, &nearMat);
    MakeMesh("near1", PrimitiveType::Cube, {0, 0, 1}, &nearMat);
    // Transparent quads at z 5, 15, 10 with alternating materials by depth: 15 (A), 10 (B), 5 (A).
    MakeMesh("glass5", PrimitiveType::Quad, {0, 0, 5}, &glassA);
    MakeMesh("glass15", PrimitiveType::Quad, {0, 0, 15}, &glassA);
    MakeMesh("glass10", PrimitiveType::Quad, {0, 0, 10}, &glassB);

    const DrawList& l = Build();
    auto cmds = Commands(l, 0);
    ASSERT_EQ(cmds.size(), 5u);
    // Opaque: the cube group (nearest 1) before the far sphere; inside it nearest first.
    EXPECT_EQ(cmds[0]->material, &nearMat);
    ASSERT_EQ(cmds[0]->instanceCount, 2u);
    EXPECT_FLOAT_EQ(InstancePos(l, *cmds[0], 0).z, 1.0f);
    EXPECT_FLOAT_EQ(InstancePos(l, *cmds[0], 1).z, 5.0f);
    EXPECT_EQ(cmds[1]->material, &farMat);
    // Transparent after all opaque, far to near, never merged across a different material.
    const float expectZ[] = {15, 10, 5};
    // The quads at 15 and 5 share a material but stay two commands: merged, the one at 5 would be
    // drawn before the one at 10 behind it and blend wrongly.
    const Material* expectMat[] = {&glassA, &glassB, &glassA};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cmds[size_t(2 + i)]->material, expectMat[i]);
        EXPECT_FLOAT_EQ(InstancePos(l, *cmds[size_t(2 + i)], 0).z, expectZ[i]);
    }
}

TEST_F(RenderDrawList, NeighbouringTransparentDrawsOfOneStateMerge) {
    Material glass("Transparent");
    MakeCamera("main", {0, 0, -10});
    // Neither near to far nor far to near, so creation order cannot pass for the sorted one.
    for (float z : {3.0f, 9.0f, 6.0f}) MakeMesh("glass", PrimitiveType::Quad, {0, 0, z}, &glass);
    const DrawList& l = Build();
    auto cmds = Commands(l, 0);
    ASSERT_EQ(cmds.size(), 1u);
    ASSERT_EQ(cmds[0]->instanceCount, 3u);
    // Merging keeps the order: inside the one command the instances still run from far to near.
    EXPECT_FLOAT_EQ(InstancePos(l, *cmds[0], 0).z, 9.0f);
    EXPECT_FLOAT_EQ(InstancePos(l, *cmds[0], 2).z, 3.0f);
}

TEST_F(RenderDrawList, OutOfViewDisabledAndInactiveRenderersAreNotDrawn) {
    Material mat("Lit");
    MakeCamera("main", {0, 0, -10});
    MakeMesh("behind", PrimitiveType::Cube, {0, 0, -30}, &mat);
    MakeMesh("far right", PrimitiveType::Cube, {500, 0, 0}, &mat);
    auto* off = MakeMesh("off", PrimitiveType::Cube, {0, 0, 0}, &mat);
    auto* hidden = MakeMesh("hidden", PrimitiveType::Cube, {1, 0, 0}, &mat);
    // Two ways to be left out: the renderer alone is disabled, or its whole object is inactive.
    off->set_enabled(false);
    hidden->gameObject()->SetActive(false);
    const DrawList& l = Build();
    EXPECT_EQ(l.stats.renderers, 0);
    // Counts the two that the view test rejected, one 20 behind the camera and one far to the
    // side. The disabled and the inactive one never get that far.
    EXPECT_EQ(l.stats.culled, 2);
    EXPECT_TRUE(l.commands.empty());

    off->set_enabled(true);
    hidden->gameObject()->SetActive(true);
    const DrawList& l2 = Build();
    EXPECT_EQ(l2.stats.renderers, 2);
    // Visibility is a result of the frame just built, so it is asked after Build.
    EXPECT_TRUE(off->isVisible());
}

TEST_F(RenderDrawList, CanvasesFollowTheirCameraAndOverlaysComeLast) {
    Camera* world = MakeCamera("main", {0, 0, -10}, 0);
    Camera* ui = MakeCamera("ui", {0, 0, -10}, 5, 1 << 5, CameraClearFlags::Depth);
    // Appends a 10 by 10 square as two triangles, with a draw command of its own.
    auto quad = [](UIDrawList& l, float x, Texture2D* tex) {
        // Taken before the vertices go in, so the indices point at this square's own corners: a
        // second one in the same list gets 4, 5, 6 and 4, 6, 7.
        uint32_t b = uint32_t(l.vertices.size());
        for (Vector2 p : {Vector2(x, 0), Vector2(x, 10), Vector2(x + 10, 10), Vector2(x + 10, 0)})
            l.vertices.push_back({Vector3(p, 0), Vector2(0), Color::White()});
        l.indices.insert(l.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        UIDrawCmd c;
        c.texture = tex;
        // The six indices are already in, hence the step back to the first of them.
        c.firstIndex = uint32_t(l.indices.size()) - 6;
        c.indexCount = 6;
        l.commands.push_back(c);
    };
    Texture2D a(2, 2), b(2, 2);
    // The lambda refers to locals of this test, so it must not be called once the test has
    // returned.
    RenderSystem::SetCanvasProvider([&](std::vector<UIDrawList>& lists) {
        lists.resize(3);
        // resize keeps what existing lists hold, so a second call would pile new squares on the
        // old without this.
        for (auto& l : lists) l.Clear();
        lists[0].camera = ui;
        lists[0].sortingOrder = 2;
        quad(lists[0], 0, &a);
        quad(lists[0], 20, &b);
        lists[1].camera = nullptr;  // overlay
        quad(lists[1], 40, &a);
        lists[2].camera = ui;
        // Filled last but sorted first, so the order of filling cannot pass for the sorting order.
        lists[2].sortingOrder = -1;
        quad(lists[2], 60, &a);
    });
    const DrawList& l = Build();
    ASSERT_EQ(l.passes.size(), 2u);
    EXPECT_EQ(l.passes[0].camera, world);
    // The main camera has no canvas naming it, so its pass stays empty.
    EXPECT_EQ(l.passes[0].canvasCount, 0u);
    ASSERT_EQ(l.passes[1].canvasCount, 2u);
    // Lower sorting order first.
    EXPECT_EQ(l.canvases[l.passes[1].firstCanvas]->sortingOrder, -1);
    EXPECT_EQ(l.canvases[l.passes[1].firstCanvas + 1]->sortingOrder, 2);
    ASSERT_EQ(l.overlayCount, 1u);
    EXPECT_EQ(l.canvases[l.firstOverlay]->camera, nullptr);
    // Two for the first list, whose squares use different textures, and one for each of the other
    // two. There are no meshes, so the total draw calls are the same 4, and four squares make 8
    // triangles.
    EXPECT_EQ(l.stats.uiDrawCalls, 4);
    EXPECT_EQ(l.stats.drawCalls, 4);
    EXPECT_EQ(l.stats.triangles, 8);
}

// An effect that records what it was handed and draws through its material.
class RecordingEffect : public ImageEffect {
    VT_COMPONENT(RecordingEffect)
public:
    // Notes the pair before drawing, so the test can follow the chain afterwards. A null dst
    // stands for the camera's own output.
    void OnRenderImage(RenderTexture* src, RenderTexture* dst) override {
        seen.push_back({src, dst});
        Graphics::Blit(src, dst, &material);
    }
    Material material{"Unlit/Texture"};
    // Plain pointers that are compared and never followed; the effect does not own the images.
    // There is one entry for each call.
    std::vector<std::pair<RenderTexture*, RenderTexture*>> seen;
};

TEST_F(RenderDrawList, ImageEffectsChainFromTheCameraImageToItsOutput) {
    Camera* cam = MakeCamera("main", {0, 0, -10});
    // Asking for depth here is what the pass must report as depthTexture.
    cam->depthTextureMode = DepthTextureMode::Depth;
    auto* first = cam->gameObject()->AddComponent<RecordingEffect>();
    auto* second = cam->gameObject()->AddComponent<RecordingEffect>();
    const DrawList& l = Build();
    const CameraPass& p = l.passes.at(0);
    // With effects on, the camera cannot draw straight to its output and gets an image of the full
    // screen size instead.
    ASSERT_NE(p.target, nullptr);
    EXPECT_EQ(p.target->width, 540);
    EXPECT_EQ(p.target->height, 960);
    EXPECT_TRUE(p.depthTexture);
    ASSERT_EQ(first->seen.size(), 1u);
    ASSERT_EQ(second->seen.size(), 1u);
    EXPECT_EQ(first->seen[0].first, p.target);
    ASSERT_NE(first->seen[0].second, nullptr);
    EXPECT_NE(first->seen[0].second, p.target);
    // What the first effect wrote is what the second reads.
    EXPECT_EQ(second->seen[0].first, first->seen[0].second);
    EXPECT_EQ(second->seen[0].second, nullptr);  // the last one writes the camera's output
    ASSERT_EQ(p.blitCount, 2u);
    // The blit keeps the address of the effect's own material, which also proves that the second
    // blit came from the second effect.
    EXPECT_EQ(l.blits[p.firstBlit + 1].material, &second->material);
    EXPECT_EQ(l.stats.blits, 2);

    // Switched off: the camera draws straight to the screen again.
    first->set_enabled(false);
    second->set_enabled(false);
    const DrawList& l2 = Build();
    EXPECT_EQ(l2.passes.at(0).target, nullptr);
    EXPECT_EQ(l2.stats.blits, 0);
}

TEST_F(RenderDrawList, BlitOutsideAnEffectIsRefusedWithAWarning) {
    RenderLog log;
    Texture2D src(4, 4);
    // Called from the test body and not from within OnRenderImage, so there is no camera image for
    // it to belong to. It must leave no blit behind for the next frame.
    RenderSystem::Blit(&src, nullptr);
    MakeCamera("main", {0, 0, -10});
    EXPECT_EQ(Build().stats.blits, 0);
    EXPECT_TRUE(log.Has("Graphics.Blit"));
}

TEST_F(RenderDrawList, LightAndFogReachTheFrame) {
    MakeCamera("main", {0, 0, -10});
    GameObject* sun = GameObject::Create("sun");
    // A light shines along its forward axis, +z when unturned; a quarter turn about x takes that
    // to -y.
    sun->transform()->set_eulerAngles({90, 0, 0});  // pointing straight down
    auto* light = sun->AddComponent<Light>();
    light->color = Color(1, 0.5f, 0.25f);
    light->intensity = 2.0f;
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 3;
    RenderSettings::fogEndDistance = 40;
    const Environment& e = Build().environment;
    ASSERT_TRUE(e.hasLight);
    EXPECT_NEAR(e.lightDirection.y, -1.0f, 1e-5f);
    // The frame gets colour times intensity: 1 * 2 = 2 for red and 0.25 * 2 = 0.5 for blue. Values
    // above 1 are not cut off.
    EXPECT_FLOAT_EQ(e.lightColor.r, 2.0f);
    EXPECT_FLOAT_EQ(e.lightColor.b, 0.5f);
    EXPECT_TRUE(e.fog);
    EXPECT_FLOAT_EQ(e.fogStart, 3);
    EXPECT_FLOAT_EQ(e.fogEnd, 40);
    light->set_enabled(false);
    // A disabled light counts as none at all, not as a black one.
    EXPECT_FALSE(Build().environment.hasLight);
}

TEST_F(RenderDrawList, OwnMaterialCopiesLeaveTheSharedOneAndSplitTheBatch) {
    Material shared("Lit");
    shared.set_color(Color::White());
    MakeCamera("main", {0, 0, -10});
    auto* a = MakeMesh("a", PrimitiveType::Sphere, {-1, 0, 0}, &shared);
    auto* b = MakeMesh("b", PrimitiveType::Sphere, {1, 0, 0}, &shared);
    EXPECT_EQ(Build().stats.batches, 1);
    // The first call to material() makes a private copy and puts it on the renderer, so later
    // changes stay off the other sphere.
    Material* own = a->material();
    own->set_color(Color::Red());
    EXPECT_NE(own, &shared);
    EXPECT_EQ(a->material(), own);  // asked again: the same copy
    EXPECT_EQ(shared.color(), Color::White());
    // Read through sharedMaterial(), which makes no copy; material() would give this sphere one
    // too and change what is being tested.
    EXPECT_EQ(b->sharedMaterial(), &shared);
    EXPECT_EQ(Build().stats.batches, 2);

    // A copy of the object shares the original's copy until it asks for its own.
    GameObject* clone = Instantiate(a->gameObject());
    auto* cr = clone->GetComponent<MeshRenderer>();
    // Has to come before the next line, where material() gives the clone a copy of its own.
    EXPECT_EQ(cr->sharedMaterial(), own);
    EXPECT_NE(cr->material(), own);
    // The new copy starts from the red one it replaces, not from the white original.
    EXPECT_EQ(cr->material()->color(), Color::Red());
}

TEST_F(RenderDrawList, TheRenderPhaseBuildsTheFrameListEveryStep) {
    AppOptions o;
    o.headless = true;
    App::Boot(o);
    Material mat("Lit");
    MakeCamera("main", {0, 0, -10});
    MakeMesh("box", PrimitiveType::Cube, {0, 0, 0}, &mat);
    // No Build here: the step itself must run the render phase, even without a window.
    App::Step(1.0 / 60.0);
    EXPECT_EQ(RenderSystem::stats().renderers, 1);
    // Kept as a number, because the next step moves the counter on.
    int frame = RenderSystem::drawList().frame;
    App::Step(1.0 / 60.0);
    EXPECT_EQ(RenderSystem::drawList().frame, frame + 1);
}

VT_REGISTER_COMPONENT(RecordingEffect)

}  // namespace
}  // namespace vt_render
