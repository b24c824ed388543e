// Forty boss hazards on the field (clouds counting their hit points up and charging, fireballs
// waiting, ice walls shaking) and 300 bullets hitting them (topped up each frame as they are
// stopped). Reports the CPU time of a whole frame, the bullets stopped per frame, and the heap
// allocations per frame once pools and lists have grown to size.
//
// Nothing ends: the clouds' hit points are huge and their count restarts when it ends, the
// fireballs never ignite, the walls never fall and shake again when a shake ends, and the
// tank's body is far from every strike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <vector>
#include <cstdlib>
#include <new>

#include "battle/flow/BattleControl.h"
#include "battle/flow/BattleModel.h"
#include "battle/tank/BulletBase.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/PlayerMgr.h"
#include "battle/skills/SkillMgr.h"
#include "bosses/BossSkillBlastFireBall.h"
#include "bosses/BossSkillIceWall.h"
#include "bosses/BossSkillThunderCloud.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/core/App.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/PlayerModel.h"
#include "AllocCounter.h"

using namespace engine;

namespace {

// Sets up a field of hazards that keep working without end and a supply of bullets that keeps
// hitting them. The constructor places the hazards, records their positions as bullet targets and
// runs 600 frames to settle. Each Frame first restarts whatever has finished, then tops up the
// bullets, and then steps the engine while comparing the bullet count before and after. The
// benchmark subtracts the totals reached during settling, so its counters cover the timed frames
// alone.
constexpr int kClouds = 10, kFireBalls = 15, kWalls = 15;
constexpr int kBullets = 300;
constexpr double kDt = 1.0 / 60.0;

class HazardField {
public:
    HazardField() {
        AppOptions o;
        o.headless = true;
        o.hasSeed = true;
        o.seed = 7;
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
        mgrs->AddComponent<BulletMgr>();
        mgrs->AddComponent<SkillMgr>();
        mgrs->AddComponent<PlayerMgr>();
        BattleControl::SetGameState(BattleModel::GAME_STATE::PLAYING);
        if (GameObject* tank = PlayerMgr::CreatePlayer())
            if (Transform* body = tank->transform()->Find("caterpillar")) {
                if (auto* trigger = body->gameObject()->GetComponent<BoxCollider>()) trigger->set_enabled(false);
                body->set_position({1000.0f, 1.0f, 0.0f});  // out of every strike's reach
            }

        auto* cloudT = Resources::Load<GameObject>("BossSkills/BossSkillThunderCloud/BossSkillThunderCloud");
        auto* fireT = Resources::Load<GameObject>("BossSkills/BossSkillBlastFireBall/BossSkillBlastFireBall");
        auto* wallT = Resources::Load<GameObject>("BossSkills/BossSkillIceWall/BossSkillIceWall");
        // Rows across the field: walls low, fireballs in the middle, clouds high.
        for (int i = 0; i < kWalls; ++i) {
            auto* w = Instantiate(wallT, Place(i, kWalls, 3.0f), Quat::Identity())->GetComponent<BossSkillIceWall>();
            w->freezeTime = 0.0f;
            w->unfreezeReadyTime = 0.0f;
            // Far longer than any run, so the wall stays in its shaking stage, which Frame
            // restarts by writing zero to unfreezeReadyTime.
            w->unfreezeTime = 1e9f;
            walls_.emplace_back(w);
        }
        for (int i = 0; i < kFireBalls; ++i) {
            auto* f = Instantiate(fireT, Place(i, kFireBalls, 6.5f), Quat::Identity())->GetComponent<BossSkillBlastFireBall>();
            f->ignitionTime = 1e9f;
            f->tenesmusTime = 1e9f;
            // Only the position of a fireball is kept, not a reference to it, so LiveHazards adds
            // the fireballs as a constant.
            targets_.push_back(f->transform()->position());
        }
        for (int i = 0; i < kClouds; ++i) {
            auto* c = Instantiate(cloudT, Place(i, kClouds, 9.5f), Quat::Identity())->GetComponent<BossSkillThunderCloud>();
            c->invincibleCD = 0.0f;
            c->chargeCD = 0.5f;
            c->lightningStrokeCD = 0.5f;
            // Starts the count, so the timings above are set first. Frame makes the same call to
            // start it again.
            c->OnInitBlood(1 << 30);
            clouds_.emplace_back(c);
        }
        // The targets end up as 15 fireballs, 15 walls and 10 clouds. Their positions are taken
        // once, here, and are not updated later.
        for (auto& w : walls_) targets_.push_back(w->transform()->position());
        for (auto& c : clouds_) targets_.push_back(c->transform()->position());
        // Must come after targets_ is filled: TopUpBullets takes a remainder by its size, which
        // would be a division by zero on an empty list.
        for (int i = 0; i < 600; ++i) Frame();
    }
    ~HazardField() {
        App::ResetWorld();
        EventMgr::ResetForTests();
        model_->playerModel.reset();
        model_->MainCamera.reset();
        BattleControl::SetGameState(BattleModel::GAME_STATE::HOME);
    }

    void Frame() {
        // A tween on the wall's first ball means that a shake is still running, so the wall is
        // left alone until it ends. The reference is checked first, as it may be empty.
        for (auto& w : walls_)
            if (BossSkillIceWall* wall = w.get(); wall && !Tweens::IsTweening(wall->balls[0]->transform()))
                wall->unfreezeReadyTime = 0.0f;  // shake again
        for (auto& c : clouds_)
            if (BossSkillThunderCloud* cloud = c.get(); cloud && !cloud->IsCounting()) {
                // Back to zero before the refill, so the new count starts from the bottom again.
                cloud->set_Blood(0);
                cloud->OnInitBlood(1 << 30);
            }
        TopUpBullets();
        // Taken after the top-up and before the step, so the new bullets do not hide the ones
        // lost. Going from 300 to 288 adds 12 to stopped_. If the step ends with more bullets than
        // it began with, the difference is negative and max turns it into 0; without that, the
        // cast to unsigned would add a huge number.
        const int before = LiveBullets();
        App::Step(kDt);
        stopped_ += uint64_t(std::max(before - LiveBullets(), 0));
    }
    int LiveBullets() const { return BulletMgr::Instance()->LiveCount(); }
    int LiveHazards() const {
        int n = 0;
        for (auto& w : walls_) n += bool(w);
        for (auto& c : clouds_) n += bool(c);
        return n + kFireBalls;
    }
    uint64_t stopped_ = 0;

private:
    static Vector3 Place(int i, int n, float y) {
        // Spreads n objects evenly from x = -4 to x = 4 and lifts every second one by 0.6. For i =
        // 3 and n = 15, x is -4 + 24 / 14, about -2.29, and y is raised by 0.6. n must be at least
        // 2, or the division is by zero.
        return {-4.0f + 8.0f * float(i) / float(n - 1), y + 0.6f * float(i % 2), 0.0f};
    }
    void TopUpBullets() {
        // The live count is read once and then tracked in n. If no bullet can be made, the top-up
        // gives up for this frame.
        for (int n = LiveBullets(); n < kBullets; ++n) {
            BulletBase* b = BulletMgr::CreateBullet("NormalBullet", 1.0f, 0.0f);
            if (!b) return;
            // next_ carries on from frame to frame, so the targets take turns: after 12 new
            // bullets, the next one goes to the thirteenth target. Each bullet starts 0.3 below
            // its target.
            const Vector3 at = targets_[size_t(next_++) % targets_.size()] - Vector3(0.0f, 0.3f, 0.0f);
            b->transform()->set_position(at);
            b->SetDesX(at.x);
            // Tiny beside the clouds' 1 << 30 hit points.
            b->FirePower = 1;
        }
    }
    BattleModel* model_ = nullptr;
    std::vector<Ref<BossSkillIceWall>> walls_;
    std::vector<Ref<BossSkillThunderCloud>> clouds_;
    std::vector<Vector3> targets_;
    int next_ = 0;
};

void BM_FortyHazardsUnderFire(benchmark::State& state) {
    HazardField field;
    uint64_t frames = 0;
    const uint64_t allocs0 = g_allocs.load(), stopped0 = field.stopped_;
    for (auto _ : state) {
        field.Frame();
        ++frames;
    }
    const double n = frames ? double(frames) : 1.0;
    state.counters["hazards"] = field.LiveHazards();
    state.counters["bullets"] = kBullets;
    state.counters["stopped/frame"] = double(field.stopped_ - stopped0) / n;
    state.counters["allocs/frame"] = double(g_allocs.load() - allocs0) / n;
}
BENCHMARK(BM_FortyHazardsUnderFire)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
