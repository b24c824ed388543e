#pragma once
// Display text of an amount: up to 999 as it is, then thousands ("k") and millions ("m") with
// at most `digit` decimals, cut toward zero and never rounded up: (1234, 2) is "1.23k",
// (1999999, 2) is "1.99m", (2000, 2) is "2k". digit 1 keeps one decimal, 2 two, any other
// value none.
#include <string>

struct NumShow {
    static std::string GetNumShow(int val, int digit);
};
