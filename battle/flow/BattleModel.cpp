#include "battle/flow/BattleModel.h"

BattleModel* BattleModel::Instance() {
    static BattleModel* m = new BattleModel();
    return m;
}

void BattleModel::InitPlayerInfo() {}
