#pragma once
// The tank manager. Waits for the tank's issue: the lookups the balls call answer 0, and no
// tank is made, until then.
#include "battle/tank/TankJsonData.h"

class BasePlayer;

class PlayerMgr {
public:
    static float GetColorRange() { return 0.0f; }
    static int GetFirePower() { return 0; }
    static TankJsonData GetTankData(int /*level*/) { return {}; }
    static BasePlayer* Player() { return nullptr; }
    static void CreatePlayer() {}
    static void OnReset() {}
};
