#pragma once
// The stage map's module. Maps, modes, tasks and the stage start come with the stage map;
// until then StartGame does nothing, and no mode can have been chosen, so both mode flags
// read false (the normal table at normal speed).
#include "framework/ui/UIModuleBase.h"

class StageNodeModule : public UIModuleBase {
    VT_UI_MODULE(StageNodeModule)
public:
    // Starts a stage of the selected map: level 1 when isInitLevel, else the saved level.
    // Virtual so a stand-in can watch the loading panel's hand-over.
    virtual void StartGame(bool /*isInitLevel*/) {}
    bool GetHeroGame() const { return false; }
    bool GetSpeedGame() const { return false; }
    // Task checks on a destroyed ball; they come with the tasks.
    static void CheckWipeOutBall(int /*ballId*/) {}
};
