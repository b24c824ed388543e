/*
 * Picks the side a new ball starts toward: a draw of 0 gives -BALL_SPEED_X.
 */
#include "battle/balls/BallData.h"

#include "battle/flow/BattleModel.h"
#include "framework/core/Util.h"

BallData::BallData() : speedx(Util::Random(0, 2) == 0 ? -BattleModel::BALL_SPEED_X : BattleModel::BALL_SPEED_X) {}
