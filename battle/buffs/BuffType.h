#pragma once
// The buffs' class names. The stage map's task for acquiring a buff counts a buff by its
// 1-based place in BUFF_NAME, so the order is part of the saved task data.
#include <array>
#include <string_view>

struct BuffType {
    static constexpr std::string_view ShieldBuff = "ShieldBuff";
    static constexpr std::string_view FrozenBuff = "FrozenBuff";
    static constexpr std::string_view FireIncreaseBuff = "FireIncreaseBuff";
    static constexpr std::string_view SeperateBuff = "SeperateBuff";

    static constexpr std::array<std::string_view, 4> BUFF_NAME{ShieldBuff, FrozenBuff, FireIncreaseBuff,
                                                               SeperateBuff};
};

enum class BUFF_TYPE { ShieldBuff = 0, FrozenBuff = 1, FireIncreaseBuff = 2, SeperateBuff = 3 };
