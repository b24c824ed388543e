#pragma once
// The mode the player chose on the stage map, as the battle's stage tables need it. The stage
// map's module implements it; the battle finds it by the module's class name.
class StageSelection {
public:
    virtual ~StageSelection() = default;
    // The hard mode: stages come from the hard table.
    virtual bool GetHeroGame() const = 0;
    // The rapid mode: the battle runs faster.
    virtual bool GetSpeedGame() const = 0;
};
