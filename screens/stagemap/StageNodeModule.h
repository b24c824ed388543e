#pragma once
// The stage map's module. Waits for the tasks' issue: the kill count hook does nothing yet.
class StageNodeModule {
public:
    static void CheckWipeOutBall(int /*ballId*/) {}
};
