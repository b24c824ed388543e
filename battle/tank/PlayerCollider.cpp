/*
 * Turns a trigger contact on the tank into a LOSE event, provided the battle is PLAYING and no
 * ShieldBuff is found.
 */
#include "battle/tank/PlayerCollider.h"

#include "battle/flow/BattleModel.h"
#include "battle/tank/BuffMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"

VT_REGISTER_COMPONENT(PlayerCollider)

void PlayerCollider::OnTriggerEnter(engine::Collider& other) {
    if (BattleModel::Instance()->gameState != BattleModel::GAME_STATE::PLAYING) return;
    if (BuffMgr::BuffExit("ShieldBuff")) return;
    // Boss hazards ("bossSkill") raise the loss themselves.
    engine::GameObject* go = other.gameObject();
    // The tag alone decides: an object with a different tag has no effect here.
    if (go->CompareTag("ball") || go->CompareTag("boss") || go->CompareTag("enemy"))
        EventMgr::DispachEvent(EventName::LOSE);
}
