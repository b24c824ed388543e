#pragma once
// Stand-in for the coins until they land: no coin is thrown and clearing does nothing yet.
// The real manager is a component of the battle scene reached through Instance().
#include "engine/core/Math.h"

class GoldView;

class GoldMgr {
public:
    // The scene's coin manager; none exists yet.
    static GoldMgr* Instance() { return nullptr; }
    // Throws one coin at `pos`.
    GoldView* CreateGold(const engine::Vector3& pos) { (void)pos; return nullptr; }
    static void ClearGold() {}
};
