#pragma once
// Stand-in until the network time request lands: no network answer, so callers use the
// device clock. Same signature as the real one.
#include <string>

class NetTime {
public:
    static std::string GetNetTime() { return ""; }
};
