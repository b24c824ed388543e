#pragma once
// Stand-in for the coins until they land: clearing does nothing yet.
class GoldMgr {
public:
    static void ClearGold() {}
};
