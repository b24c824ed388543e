/*
 * Doubles the damage factor and shows the second bullet texture in OnInit, and halves the factor
 * and shows the first in OnRemove. Update ends the buff once its time has run out.
 */
#include "battle/buffs/FireIncreaseBuff.h"

#include "battle/flow/BattleModel.h"
#include "battle/tank/BuffMgr.h"
#include "battle/tank/PlayerView.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

VT_REGISTER_COMPONENT(FireIncreaseBuff)

void FireIncreaseBuff::Awake() {
    // Both textures are loaded before OnInit, which already assigns bullet2.
    bullet1 = engine::Resources::Load<engine::Texture2D>("Bullet/bullet_1");
    bullet2 = engine::Resources::Load<engine::Texture2D>("Bullet/bullet_1_2");
    OnInit();
}

void FireIncreaseBuff::OnInit() {
    if (auto* view = GetComponent<PlayerView>()) view->texture = bullet2;
    BattleModel* m = BattleModel::Instance();
    m->SetDamage(2.0f * m->Damage());
    timeTemp = 0.0f;
}

void FireIncreaseBuff::Update() {
    if (!removed() && Expired(timeTemp)) OnRemove();
}

void FireIncreaseBuff::OnRemove() {
    // A second pass would halve the factor again, for example from 1 to 0.5.
    if (!BeginRemove()) return;
    if (auto* view = GetComponent<PlayerView>()) view->texture = bullet1;
    BuffMgr::RemoveBuff(this);
    BattleModel* m = BattleModel::Instance();
    m->SetDamage(0.5f * m->Damage());
    engine::Destroy(this);
}
