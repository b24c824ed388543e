// A raging helmet boss redrawing its thunder line every frame, 30 balls bouncing and 300
// bullets flying into it (topped up each frame as they hit). Reports the CPU time of a whole
// frame, the boss's hits and the trigger contacts per frame, and the heap allocations per
// frame once pools and lists have grown to size.
//
// The boss and the balls cannot die (huge hit points) and the tank's trigger is off; the
// thunder wind-up is held open so the line is redrawn on every frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "battle/tank/BulletBase.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/PlayerMgr.h"
#include "battle/skills/SkillMgr.h"
#include "bosses/BossMgr.h"
#include "bosses/HelmetBoss.h"
#include "bosses/HelmetBossStates.h"
#include "engine/core/App.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/PlayerModel.h"
#include "AllocCounter.h"

using namespace engine;

namespace {

constexpr int kBalls = 30;
constexpr int kBullets = 300;
constexpr double kDt = 1.0 / 60.0;

class BossFight {
public:
    BossFight() {
        AppOptions o;
        o.headless = true;
        o.hasSeed = true;
        o.seed = 7;
        App::Boot(o);
        App::ResetWorld();
        EventMgr::ResetForTests();
        model_ = BattleModel::Instance();
        model_->playerModel = std::make_shared<PlayerModel>();
        model_->playerModel->isFirstMeetBoss = false;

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
        mgrs->AddComponent<BossMgr>();
        BattleControl::SetGameState(BattleModel::GAME_STATE::PLAYING);
        if (GameObject* tank = PlayerMgr::CreatePlayer())
            if (Transform* body = tank->transform()->Find("caterpillar"))
                if (auto* trigger = body->gameObject()->GetComponent<BoxCollider>()) trigger->set_enabled(false);
        EventMgr::AddEventListener(EventName::KILL_BALL, &hits_, [this](const EventArg& a) {
            if (a.AsFloat(-1.0f) >= 0.0f) ++hits_;
        });

        for (int i = 0; i < kBalls; ++i) {
            BallData d;
            d.movingCenter = false;
            const float x = -4.0f + 8.0f * float(i % 10) / 9.0f;
            const float y = 2.0f + float(i / 10) * 1.2f;
            BallMgr::Instance()->CreateBall("NormalBall", {x, y, 0}, 1 + i % 3, 1 << 30, &d);
        }
        GameObject* made = BossMgr::Instance()->CreateBoss("HelmetBoss", {0.0f, 9.0f, 0.0f}, 1 << 30);
        boss_ = made->GetComponent<HelmetBoss>();
        App::Step(kDt);  // its set-up
        // Straight into the rage with a thunder wind-up aimed at the first ball.
        boss_->isRage = true;
        boss_->canStateUpdate = true;
        boss_->bossPreviousState = HelmetBossRage::Instance();
        boss_->thunderCloudTarget = BallMgr::Instance()->balls.front()->gameObject();
        boss_->bossState = HelmetBossThunderCloud::Instance();
        boss_->lineRender->set_enabled(true);
        for (int i = 0; i < 600; ++i) Frame();
    }
    ~BossFight() {
        App::ResetWorld();
        EventMgr::ResetForTests();
        model_->playerModel.reset();
        model_->MainCamera.reset();
        BattleControl::SetGameState(BattleModel::GAME_STATE::HOME);
    }

    void Frame() {
        boss_->moveStopTime = 3.0f;  // the wind-up never ends: the line is redrawn every frame
        boss_->transform()->set_position({0.0f, 9.0f, 0.0f});
        TopUpBullets();
        App::Step(kDt);
        contacts_ += uint64_t(Physics::lastStep().enters);
    }
    int LiveBullets() const { return BulletMgr::Instance()->LiveCount(); }
    int LinePoints() const { return boss_->lineRender->positionCount(); }
    uint64_t hits_ = 0;
    uint64_t contacts_ = 0;

private:
    void TopUpBullets() {
        for (int n = LiveBullets(); n < kBullets; ++n) {
            const int i = next_++ % kBullets;
            BulletBase* b = BulletMgr::CreateBullet("NormalBullet", 1.0f, 0.0f);
            if (!b) return;
            // Ten columns under the boss, apart so bullets do not touch one another, in rows a
            // little more than a bullet apart, above the balls: a stream of hits every frame.
            const float x = -1.25f + 0.25f * float(i % 10);
            b->transform()->set_position({x, 5.0f + 0.85f * float((i / 10) % 6), 0});
            b->SetDesX(x);
            b->FirePower = 1;
        }
    }
    BattleModel* model_ = nullptr;
    Camera* camera_ = nullptr;
    HelmetBoss* boss_ = nullptr;
    int next_ = 0;
};

void BM_RagingBossThunderFrame(benchmark::State& state) {
    BossFight fight;
    uint64_t frames = 0;
    const uint64_t allocs0 = g_allocs.load(), hits0 = fight.hits_, contacts0 = fight.contacts_;
    for (auto _ : state) {
        fight.Frame();
        ++frames;
    }
    const double n = frames ? double(frames) : 1.0;
    state.counters["balls"] = kBalls;
    state.counters["bullets"] = fight.LiveBullets();
    state.counters["linePoints"] = fight.LinePoints();
    state.counters["bossHits/frame"] = double(fight.hits_ - hits0) / n;
    state.counters["contacts/frame"] = double(fight.contacts_ - contacts0) / n;
    state.counters["allocs/frame"] = double(g_allocs.load() - allocs0) / n;
}
BENCHMARK(BM_RagingBossThunderFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
