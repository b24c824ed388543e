/*
 * Routes state callbacks to the steps of the HelmetBoss passed in. The state objects keep no data,
 * so whatever must last from one step to the next lives in the boss. Idle and rage also poll a
 * skill list after their movement, while an attack state sets its wind-up in Enter and then runs
 * one boss step per Execute.
 */
#include "bosses/HelmetBossStates.h"

#include "bosses/HelmetBoss.h"
#include "engine/render/LineRenderer.h"

void HelmetBossMoveToCenter::Enter(HelmetBoss&) {}
void HelmetBossMoveToCenter::Execute(HelmetBoss& b) { b.MoveToCenter(); }
void HelmetBossMoveToCenter::Exit(HelmetBoss&) {}

void HelmetBossIdle::Enter(HelmetBoss& b) { b.GetMovePoint(); }
void HelmetBossIdle::Execute(HelmetBoss& b) {
    b.Idle();
    // Retreat is tested before rage, so it wins when both hold. The return matters: the new
    // state's Enter has already run, and going on could start a second change or a skill on top of
    // it.
    if (b.CanHideMyself()) {
        b.BossChangeState(HelmetBossHideMyself::Instance());
        return;
    }
    if (b.CanRage()) {
        b.BossChangeState(HelmetBossAwaken::Instance());
        return;
    }
    // List order is priority: the first skill whose OnUseSkill returns true ends the scan.
    for (Skill& s : b.skillList[0])
        if (s.OnUseSkill()) break;
}
void HelmetBossIdle::Exit(HelmetBoss&) {}

void HelmetBossHideMyself::Enter(HelmetBoss& b) { b.HideMyselfEnter(); }
void HelmetBossHideMyself::Execute(HelmetBoss& b) { b.HideMyselfStep(); }
void HelmetBossHideMyself::Exit(HelmetBoss&) {}

void HelmetBossTremble::Enter(HelmetBoss&) {}
void HelmetBossTremble::Execute(HelmetBoss& b) { b.TrembleStep(); }
void HelmetBossTremble::Exit(HelmetBoss& b) { b.TrembleExit(); }

void HelmetBossRandomImpact::Enter(HelmetBoss&) {}
void HelmetBossRandomImpact::Execute(HelmetBoss& b) { b.RandomImpact(); }
void HelmetBossRandomImpact::Exit(HelmetBoss&) {}

void HelmetBossDizziness::Enter(HelmetBoss& b) { b.DizzinessEnter(); }
void HelmetBossDizziness::Execute(HelmetBoss& b) { b.DizzinessStep(); }
void HelmetBossDizziness::Exit(HelmetBoss& b) { b.DizzinessExit(); }

void HelmetBossAwaken::Enter(HelmetBoss& b) { b.AwakenEnter(); }
void HelmetBossAwaken::Execute(HelmetBoss&) {}
void HelmetBossAwaken::Exit(HelmetBoss&) {}

void HelmetBossRage::Enter(HelmetBoss&) {}
void HelmetBossRage::Execute(HelmetBoss& b) {
    b.Rage();
    for (Skill& s : b.skillList[1])
        if (s.OnUseSkill()) break;
}
void HelmetBossRage::Exit(HelmetBoss&) {}

// Sets moveStopTime afresh on each entry, so no remainder of an earlier attack carries over.
void HelmetBossFireAttack::Enter(HelmetBoss& b) { b.MoveStopEnter(1.0f); }
void HelmetBossFireAttack::Execute(HelmetBoss& b) { b.FireAttack(); }
void HelmetBossFireAttack::Exit(HelmetBoss&) {}

void HelmetBossDashAttack::Enter(HelmetBoss& b) { b.MoveStopEnter(1.0f); }
void HelmetBossDashAttack::Execute(HelmetBoss& b) { b.DashAttack(); }
void HelmetBossDashAttack::Exit(HelmetBoss&) {}

void HelmetBossIceWall::Enter(HelmetBoss& b) { b.MoveStopEnter(2.0f); }
void HelmetBossIceWall::Execute(HelmetBoss& b) { b.CreateIceWall(); }
void HelmetBossIceWall::Exit(HelmetBoss&) {}

void HelmetBossBlastFireBall::Enter(HelmetBoss& b) { b.MoveStopEnter(1.0f); }
void HelmetBossBlastFireBall::Execute(HelmetBoss& b) { b.CreateBlastFireBall(); }
void HelmetBossBlastFireBall::Exit(HelmetBoss&) {}

void HelmetBossThunderCloud::Enter(HelmetBoss& b) {
    b.MoveStopEnter(3.0f);
    if (b.lineRender) b.lineRender->set_enabled(true);
    b.CreateThunderCloudStart();
}
void HelmetBossThunderCloud::Execute(HelmetBoss& b) { b.CreateThunderCloud(); }
// BossChangeState runs Exit on every change, so the line goes off whichever way the attack ends.
void HelmetBossThunderCloud::Exit(HelmetBoss& b) {
    if (b.lineRender) b.lineRender->set_enabled(false);
}
