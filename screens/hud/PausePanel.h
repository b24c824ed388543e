#pragma once
// The overlay over a paused battle; a tap anywhere on it goes on with the battle.
#include "framework/ui/BasePanel.h"

class PausePanel : public BasePanel {
    VT_COMPONENT(PausePanel)
public:
    void Start() override;
    void OnReStart() override {}
    void OnExit() override {}
    // Back to PLAYING with the music on; the overlay hides its own object (UIMgr keeps it
    // in its stack, so the next pause shows it again).
    void ClickClose();
};
