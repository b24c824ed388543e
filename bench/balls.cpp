// A full field: 100 live balls bouncing (and touching one another), one frame per iteration.
#include <benchmark/benchmark.h>

#include "battle/balls/BallBuffMgr.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "bench/BenchSupport.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "framework/core/EventMgr.h"

using namespace engine;

namespace {

void Boot() {
    AppOptions o = vt_bench::HeadlessOptions();
    o.hasSeed = true;
    o.seed = 7;
    vt_bench::BootFresh(o);
    EventMgr::ResetForTests();
    BallMgr::pool.clear();
    BallBuffMgr::iceDebuffDic.clear();
}

void BM_LiveBalls(benchmark::State& state) {
    Boot();
    BattleControl::SetGameState(BattleModel::GAME_STATE::PLAYING);
    BattleModel::Instance()->MouseUping = false;
    GameObject* gameMain = GameObject::Create("GameMain");
    auto* mgr = gameMain->AddComponent<BallMgr>();
    gameMain->AddComponent<BallBuffMgr>();
    Random::InitState(11);
    for (int i = 0; i < state.range(0); ++i) {
        BallData d;
        d.movingCenter = false;
        d.speedy = Random::Range(-0.1f, 0.1f);
        const Vector3 at(Random::Range(-4.0f, 4.0f), Random::Range(1.0f, 12.0f), 0.0f);
        // Hit points far beyond anything the frames could take: the field stays full.
        mgr->CreateBall("NormalBall", at, 1 + i % 4, 1000000, &d);
    }
    // Let the slow motion settle and the first landings happen.
    App::StepFrames(120, 1.0 / 60.0);
    for (auto _ : state) App::Step(1.0 / 60.0);
    state.counters["balls"] = double(mgr->balls.size());
    state.counters["ns_per_frame"] = vt_bench::NsPerFrame(double(state.iterations()));
    App::ResetWorld();
}
BENCHMARK(BM_LiveBalls)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
