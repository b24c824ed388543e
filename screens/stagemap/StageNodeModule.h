#pragma once
// The stage map's module. Maps, modes, saved positions, tasks and the video jump come with
// the stage map; until then no mode can have been chosen (both mode flags read false: the
// normal table at normal speed) and every start enters level 1 of the first map.
#include "framework/ui/StageSelection.h"
#include "framework/ui/UIModuleBase.h"

class StageNodeModule : public UIModuleBase, public StageSelection {
    VT_UI_MODULE(StageNodeModule)
public:
    // Starts a stage of the selected map: level 1 when isInitLevel (the loading panel's first
    // battle). Virtual so a stand-in can watch the loading panel's hand-over.
    virtual void StartGame(bool isInitLevel);
    // The first step of the road of one stage: the stage id, the HUD, the two events, the
    // music and the analytics call.
    void EnterStage(int level);
    bool GetHeroGame() const override { return false; }
    bool GetSpeedGame() const override { return false; }
    int currGameLevel = 0;  // the selected map
};
