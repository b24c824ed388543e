#include "battle/balls/BallLevelConfig.h"

#include "battle/balls/BallMotion.h"
#include "battle/flow/BattleModel.h"
#include "framework/core/ConfigMgr.h"

static_assert(nrbf::Record<BallLevelConfig>);

namespace {
// The stored bounce speed is not trusted: it is the speed that reaches the row's height.
void DeriveBounceSpeeds(List<BallLevelConfig>& rows) {
    for (BallLevelConfig& row : rows) row.opposite = BounceSpeed(BattleModel::GRAVITY, row.oppositeHigh);
}
}  // namespace

VT_CONFIG_LIST(BallLevelConfig, 1, &DeriveBounceSpeeds);
