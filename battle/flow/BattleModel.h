#pragma once

// The battle's state and the player record. Not built yet: InitPlayerInfo does nothing.
class BattleModel {
public:
    static BattleModel* Instance();
    void InitPlayerInfo();
};
