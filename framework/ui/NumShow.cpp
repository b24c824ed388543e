#include "framework/ui/NumShow.h"

#include <cstdint>

namespace {

// `whole` + `frac` / `scale`, cut to `decimals` decimals, without trailing zeros. Done on
// whole numbers so a cut is exact: 1.05 stays 1.05 where a float would give 1.0499999.
std::string Cut(int64_t whole, int64_t frac, int64_t scale, int decimals) {
    std::string s = std::to_string(whole);
    if (decimals <= 0) return s;
    std::string digits;
    for (int i = 0; i < decimals; ++i) {
        scale /= 10;
        if (scale == 0) break;
        digits += char('0' + (frac / scale) % 10);
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty()) s += "." + digits;
    return s;
}

}  // namespace

std::string NumShow::GetNumShow(int val, int digit) {
    const int decimals = digit == 2 ? 2 : digit == 1 ? 1 : 0;
    // Negative amounts stay whole and unscaled; 64 bits keep the smallest int intact.
    const int64_t v = val;
    if (v <= 999) return std::to_string(v);
    if (v <= 999999) return Cut(v / 1000, v % 1000, 1000, decimals) + "k";
    return Cut(v / 1000000, v % 1000000, 1000000, decimals) + "m";
}
