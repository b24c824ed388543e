#pragma once
// What the skill manager asks of the HUD panel that registered itself (SkillMgr::OnAddEvent):
// the charge icons and the gauge. The battle knows the panel only through this, so the battle
// does not reach up into the screens; a panel that registered without it is told nothing.
class SkillEnergyPanel {
public:
    virtual ~SkillEnergyPanel() = default;
    virtual void OnAddAvailableEneray() = 0;     // a charge was completed
    virtual void OnReduceAvailableEneray() = 0;  // a charge was spent or cleared
    virtual void OnUpdateSkillPanel() = 0;       // redraw the gauge from the energy
};
