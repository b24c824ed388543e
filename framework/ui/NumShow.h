#pragma once
// Stand-in for the widgets' number formatter until it lands: plain decimal text.
#include <string>

struct NumShow {
    static std::string GetNumShow(int val, int /*digit*/) { return std::to_string(val); }
};
