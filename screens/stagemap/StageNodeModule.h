#pragma once
// The stage map's module. Waits for the stage map's and the tasks' issues: the kill count
// hook does nothing yet, and no mode is chosen (the normal table at normal speed).
class StageNodeModule {
public:
    static void CheckWipeOutBall(int /*ballId*/) {}
    bool GetHeroGame() const { return false; }
    bool GetSpeedGame() const { return false; }
};
