// A battle frame under buffs, headless: 100 balls held in a freeze, six helper tanks firing
// with the tank's volleys, 40 coins lying on the ground and 6 items bouncing. Reports the CPU
// time of a whole frame and the heap allocations per frame once everything has settled.
//
// The balls cannot be killed (no bullet power), the tank's trigger is off (nothing is picked
// up) and the freeze is kept running, so every frame does the same work.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "battle/balls/BallBuffMgr.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/buffs/FrozenBuff.h"
#include "battle/tank/SeperateBuff.h"
#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "battle/flow/GoldMgr.h"
#include "battle/items/BattleItemView.h"
#include "battle/tank/BasePlayer.h"
#include "battle/tank/BuffMgr.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/PlayerMgr.h"
#include "battle/skills/SkillMgr.h"
#include "engine/core/App.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "framework/core/ConfigMgr.h"
#include "framework/core/EventMgr.h"
#include "framework/core/PlayerModel.h"
#include "AllocCounter.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60.0;

class BuffedBattle {
public:
    BuffedBattle() {
        AppOptions o;
        o.headless = true;
        o.hasSeed = true;
        o.seed = 21;
        App::Boot(o);
        App::ResetWorld();
        EventMgr::ResetForTests();
        ConfigMgr::Instance()->InitConfig();
        model_ = BattleModel::Instance();
        model_->playerModel = std::make_shared<PlayerModel>();
        model_->playerModel->fireSpeedLevel = 12;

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
        mgrs->AddComponent<BallBuffMgr>();
        mgrs->AddComponent<BuffMgr>();
        GoldMgr* gold = mgrs->AddComponent<GoldMgr>();
        BattleControl::SetGameState(BattleModel::GAME_STATE::PLAYING);
        for (auto& row : PlayerMgr::Instance()->tankDic.at(101)) row.FirePower = 0;
        GameObject* tank = PlayerMgr::CreatePlayer();
        if (Transform* body = tank ? tank->transform()->Find("caterpillar") : nullptr)
            if (auto* trigger = body->gameObject()->GetComponent<BoxCollider>()) trigger->set_enabled(false);

        for (int i = 0; i < 100; ++i) {
            BallData d;
            d.movingCenter = false;
            d.speedy = -0.05f + 0.001f * float(i);
            const float x = -4.0f + 8.0f * float(i % 10) / 9.0f;
            const float y = 4.0f + float(i / 10) * 0.8f;
            if (BaseBall* b = BallMgr::Instance()->CreateBall("NormalBall", {x, y, 0}, 1 + i % 4, 1 << 30, &d))
                balls_.push_back({b, y});
        }
        BuffMgr::AddBuff("FrozenBuff");
        for (int i = 0; i < 6; ++i) BuffMgr::AddBuff("SeperateBuff");
        for (int i = 0; i < 40; ++i) gold->CreateGold({-4.0f + 0.2f * float(i), 6.0f, 0.0f});
        for (int i = 0; i < 6; ++i)
            if (BattleItemView* item = BuffMgr::CreatProps(i % 2 ? "ShieldBuff" : "FrozenBuff")) {
                item->transform()->set_position({-3.0f + 1.2f * float(i), 4.0f, 0.0f});
                item->Speedx(0.02f);
            }
        freeze_ = tank ? tank->GetComponent<FrozenBuff>() : nullptr;
        Input::FeedMousePosition(Screen(0.0f));
        Input::FeedMouseButton(0, true);
        // Settle: the helpers line up, the coins come to rest, the pools grow to size.
        for (int i = 0; i < 600; ++i) Frame();
    }
    ~BuffedBattle() {
        Input::Reset();
        App::ResetWorld();
        EventMgr::ResetForTests();
        model_->playerModel.reset();
        model_->MainCamera.reset();
        BattleControl::SetGameState(BattleModel::GAME_STATE::HOME);
    }

    void Frame() {
        if (freeze_) freeze_->timeTemp = 0.0f;  // the freeze never runs out here
        // Frozen balls sink slowly; a freeze's length later they are lifted back, so they
        // never reach the helpers (whose contact would kill them).
        if (++frame_ % 600 == 0)
            for (auto& [b, y] : balls_) {
                Vector3 p = b->transform()->position();
                p.y = y;
                b->transform()->set_position(p);
            }
        App::Step(kDt);
    }
    int Helpers() const {
        BasePlayer* p = PlayerMgr::Player();
        auto* b = p ? p->GetComponent<SeperateBuff>() : nullptr;
        return b ? int(b->Separations.size()) : 0;
    }

private:
    Vector2 Screen(float worldX) const {
        Vector3 s = camera_->WorldToScreenPoint({worldX, 2.0f, 0.0f});
        return {s.x, s.y};
    }
    BattleModel* model_ = nullptr;
    Camera* camera_ = nullptr;
    FrozenBuff* freeze_ = nullptr;
    std::vector<std::pair<BaseBall*, float>> balls_;  // with the height each started at
    int frame_ = 0;
};

void BM_BuffedBattleFrame(benchmark::State& state) {
    BuffedBattle battle;
    uint64_t frames = 0;
    const uint64_t allocs0 = g_allocs.load();
    for (auto _ : state) {
        battle.Frame();
        ++frames;
    }
    const uint64_t allocs = g_allocs.load() - allocs0;
    state.counters["balls"] = double(BallMgr::Instance()->balls.size());
    state.counters["helpers"] = battle.Helpers();
    state.counters["coins"] = double(GoldMgr::Instance()->golds.size());
    state.counters["items"] = double(BuffMgr::propsList.size());
    state.counters["allocs/frame"] = frames ? double(allocs) / double(frames) : 0.0;
}
BENCHMARK(BM_BuffedBattleFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
