// Frames of a camera with the cracked-glass effect, against the same frame without it: the
// effect logs its scale line on every rendered frame, and that line's cost shows here (with a
// log listener attached, as the log file writer is in the game, and without one).
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "framework/camera/ImageEffect_BrokenScreen.h"

using namespace engine;

namespace {

enum class Effect { None, Crack, CrackListened };

void Frame(benchmark::State& state, Effect effect) {
    vt_bench::BootFresh();
    Screen::SetResolution(540, 960);
    Application::set_echoLog(false);
    GameObject* go = GameObject::Create("Main Camera");
    go->transform()->set_position({0, 5, -15});
    auto* cam = go->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    Material lit("Lit");
    for (int i = 0; i < 100; ++i) {
        GameObject* b = GameObject::Create("ball");
        b->transform()->set_position({float(i % 10) - 4.5f, float(i / 10), 0.0f});
        b->AddComponent<MeshFilter>()->set_sharedMesh(Mesh::Primitive(PrimitiveType::Sphere));
        b->AddComponent<MeshRenderer>()->set_sharedMaterial(&lit);
    }
    Texture2D bump(64, 64);
    if (effect != Effect::None) go->AddComponent<ImageEffect_BrokenScreen>()->BumpMap = &bump;
    uint64_t lines = 0;
    int listener = -1;
    if (effect == Effect::CrackListened)
        listener = Application::AddLogListener([&lines](const std::string&, const std::string&, LogType) { ++lines; });
    App::StepFrames(5, 1.0 / 60.0);
    for (auto _ : state) App::Step(1.0 / 60.0);
    if (listener >= 0) Application::RemoveLogListener(listener);
    state.counters["ns_per_frame"] = vt_bench::NsPerFrame(double(state.iterations()));
    if (effect == Effect::CrackListened)
        state.counters["lines_per_frame"] = double(lines) / double(state.iterations() + 5);
    App::ResetWorld();
}

void BM_FrameWithoutEffect(benchmark::State& s) { Frame(s, Effect::None); }
void BM_FrameWithCrack(benchmark::State& s) { Frame(s, Effect::Crack); }
void BM_FrameWithCrackLogListened(benchmark::State& s) { Frame(s, Effect::CrackListened); }
BENCHMARK(BM_FrameWithoutEffect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithCrack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithCrackLogListened)->Unit(benchmark::kMicrosecond);

// The line alone: formatting both scales and handing it to the log.
void BM_CrackLogLine(benchmark::State& state) {
    vt_bench::BootFresh();
    Application::set_echoLog(false);
    float x = 0, y = 0;
    for (auto _ : state) {
        ImageEffect_BrokenScreen::Scales(540, 960, x, y);
        Debug::Log(ImageEffect_BrokenScreen::ScaleLine(x, y));
    }
}
BENCHMARK(BM_CrackLogLine);

}  // namespace

BENCHMARK_MAIN();
