#pragma once
// The game-wide settings table "UIJsonConfig/WholeWorld": daily video counts, the shop's
// deals and the free-gold timer. The shop module reads it once for everyone.
#include <string>
#include <string_view>
#include <vector>

struct WholeWorldData {
    std::vector<int> VideoDiamond{5, 30};       // [0] shop diamond videos a day, [1] diamonds per video
    std::vector<int> DiamondGold{10, 10000};    // [0] diamonds paid, [1] gold received
    std::vector<int> OnlineGold{600, 10000, 20};  // [0] free-gold countdown (s), [1] gold a claim, [2] claims a day
    int VideoUpgrade = 10;
    int VideoRevive = 10;
    int VideoJump = 10;

    // Fills `out` from the table text. Keys missing, of the wrong type or arrays too short
    // are logged; a short array is read at its last entry (the defaults above when empty).
    // False when the text is no JSON object (everything keeps its default).
    static bool Parse(std::string_view text, WholeWorldData& out);
};
