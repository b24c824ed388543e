// The skills' frame costs, headless, each as a whole world frame:
// - the lightning's bolt redrawn every frame (a fresh 33-point jagged line into the tank's line);
// - 15 missiles homing over 100 balls (the balls cannot die and the missiles' triggers are off,
//   so they keep turning after their targets for the whole run);
// - ten overlapping camera shakes, started again as they end.
// Reports the time of a frame and the heap allocations per frame once warm; for the shakes
// the allocations of starting them (one routine each) are counted apart from the frames.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "BenchSupport.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/feedback/CameraControl.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "battle/skills/GuidedMissile.h"
#include "battle/skills/LightSkill.h"
#include "battle/skills/SkillMgr.h"
#include "battle/skills/SkillType.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/PlayerModel.h"
#include "AllocCounter.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60.0;

// The managers the skills read, a player record past the guide, the battle playing.
struct Field {
    Field() {
        AppOptions o = vt_bench::HeadlessOptions();
        o.hasSeed = true;
        o.seed = 3;
        vt_bench::BootFresh(o);
        EventMgr::ResetForTests();
        model = BattleModel::Instance();
        model->playerModel = std::make_shared<PlayerModel>();
        model->playerModel->isCommonGuide = true;
        BattleControl::SetGameState(BattleModel::GAME_STATE::PLAYING);
        model->MouseUping = true;
        GameObject::Create("GameMain");
        GameObject* mgrs = GameObject::Create("Managers");
        skills = mgrs->AddComponent<SkillMgr>();
        mgrs->AddComponent<PlayerMgr>();
        balls = mgrs->AddComponent<BallMgr>();
    }
    ~Field() {
        App::ResetWorld();
        EventMgr::ResetForTests();
        model->playerModel.reset();
        BattleControl::SetGameState(BattleModel::GAME_STATE::HOME);
    }
    void AddBalls(int n) {
        for (int i = 0; i < n; ++i) {
            BallData d;
            d.movingCenter = false;
            const float x = -4.0f + 8.0f * float(i % 10) / 9.0f;
            const float y = 3.0f + float(i / 10) * 0.9f;
            if (BaseBall* b = balls->CreateBall("NormalBall", {x, y, 0}, 1 + i % 4, 1 << 30, &d)) b->canMove = false;
        }
    }
    BattleModel* model = nullptr;
    SkillMgr* skills = nullptr;
    BallMgr* balls = nullptr;
};

void Report(benchmark::State& state, uint64_t frames, uint64_t allocs) {
    state.counters["frame"] = vt_bench::NsPerFrame(double(frames));
    state.counters["allocs/frame"] = frames ? double(allocs) / double(frames) : 0.0;
}

void BM_LightningBolt(benchmark::State& state) {
    Field field;
    for (auto& row : PlayerMgr::Instance()->tankDic.at(101)) row.AbilityDelay = 1000000;  // no strike
    GameObject* body = GameObject::Create("body");
    body->AddComponent<LineRenderer>();
    field.skills->AddSkill(SkillType::LightSkill, body);
    auto* bolt = body->GetComponent<LightSkill>();
    bolt->StartPosition = Vector3(0.0f, 1.0f, 0.0f);
    bolt->EndPostion = Vector3(1.5f, 9.0f, 0.0f);
    bolt->LineOn();
    for (int i = 0; i < 120; ++i) App::Step(kDt);
    uint64_t frames = 0;
    const uint64_t allocs0 = g_allocs.load();
    for (auto _ : state) {
        App::Step(kDt);
        ++frames;
    }
    Report(state, frames, g_allocs.load() - allocs0);
    state.counters["points"] = double(bolt->linePosList.size());
}
BENCHMARK(BM_LightningBolt)->Unit(benchmark::kNanosecond);

void BM_MissilesHoming(benchmark::State& state) {
    Field field;
    field.AddBalls(100);
    std::vector<GuidedMissile*> missiles;
    for (int i = 0; i < 15; ++i) {
        GameObject* o = field.skills->CreateSkillObj("GuidedMissile", -3.0f + 0.4f * float(i), 1.5f, 0.0f);
        if (!o) continue;
        if (auto* c = o->GetComponent<Collider>()) c->set_enabled(false);
        o->transform()->LookAt(o->transform()->position() + Vector3(0, 1, 0));
        auto* m = o->GetComponent<GuidedMissile>();
        m->OnInit();
        missiles.push_back(m);
    }
    for (int i = 0; i < 120; ++i) App::Step(kDt);
    uint64_t frames = 0;
    const uint64_t allocs0 = g_allocs.load();
    for (auto _ : state) {
        App::Step(kDt);
        ++frames;
    }
    Report(state, frames, g_allocs.load() - allocs0);
    state.counters["missiles"] = double(missiles.size());
    state.counters["balls"] = double(field.balls->balls.size());
}
BENCHMARK(BM_MissilesHoming)->Unit(benchmark::kNanosecond);

void BM_TenCameraShakes(benchmark::State& state) {
    Field field;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform()->set_position({0, 5, -15});
    cam->AddComponent<CameraControl>();
    auto shakeTen = [] {
        for (int i = 0; i < 10; ++i) EventMgr::DispachEvent(EventName::BALL_HIT_WALL);
    };
    for (int i = 0; i < 4; ++i) {  // warm: a few rounds of starts and ends
        shakeTen();
        for (int f = 0; f < 16; ++f) App::Step(kDt);
    }
    uint64_t frames = 0, starts = 0, startAllocs = 0;
    const uint64_t allocs0 = g_allocs.load();
    for (auto _ : state) {
        if (frames % 16 == 0) {  // a 0.25 s shake lasts 15 or 16 frames
            const uint64_t before = g_allocs.load();
            shakeTen();
            startAllocs += g_allocs.load() - before;
            starts += 10;
        }
        App::Step(kDt);
        ++frames;
    }
    Report(state, frames, g_allocs.load() - allocs0 - startAllocs);
    state.counters["allocs/start"] = starts ? double(startAllocs) / double(starts) : 0.0;
}
BENCHMARK(BM_TenCameraShakes)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
