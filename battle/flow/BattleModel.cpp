#include "battle/flow/BattleModel.h"

#include "framework/core/SaveGame.h"

BattleModel* BattleModel::Instance() {
    static BattleModel* m = new BattleModel();
    return m;
}

void BattleModel::InitPlayerInfo() {
    playerModel = SaveGame::LoadPlayerModel();
}
