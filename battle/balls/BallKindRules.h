#pragma once
// Rules several ball kinds share: the skill period read from the ball table, and the item a
// dying ball drops.
#include <functional>
#include <string_view>

#include "engine/core/Math.h"

class BaseBall;
class BattleItemView;

namespace BallKindRules {

// The kind's AbilityDelay in whole seconds, 0 when the table has no row for it.
int AbilityDelay(const BaseBall& b);
// The common reading: 0 or less gives 1 s, any other value is taken as it is.
float AbilityPeriod(int abilityDelay);

// At most this many items may lie on the field for a dying ball to drop another.
inline constexpr size_t MAX_ITEMS_LYING = 5;

using ItemFactory = std::function<BattleItemView*(std::string_view buffType)>;
// Drops an item made as `made` at `pos`, sliding sideways at the balls' speed, then retyped
// `type`; nothing while more than five lie on the field or when no item could be made.
BattleItemView* DropItem(std::string_view made, std::string_view type, const engine::Vector3& pos,
                         const ItemFactory& make = {});

}  // namespace BallKindRules
