/*
 * Hangs a bubble on the tank and removes it when the time runs out or OnRemove is called. Awake
 * creates the bubble once; OnInit only restarts the timer and places it, so a second pickup makes
 * no second bubble.
 */
#include "battle/buffs/ShieldBuff.h"

#include "battle/flow/BattleModel.h"
#include "battle/tank/BuffMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "framework/core/PlayerModel.h"

VT_REGISTER_COMPONENT(ShieldBuff)

namespace {

// Falls back to the default tank when no player model is set.
int SelectedTank() {
    const PlayerModel* m = BattleModel::Instance()->playerModel.get();
    return m ? m->Id : PlayerModel::kDefaultTankId;
}

}  // namespace

void ShieldBuff::Awake() {
    if (auto* proto = engine::Resources::Load<engine::GameObject>("Buff/BuffShield2")) {
        engine::GameObject* o = engine::Instantiate(proto, transform());
        o->transform()->set_localPosition(engine::Vector3(0.0f, 0.7f, 0.0f));
        shield = o;
    }
    // Called after the bubble exists, because OnInit may move it to another parent.
    OnInit();
}

void ShieldBuff::OnInit() {
    timeTemp = 0.0f;
    if (!shield || SelectedTank() != 101) return;
    // Tank 101 moves its body, not its root: the bubble rides on the body.
    if (engine::Transform* body = transform()->Find("caterpillar")) {
        // The new parent comes first, since the offset that follows is measured from the body; it
        // replaces the 0.7 set in Awake.
        shield->transform()->SetParent(body, false);
        shield->transform()->set_localPosition(engine::Vector3(0.0f, 1.0f, 0.0f));
    }
}

void ShieldBuff::Update() {
    if (!removed() && Expired(timeTemp)) OnRemove();
}

void ShieldBuff::OnRemove() {
    if (!BeginRemove()) return;
    if (shield) engine::Destroy(shield.get());
    shield.reset();
    BuffMgr::RemoveBuff(this);
    engine::Destroy(this);
}
