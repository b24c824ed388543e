/*
 * On death, places pooled fireballs at the ball's position, each turned 60 degrees from the last,
 * so they fly apart along their own up axes.
 */
#include "battle/balls/ExplodeBall.h"

#include "battle/balls/FireBallView.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/core/Util.h"
#include "merge/CarObjectPool.h"

void ExplodeBall::MyInit() {
    dieType = BallDieType::Divide;
    upMouseSpeed = 0.2f;
    downMouseSpeed = 1.0f;
    canSkill = false;
    cdTime = 5.0f;
    skillTime = 1.0f;
    skillRange = 5.0f;
}

void ExplodeBall::MyDie() {
    CarObjectPool* pool = CarObjectPool::Instance();
    if (!pool) return;
    const int a = Util::Random(0, 360);
    const engine::Vector3 at = transform()->position();
    for (int k = 0; k < FIREBALLS; ++k) {
        engine::GameObject* o = pool->Get("eff_fireball", "Ball/eff_fireball");
        if (!o) return;
        if (auto* f = o->GetComponent<FireBallView>()) f->Init();
        // One random turn is shared by the whole star: with a at 350 the angles run 350, 410 up to
        // 650, or 290 after wrapping.
        o->transform()->set_localEulerAngles(engine::Vector3(0.0f, 0.0f, float(a + 60 * k)));
        o->transform()->set_position(at);
    }
}

VT_REGISTER_COMPONENT(ExplodeBall)
