/*
 * Reads a ball kind's skill delay from the table, turns it into a period, and makes the item a
 * dying ball leaves behind. A missing manager and a missing row both read as a delay of 0, which
 * AbilityPeriod turns into 1 s.
 */
#include "battle/balls/BallKindRules.h"

#include "battle/balls/BallMgr.h"
#include "battle/balls/BaseBall.h"
#include "battle/flow/BattleModel.h"
#include "battle/items/BattleItemView.h"
#include "battle/tank/BuffMgr.h"
#include "engine/core/GameObject.h"

namespace BallKindRules {

int AbilityDelay(const BaseBall& b) {
    const BallJsonData* row = BallMgr::Instance() ? BallMgr::Instance()->FindRow(b.id) : nullptr;
    return row ? row->AbilityDelay : 0;
}

float AbilityPeriod(int abilityDelay) { return abilityDelay <= 0 ? 1.0f : float(abilityDelay); }

BattleItemView* DropItem(std::string_view made, std::string_view type, const engine::Vector3& pos,
                         const ItemFactory& make) {
    if (BuffMgr::propsList.size() > MAX_ITEMS_LYING) return nullptr;
    // An empty factory tests false, so callers that pass none get their item from BuffMgr.
    BattleItemView* item = make ? make(made) : BuffMgr::CreatProps(made);
    if (!item) return nullptr;
    item->transform()->set_position(pos);
    item->Speedx(BattleModel::BALL_SPEED_X);
    item->Speedy(0.0f);
    item->Type(type);
    return item;
}

}  // namespace BallKindRules
