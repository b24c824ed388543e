#pragma once
// The tank's buffs. They come with the buffs' issue: until then no buff is held.
#include <string_view>

class BuffMgr {
public:
    // True when a buff of that class name is active.
    static bool BuffExit(std::string_view /*name*/) { return false; }
    // Attaches or restarts a buff on the current tank.
    static void AddBuff(std::string_view /*buffType*/) {}
};
