#pragma once
// Stand-in for the battle HUD until it lands: the two shares of the stage progress.
class BattlePanel {
public:
    static inline float ballRate = 0.0f;
    static inline float bossRate = 0.0f;
};
