// A heavy battle frame, headless: the tank held and sweeping with five-bullet fans and six
// helper tanks, 100 balls bouncing, 500 bullets in flight and 60 coins on the field (bullets
// and coins topped up each frame as they leave or hit). Reports the CPU time of a whole frame
// (update, physics, draw list), the draw calls, the contacts of a step and the heap
// allocations per frame once the pools and lists have grown to size. The scaling runs change
// the number of balls or of bullets alone.
//
// The balls cannot be killed (huge hit points) and the tank's trigger is switched off: a ball
// on the tank ends a real battle, here it would only replay the same contact every frame.
// "Damage" runs have the tank's real bullet power, so every hit rewrites a ball's number;
// "NoDamage" runs have power 0 and leave the numbers as they are.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "battle/flow/GoldMgr.h"
#include "battle/tank/BuffMgr.h"
#include "battle/tank/BulletBase.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/PlayerMgr.h"
#include "battle/skills/SkillMgr.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticResets.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "framework/core/ConfigMgr.h"
#include "framework/core/EventMgr.h"
#include "framework/core/PlayerModel.h"
#include "AllocCounter.h"

using namespace engine;

namespace {

constexpr int kBalls = 100;
constexpr int kBullets = 500;
constexpr int kCoins = 60;
constexpr int kHelpers = 6;
constexpr double kDt = 1.0 / 60.0;

class Battle {
public:
    explicit Battle(bool damage, int balls = kBalls, int bullets = kBullets) : bullets_(bullets) {
        AppOptions o;
        o.headless = true;
        o.hasSeed = true;
        o.seed = 7;
        App::Boot(o);
        App::ResetWorld();
        StaticResets::ResetAll();
        EventMgr::ResetForTests();
        ConfigMgr::Instance()->InitConfig();
        model_ = BattleModel::Instance();
        model_->playerModel = std::make_shared<PlayerModel>();
        // A strong tank: five-bullet fans.
        model_->playerModel->fireSpeedLevel = 12;
        model_->playerModel->firePowerLevel = 1;

        GameObject* cam = GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 5, -15});
        camera_ = cam->AddComponent<Camera>();
        model_->MainCamera = camera_;
        BattleModel::SCREEN_LEFT = camera_->ViewportToWorldPoint({0, 0, 15}).x;
        BattleModel::SCREEN_RIGHT = camera_->ViewportToWorldPoint({1, 0, 15}).x;
        GameObject::Create("GameMain");
        GameObject* mgrs = GameObject::Create("Managers");
        mgrs->AddComponent<BulletMgr>();
        mgrs->AddComponent<SkillMgr>();
        mgrs->AddComponent<PlayerMgr>();
        mgrs->AddComponent<BallMgr>();
        mgrs->AddComponent<BuffMgr>();
        mgrs->AddComponent<GoldMgr>();
        BattleControl::SetGameState(BattleModel::GAME_STATE::PLAYING);
        if (!damage)
            for (auto& row : PlayerMgr::Instance()->tankDic.at(101)) row.FirePower = 0;
        if (GameObject* tank = PlayerMgr::CreatePlayer())
            if (Transform* body = tank->transform()->Find("caterpillar"))
                if (auto* trigger = body->gameObject()->GetComponent<BoxCollider>()) trigger->set_enabled(false);
        for (int i = 0; i < kHelpers; ++i) BuffMgr::AddBuff("SeperateBuff");

        for (int i = 0; i < balls; ++i) {
            BallData d;
            d.movingCenter = false;
            float x = -4.0f + 8.0f * float(i % 10) / 9.0f;
            float y = 3.0f + float(i / 10) * 0.9f;
            if (BaseBall* b = BallMgr::Instance()->CreateBall("NormalBall", {x, y, 0}, 1 + i % 4, 1 << 30, &d))
                balls_.push_back(b);
        }
        Input::FeedMousePosition(Screen(0.0f));
        Input::FeedMouseButton(0, true);
        // Warm up: pools, lists and caches grow to size.
        for (int i = 0; i < 600; ++i) Frame();
    }
    ~Battle() {
        Input::Reset();
        App::ResetWorld();
        StaticResets::ResetAll();
        EventMgr::ResetForTests();
        model_->playerModel.reset();
        model_->MainCamera.reset();
        BattleControl::SetGameState(BattleModel::GAME_STATE::HOME);
    }

    void Frame() {
        // The finger sweeps the field and back every four seconds.
        ++frame_;
        float phase = float(frame_ % 240) / 240.0f;
        float x = -3.5f + 7.0f * (phase < 0.5f ? phase * 2.0f : 2.0f - phase * 2.0f);
        Input::FeedMousePosition(Screen(x));
        TopUpBullets();
        TopUpCoins();
        App::Step(kDt);
    }
    int LiveCoins() const { return GoldMgr::Instance() ? int(GoldMgr::Instance()->golds.size()) : 0; }
    int LiveBullets() const { return BulletMgr::Instance()->LiveCount(); }
    int DrawCalls() const { return RenderSystem::stats().drawCalls; }

private:
    Vector2 Screen(float worldX) const {
        Vector3 s = camera_->WorldToScreenPoint({worldX, 2.0f, 0.0f});
        return {s.x, s.y};
    }
    void TopUpBullets() {
        int n = LiveBullets();
        for (int i = n; i < bullets_; ++i) {
            BulletBase* b = BulletMgr::CreateBullet("NormalBullet", float(1 + i % 4), float((i % 5) * 10 - 20));
            if (!b) return;
            // Columns 0.25 apart and rows a unit apart, as volleys leave the muzzle.
            float x = -4.5f + 0.25f * float(i % 37);
            b->transform()->set_position({x, 1.5f + float((i / 37) % 13), 0});
            b->SetDesX(x);
            b->FirePower = 0;  // the balls live on
        }
    }
    void TopUpCoins() {
        GoldMgr* gold = GoldMgr::Instance();
        if (!gold) return;
        for (int i = int(gold->golds.size()); i < kCoins; ++i)
            if (!gold->CreateGold({-4.0f + 8.0f * float(i % 12) / 11.0f, 2.0f, 0})) return;
    }
    int bullets_;
    BattleModel* model_ = nullptr;
    Camera* camera_ = nullptr;
    std::vector<BaseBall*> balls_;
    int frame_ = 0;
};

void Run(benchmark::State& state, Battle& battle, int balls) {
    uint64_t frames = 0;
    double contacts = 0, candidates = 0;
    uint64_t allocs0 = g_allocs.load();
    for (auto _ : state) {
        battle.Frame();
        ++frames;
        contacts += Physics::lastStep().contacts;
        candidates += Physics::lastStep().candidatePairs;
    }
    uint64_t allocs = g_allocs.load() - allocs0;
    const double f = frames ? double(frames) : 1.0;
    state.counters["balls"] = balls;
    state.counters["bullets"] = battle.LiveBullets();
    state.counters["coins"] = battle.LiveCoins();
    state.counters["drawCalls"] = battle.DrawCalls();
    state.counters["contacts/step"] = contacts / f;
    state.counters["candidates/step"] = candidates / f;
    state.counters["allocs/frame"] = double(allocs) / f;
}

void BM_HeavyBattleFrame(benchmark::State& state) {
    Battle battle(state.range(0) != 0);
    Run(state, battle, kBalls);
}
BENCHMARK(BM_HeavyBattleFrame)->ArgName("damage")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The same frame with more or fewer balls (500 bullets), then more or fewer bullets (100 balls).
void BM_BattleBalls(benchmark::State& state) {
    Battle battle(true, int(state.range(0)), kBullets);
    Run(state, battle, int(state.range(0)));
}
BENCHMARK(BM_BattleBalls)->ArgName("balls")->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_BattleBullets(benchmark::State& state) {
    Battle battle(true, kBalls, int(state.range(0)));
    Run(state, battle, kBalls);
}
BENCHMARK(BM_BattleBullets)->ArgName("bullets")->Arg(125)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
