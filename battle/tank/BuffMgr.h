#pragma once
// The tank's buffs. Waits for the buffs' issue: no buff is held and removing does nothing
// until then.
#include <string_view>

class BuffMgr {
public:
    static bool BuffExit(std::string_view /*name*/) { return false; }
    static void RemoveAllBuff(bool /*all*/) {}
    static void ClearProps() {}
};
