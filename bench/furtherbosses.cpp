// The beltway boss with 20 time bombs always in flight, their short fuses blowing in chains
// (each blast sets off its neighbours), and the giant stone splintering on every frame (a
// size change, its splinter effect and two balls each time). Reports the CPU time of a whole
// frame and the heap allocations per frame once pools and lists have grown to size.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "battle/balls/BallMgr.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "battle/tank/PlayerMgr.h"
#include "bosses/BeltwayBoss.h"
#include "bosses/BossMgr.h"
#include "bosses/BossSkillBombs.h"
#include "bosses/GiantStoneBoss.h"
#include "engine/core/App.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "framework/core/EventMgr.h"
#include "framework/core/PlayerModel.h"
#include "AllocCounter.h"

using namespace engine;

namespace {

// Builds a small battle around one boss and feeds it a steady artificial load. Field boots the
// engine and sets up the managers, tank and boss, and its destructor undoes the shared state so
// that the two benchmarks can follow each other in one process. Each benchmark overrides some of
// the boss's settings, runs 600 unmeasured frames and reads g_allocs just before the timed loop,
// so warm-up allocations are not counted.
constexpr int kBombs = 20;
constexpr double kDt = 1.0 / 60.0;

class Field {
public:
    explicit Field(const char* boss) {
        AppOptions o;
        o.headless = true;
        o.hasSeed = true;
        o.seed = 11;
        App::Boot(o);
        App::ResetWorld();
        EventMgr::ResetForTests();
        model_ = BattleModel::Instance();
        model_->playerModel = std::make_shared<PlayerModel>();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 5, -15});
        model_->MainCamera = cam->AddComponent<Camera>();
        GameObject::Create("GameMain");
        GameObject* mgrs = GameObject::Create("Managers");
        mgrs->AddComponent<PlayerMgr>();
        mgrs->AddComponent<BallMgr>();
        mgrs->AddComponent<BossMgr>();
        BattleControl::SetGameState(BattleModel::GAME_STATE::PLAYING);
        model_->chapter = 110;
        if (GameObject* tank = PlayerMgr::CreatePlayer()) tank->transform()->set_position({0, -50, 0});  // out of reach
        boss_ = BossMgr::Instance()->CreateBoss(boss, {0.0f, 14.0f, 0.0f}, 1 << 30);
        App::Step(kDt);  // its set-up
    }
    ~Field() {
        App::ResetWorld();
        EventMgr::ResetForTests();
        // The pools are static and outlive this Field. They are emptied along with the world, or
        // the next Field could be handed objects from a world that is gone.
        BeltwayBoss::ResetPools();
        BallMgr::pool.clear();
        model_->playerModel.reset();
        model_->MainCamera.reset();
        BattleControl::SetGameState(BattleModel::GAME_STATE::HOME);
    }
    GameObject* boss_ = nullptr;
    BattleModel* model_ = nullptr;
};

void BM_BeltwayTwentyBombsChaining(benchmark::State& state) {
    Field f("BeltwayBoss");
    auto* b = f.boss_->GetComponent<BeltwayBoss>();
    b->_isTimebomb = false;
    b->set_IsTriggerBomb(false);
    // Counts each bomb since the start and also picks the next bomb's place in the grid.
    uint64_t thrown = 0;
    auto topUp = [&] {
        // Tops the list up to kBombs: with 13 bombs left it adds 7, with 20 it does nothing.
        while (int(b->Timebombs.size()) < kBombs) {
            GameObject* o = BeltwayBoss::TimebombPool->Pop();
            auto* bomb = o->GetComponent<BossSkillTimebomb>();
            // Close rows of bombs: a blast reaches the neighbours' colliders.
            const int i = int(thrown++ % kBombs);
            // Ten columns 0.9 apart in two rows 1.0 apart. With thrown at 33, i is 13, which gives
            // x = -4 + 0.9 * 3 = -1.3 and y = 7. The place follows the throw count, not the gaps
            // left by earlier blasts.
            const Vector3 at(-4.0f + 0.9f * float(i % 10), 6.0f + 1.0f * float(i / 10), 0.0f);
            o->transform()->set_position(at);
            b->Timebombs.emplace_back(o);
            bomb->startPoint = o->transform();
            bomb->endPoint = at + Vector3(Random::Range(-2.0f, 2.0f), -6.0f, 0.0f);
            bomb->isDead = false;
            bomb->beltwayBoss = b;
            bomb->time = 2.0f;
            // Different fuses keep the bombs from all going off on the same frame.
            bomb->set_CountDownMax(Random::Range(0.3f, 1.2f));
            bomb->Init();
        }
    };
    for (int i = 0; i < 600; ++i) {
        topUp();
        App::Step(kDt);
    }
    uint64_t frames = 0;
    const uint64_t allocs0 = g_allocs.load(), thrown0 = thrown;
    for (auto _ : state) {
        topUp();
        App::Step(kDt);
        ++frames;
    }
    const double n = frames ? double(frames) : 1.0;
    // Read after the last step with no top-up behind it, so it can be below 20.
    state.counters["bombs"] = double(b->Timebombs.size());
    state.counters["newBombs/frame"] = double(thrown - thrown0) / n;
    state.counters["allocs/frame"] = double(g_allocs.load() - allocs0) / n;
}
BENCHMARK(BM_BeltwayTwentyBombsChaining)->Unit(benchmark::kNanosecond);

void BM_GiantStoneSplinteringEveryFrame(benchmark::State& state) {
    Field f("GiantStoneBoss");
    auto* s = f.boss_->GetComponent<GiantStoneBoss>();
    s->_createBallCount = 2;
    s->_splitBallCount = 2;
    // Equal bounds leave level 1 as the one choice, so the splinter balls are alike on every
    // frame.
    s->_splitBallLevelMin = s->_splitBallLevelMax = 1;
    s->_dropCD = 1e9f;
    const float max = s->MaxBlood();
    bool high = false;
    // The toggle makes the blood differ from the frame before on each call: the first call sets
    // 0.85 of the maximum, the second 0.75, the third 0.85 again. Because it goes back up every
    // other frame, the boss is never worn down however long the run lasts.
    auto frame = [&] {
        BallMgr::Instance()->Clear();  // room for the next splinter balls
        high = !high;
        s->set_Blood(max * (high ? 0.85f : 0.75f));  // sizes 9 and 8 in turn
        App::Step(kDt);
    };
    for (int i = 0; i < 600; ++i) frame();
    uint64_t frames = 0;
    const uint64_t allocs0 = g_allocs.load();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const double n = frames ? double(frames) : 1.0;
    state.counters["allocs/frame"] = double(g_allocs.load() - allocs0) / n;
}
BENCHMARK(BM_GiantStoneSplinteringEveryFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
