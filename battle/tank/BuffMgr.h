#pragma once
// The tank's buffs. Waits for the buffs' issue: no buff is held until then.
#include <string_view>

class BuffMgr {
public:
    static bool BuffExit(std::string_view /*name*/) { return false; }
};
