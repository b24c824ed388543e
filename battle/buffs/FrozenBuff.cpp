#include "battle/buffs/FrozenBuff.h"

#include <cmath>

#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleModel.h"
#include "battle/tank/BuffMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

VT_REGISTER_COMPONENT(FrozenBuff)

float FrozenBuff::Float(float y, float& speedy, float slow) {
    y += speedy * 0.5f * slow;
    speedy = std::fabs(speedy) + BattleModel::GRAVITY;
    return y;
}

void FrozenBuff::Awake() {
    frozenTemplate = engine::Resources::Load<engine::GameObject>("Effect/prefab/a_xuehua");
    parent = engine::GameObject::Find("GameMain");
    OnInit();
}

void FrozenBuff::OnInit() {
    timeTemp = 0.0f;
    if (particleFrozen) engine::Destroy(particleFrozen.get());
    particleFrozen.reset();
    if (frozenTemplate) particleFrozen = engine::Instantiate(frozenTemplate, parent ? parent->transform() : nullptr);
    // From this frame on: a ball updated before this buff must not take one more own step.
    if (BallMgr* mgr = BallMgr::Instance())
        for (auto& b : mgr->balls)
            if (b) b->canMove = false;
}

void FrozenBuff::Update() {
    if (removed()) return;
    if (Expired(timeTemp)) {
        OnRemove();
        return;
    }
    // Runs in every state, the pause included: the balls stay where the freeze holds them.
    BallMgr* mgr = BallMgr::Instance();
    if (!mgr) return;
    const float slow = BattleModel::Instance()->MouseUping ? 0.2f : 1.0f;
    for (auto& ref : mgr->balls) {
        BaseBall* b = ref.get();
        if (!b) continue;
        b->canMove = false;
        engine::Transform* t = b->transform();
        engine::Vector3 p = t->position();
        p.y = Float(p.y, b->speedy, slow);
        t->set_position(p);
        if (std::fabs(b->speedy) > 0.01f && b->ball)
            b->ball->transform()->Rotate(engine::Vector3(0.0f, b->speedx > 0.0f ? 3.0f : -3.0f, 0.0f));
    }
}

void FrozenBuff::FreeBalls() {
    if (BallMgr* mgr = BallMgr::Instance())
        for (auto& b : mgr->balls)
            if (b) b->canMove = true;
}

void FrozenBuff::OnRemove() {
    if (!BeginRemove()) return;
    FreeBalls();
    if (particleFrozen) engine::Destroy(particleFrozen.get());
    particleFrozen.reset();
    BuffMgr::RemoveBuff(this);
    engine::Destroy(this);
}

// Destroyed without OnRemove (its tank went away): the balls must not stay frozen for good.
void FrozenBuff::OnDestroy() {
    if (!BeginRemove()) return;
    FreeBalls();
    if (particleFrozen) engine::Destroy(particleFrozen.get());
}
