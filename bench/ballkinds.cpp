// 100 balls of the kinds that act on others, every one armed and searching its neighbours
// every frame (none in reach, so they stay armed): time per frame and heap allocations per
// frame in steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "battle/balls/BallBuffMgr.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/balls/BallType.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "bench/BenchSupport.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "framework/core/EventMgr.h"
#include "AllocCounter.h"

using namespace engine;

namespace {

void BM_ActingKindsArmed(benchmark::State& state) {
    AppOptions o = vt_bench::HeadlessOptions();
    o.hasSeed = true;
    o.seed = 7;
    vt_bench::BootFresh(o);
    EventMgr::ResetForTests();
    BallMgr::pool.clear();
    BallBuffMgr::iceDebuffDic.clear();
    BattleControl::SetGameState(BattleModel::GAME_STATE::PLAYING);
    BattleModel::Instance()->MouseUping = false;
    GameObject* gameMain = GameObject::Create("GameMain");
    auto* mgr = gameMain->AddComponent<BallMgr>();
    gameMain->AddComponent<BallBuffMgr>();

    const std::string_view kinds[] = {BallType::RepulsionBall, BallType::GravityBall, BallType::TransferBall,
                                      BallType::ChangeBall};
    // A grid 1.3 apart: level-1 balls touch below about 1.22, so nobody is in reach.
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        BallData d;
        d.movingCenter = false;
        d.speedx = 0.0f;
        const Vector3 at(-4.55f + 1.3f * float(i % 8), 0.5f + 1.3f * float(i / 8), 0.0f);
        if (BaseBall* b = mgr->CreateBall(kinds[i % 4], at, 1, 1000000, &d)) b->canMove = false;
    }
    App::StepFrames(60 * 7, 1.0 / 60.0);  // every periodic skill armed, every changing ball searching
    int armed = 0;
    for (auto& r : mgr->balls)
        if (r && (r->hasSkill || r->type == BallType::ChangeBall)) ++armed;

    const uint64_t before = g_allocs.load();
    for (auto _ : state) App::Step(1.0 / 60.0);
    const uint64_t allocs = g_allocs.load() - before;
    state.counters["searching"] = double(armed);
    state.counters["allocs_per_frame"] = double(allocs) / double(state.iterations());
    state.counters["ns_per_frame"] = vt_bench::NsPerFrame(double(state.iterations()));
    App::ResetWorld();
}
BENCHMARK(BM_ActingKindsArmed)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
