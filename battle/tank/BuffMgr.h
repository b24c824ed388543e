#pragma once
// Stand-in for the buffs until they land: no buff is held, removing does nothing yet.
#include <string_view>

class BuffMgr {
public:
    static bool BuffExit(std::string_view /*name*/) { return false; }
    static void RemoveAllBuff(bool /*all*/) {}
    static void ClearProps() {}
};
