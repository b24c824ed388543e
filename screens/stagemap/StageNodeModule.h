#pragma once
// Placeholder until the stage map lands: the mode flags the waves read. No mode is chosen
// before the stage map exists, so both answer false (the normal table at normal speed).
class StageNodeModule {
public:
    bool GetHeroGame() const { return false; }
    bool GetSpeedGame() const { return false; }
};
