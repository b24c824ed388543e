#pragma once
#include <memory>

#include "framework/core/PlayerModel.h"

// The battle's state and the player record. So far only the record: InitPlayerInfo reads the
// save or makes a new record; the battle state comes with the battle director.
class BattleModel {
public:
    static BattleModel* Instance();
    void InitPlayerInfo();

    // The player record, from InitPlayerInfo to quit; the saves write this one.
    std::shared_ptr<PlayerModel> playerModel;
};
