#pragma once
// Template names of the bosses under "Boss/".
#include <string_view>

struct BossType {
    static constexpr std::string_view HelmetBoss = "HelmetBoss";
    static constexpr std::string_view BeltwayBoss = "BeltwayBoss";
    static constexpr std::string_view GiantStoneBoss = "GiantStoneBoss";
};
