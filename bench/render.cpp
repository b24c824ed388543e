// Draw-list build of a heavy battle-like frame: 100 balls, 500 small boxes (bullets),
// 60 coins and 200 canvas quads. Reports time per frame, draw calls and heap allocations per
// frame (which must be zero once the frame's lists have grown to size).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "AllocCounter.h"

using namespace engine;

namespace {

// Fills a world with renderers and a hand-made canvas, then measures how long RenderSystem::Build
// takes to turn it into a draw list. Scene owns the materials and installs the canvas callback,
// and its destructor takes both the callback and the world down. BuildFrame reuses one DrawList
// for all builds, and ten builds before the timed loop let its storage grow.
struct Scene {
    // Renderers hold plain pointers to these. The reset in the destructor's body runs before
    // members are destroyed, so the materials outlive the objects that use them.
    Material ball{"Lit"}, bullet{"Unlit/Color"}, coin{"Lit"};
    std::vector<UIDrawList>* canvases = nullptr;
    Camera* ui = nullptr;

    MeshRenderer* Add(PrimitiveType t, const Vector3& pos, const Vector3& scale, Material* m, int layer) {
        GameObject* go = GameObject::Create("obj");
        go->set_layer(layer);
        go->transform()->set_position(pos);
        go->transform()->set_localScale(scale);
        go->AddComponent<MeshFilter>()->set_sharedMesh(Mesh::Primitive(t));
        auto* r = go->AddComponent<MeshRenderer>();
        r->set_sharedMaterial(m);
        return r;
    }

    // layerCameras: the balls' own cameras, one per render layer 9..30, as in battle.
    explicit Scene(bool layerCameras) {
        // Restarts the random sequence, so both benchmarks get the same positions and sizes.
        Random::InitState(1);
        GameObject* main = GameObject::Create("Main Camera");
        main->transform()->set_position({0, 5, -15});
        auto* cam = main->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        // (1 << 22) - 1 is 22 set bits; shifted by 9 they cover layers 9 to 30, which are removed
        // here because each has its own camera. Layer 5 is left out in both cases, as the canvas
        // camera draws it.
        cam->cullingMask = layerCameras ? ~(((1 << 22) - 1) << 9) & ~(1 << 5) : ~(1 << 5);
        if (layerCameras)
            for (int l = 9; l <= 30; ++l) {
                GameObject* go = GameObject::Create("LayerCamera");
                go->transform()->set_position({0, 5, -15});
                auto* c = go->AddComponent<Camera>();
                c->depth = float(l);
                c->cullingMask = 1 << l;
                // Clears depth but not colour, so what earlier cameras drew stays visible beneath
                // this layer.
                c->clearFlags = CameraClearFlags::Depth;
            }
        GameObject* uiGo = GameObject::Create("UICamera");
        ui = uiGo->AddComponent<Camera>();
        // Above the highest layer camera's 30, so the canvas comes last.
        ui->depth = 100;
        ui->cullingMask = 1 << 5;
        ui->clearFlags = CameraClearFlags::Depth;
        // With layer cameras, ball 0 goes to layer 9, ball 21 to layer 30 and ball 22 to layer 9
        // again. Layers 9 to 20 get five balls each and the others four.
        for (int i = 0; i < 100; ++i)
            Add(PrimitiveType::Sphere, {Random::Range(-4.0f, 4.0f), Random::Range(0.0f, 12.0f), 0}, Vector3(Random::Range(0.5f, 2.0f)),
                &ball, layerCameras ? 9 + i % 22 : 0);
        for (int i = 0; i < 500; ++i)
            Add(PrimitiveType::Cube, {Random::Range(-4.0f, 4.0f), Random::Range(-2.0f, 12.0f), 0}, Vector3(0.15f), &bullet, 0);
        for (int i = 0; i < 60; ++i)
            Add(PrimitiveType::Cylinder, {Random::Range(-4.0f, 4.0f), Random::Range(0.0f, 10.0f), 0}, {0.3f, 0.03f, 0.3f}, &coin, 0);
        Camera* uiCam = ui;
        RenderSystem::SetCanvasProvider([uiCam](std::vector<UIDrawList>& lists) {
            // The widget module refills its canvas every frame, reusing the storage.
            lists.resize(1);
            UIDrawList& l = lists[0];
            l.Clear();
            l.camera = uiCam;
            for (uint32_t q = 0; q < 200; ++q) {
                // Twenty quads per row: quad 45 is in column 5 of row 2, at x = 135 and y = 180.
                float x = float(q % 20) * 27.0f, y = float(q / 20) * 90.0f;
                // The index of this quad's first corner, read before the corners are added. For
                // quad 45 it is 180, and the two triangles are 180, 181, 182 and 180, 182, 183.
                uint32_t b = uint32_t(l.vertices.size());
                l.vertices.push_back({{x, y, 0}, {0, 0}, Color::White()});
                l.vertices.push_back({{x, y + 20, 0}, {0, 1}, Color::White()});
                l.vertices.push_back({{x + 20, y + 20, 0}, {1, 1}, Color::White()});
                l.vertices.push_back({{x + 20, y, 0}, {1, 0}, Color::White()});
                l.indices.insert(l.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
            }
            // Two textures alternate in runs of 50 quads: four canvas batches.
            for (uint32_t k = 0; k < 4; ++k) {
                UIDrawCmd c;
                // Fifty quads of six indices make 300, so the four commands cover all 1200 indices
                // without gap or overlap.
                c.firstIndex = k * 300;
                c.indexCount = 300;
                l.commands.push_back(c);
            }
        });
    }
    ~Scene() {
        // The callback holds a pointer to the canvas camera, so it is removed before the world
        // that owns the camera is reset.
        RenderSystem::SetCanvasProvider(nullptr);
        App::ResetWorld();
    }
};

void BuildFrame(benchmark::State& state, bool layerCameras) {
    Screen::SetResolution(540, 960);
    Scene scene(layerCameras);
    DrawList list;
    for (int i = 0; i < 10; ++i) RenderSystem::Build(list);  // lists grow to size
    uint64_t before = g_allocs.load();
    for (auto _ : state) {
        RenderSystem::Build(list);
        // Makes the result count as used, so the build cannot be optimised away.
        benchmark::DoNotOptimize(list.commands.data());
    }
    uint64_t allocs = g_allocs.load() - before;
    state.counters["allocs_per_frame"] = double(allocs) / double(state.iterations());
    // These figures come from the last build; nothing in the scene moves, so it stands for the
    // others.
    state.counters["draw_calls"] = list.stats.drawCalls;
    state.counters["batches"] = list.stats.batches;
    state.counters["renderers"] = list.stats.renderers;
    state.counters["cameras"] = list.stats.cameras;
    state.counters["triangles"] = double(list.stats.triangles);
}

void BM_DrawListOneCamera(benchmark::State& s) { BuildFrame(s, false); }
// The same objects seen by 24 cameras, namely the main one, 22 for the layers and the canvas one,
// against two in the benchmark above.
void BM_DrawListLayerCameras(benchmark::State& s) { BuildFrame(s, true); }
BENCHMARK(BM_DrawListOneCamera)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawListLayerCameras)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
