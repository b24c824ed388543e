#pragma once
// The tank's field with the buff, coin and ball managers and the shipped tables: buffs are
// picked up by the real tank, helpers made from the real templates, coins and items thrown
// through their managers.
#include <string>
#include <vector>

#include "TankFixture.h"
#include "engine/core/World.h"
#include "battle/balls/BallBuffMgr.h"
#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/buffs/BaseBuff.h"
#include "battle/tank/SeperateBuff.h"
#include "battle/flow/GoldMgr.h"
#include "battle/items/BattleItemView.h"
#include "battle/items/GoldView.h"
#include "engine/physics/SphereCollider.h"
#include "framework/core/ConfigMgr.h"
#include "framework/core/TaskCheck.h"

namespace vt_test {

// Records the buffs the task check was told about.
struct BuffReports : TaskCheck {
    std::vector<std::string> acquired;
    void CheckAcquireBuff(std::string_view id) override { acquired.emplace_back(id); }
};

class BuffField : public TankTest {
protected:
    void SetUp() override {
        TankTest::SetUp();
        ConfigMgr::Instance()->InitConfig();
        BallMgr::pool.clear();
        BallBuffMgr::iceDebuffDic.clear();
        BuffMgr::propsPool.Clear();
        GoldMgr::pool.Clear();
        model->goldCount = 0;
        model->SetDamage(1.0f);
        auto* managers = engine::GameObject::Find("BattleManagers");
        balls = managers->AddComponent<BallMgr>();
        managers->AddComponent<BallBuffMgr>();
        gold = managers->AddComponent<GoldMgr>();
        TaskCheck::Install(&reports);
    }
    void TearDown() override {
        TaskCheck::Uninstall(&reports);
        TankTest::TearDown();
        BallMgr::pool.clear();
        BallBuffMgr::iceDebuffDic.clear();
        BuffMgr::propsPool.Clear();
        GoldMgr::pool.Clear();
    }

    template <class T>
    T* Buff() const {
        return tank ? tank->GetComponent<T>() : nullptr;
    }
    SeperateBuff* Helpers() const { return Buff<SeperateBuff>(); }
    int Count(const std::string& name) const {
        int n = 0;
        for (auto* o : engine::World::Get().allObjects())
            if (o->name() == name && !o->isDestroying()) ++n;
        return n;
    }
    // A trigger sphere with that tag, parked far away until moved.
    engine::GameObject* Toucher(const char* tag, float radius = 0.5f) {
        auto* o = engine::GameObject::Create(std::string("toucher-") + tag);
        o->set_tag(tag);
        o->transform()->set_position(engine::Vector3(9000, 0, 0));
        auto* c = o->AddComponent<engine::SphereCollider>();
        c->isTrigger = true;
        c->radius = radius;
        return o;
    }
    // A normal ball bouncing on its own at full rate.
    BaseBall* Ball(engine::Vector3 pos, float vy, float vx = 0.03f) {
        BallData d;
        d.speedx = vx;
        d.speedy = vy;
        d.movingCenter = false;
        BaseBall* b = balls->CreateBall("NormalBall", pos, 1, 10, &d);
        if (b) {
            b->slow = 1.0f;
            b->speedy = vy;
        }
        return b;
    }

    BuffReports reports;
    BallMgr* balls = nullptr;
    GoldMgr* gold = nullptr;
};

}  // namespace vt_test
