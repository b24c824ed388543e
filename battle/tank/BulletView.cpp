/*
 * Moves a straight bullet up and sideways onto desX each frame and reacts to its own trigger
 * contacts. Balls, bosses and boss skills send it back through BulletMgr, while two kinds of
 * shield only take it off the live list.
 */
#include "battle/tank/BulletView.h"

#include <cmath>

#include "battle/flow/BattleModel.h"
#include "battle/tank/BulletMgr.h"
#include "battle/tank/ShieldView.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

VT_REGISTER_COMPONENT(BulletView)

void BulletView::Awake() {
    if (auto* r = GetComponentInChildren<engine::MeshRenderer>(true)) material = r->sharedMaterial();
}

void BulletView::Update() {
    if (dead || BattleModel::Instance()->gameState == BattleModel::GAME_STATE::PAUSE) return;
    engine::Vector3 p = transform()->position();
    const float d = desX - p.x;
    // Within one step of the target it lands exactly: with speedx 0.3 and 0.2 left, adding the
    // full step would overshoot and make it jitter about desX.
    if (std::fabs(d) <= BattleModel::EPSILON || std::fabs(d) <= speedx) p.x = desX;
    else p.x += d > 0.0f ? speedx : -speedx;
    p.y += BattleModel::BULLET_SPEED;
    transform()->set_position(p);
}

void BulletView::OnTriggerEnter(engine::Collider& other) {
    if (dead) return;
    engine::GameObject* go = other.gameObject();
    if (go->CompareTag("ball") || go->CompareTag("boss") || go->CompareTag("bossSkill")) {
        if (BulletMgr::IsLive(gameObject())) BulletMgr::RemoveBullet(gameObject());
    } else if (go->CompareTag("shield")) {
        auto* shield = go->GetComponent<ShieldView>();
        // Shields of other types let the bullet pass and stay live.
        if (shield && (shield->shieldType == ShieldView::ShieldType::BOSS_SHIELD ||
                       shield->shieldType == ShieldView::ShieldType::Ball_SHIELD))
            BulletMgr::Unlist(gameObject());
    }
}
