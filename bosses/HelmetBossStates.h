#pragma once
// The thirteen states of the helmet boss. Each is data-less and shared (Instance()); the work
// is done by the HelmetBoss steps they call.
//
// | state                    | Enter                       | Execute                         | Exit                    |
// | HelmetBossMoveToCenter   | -                           | entry (once)                    | -                       |
// | HelmetBossIdle           | GetMovePoint                | wander; retreat, rage or skills | -                       |
// | HelmetBossHideMyself     | retreat set-up and spin     | retreat flight                  | -                       |
// | HelmetBossTremble        | -                           | tremble                         | shield off, walls 3     |
// | HelmetBossRandomImpact   | -                           | charge                          | -                       |
// | HelmetBossDizziness      | stun, 3 balls               | brake, count down               | stars hidden            |
// | HelmetBossAwaken         | rage set-up and spin        | -                               | -                       |
// | HelmetBossRage           | -                           | rage wander; rage skills        | -                       |
// | attacks (5)              | wind-up                     | the attack                      | thunder: line off       |
#include "bosses/BossState.h"

class HelmetBoss;

#define VT_HELMET_STATE(Name)                                                 \
    class Name : public BossState<HelmetBoss>, public BossStateInstance<Name> { \
    public:                                                                   \
        void Enter(HelmetBoss& boss) override;                                \
        void Execute(HelmetBoss& boss) override;                              \
        void Exit(HelmetBoss& boss) override;                                 \
    };

VT_HELMET_STATE(HelmetBossMoveToCenter)
VT_HELMET_STATE(HelmetBossIdle)
VT_HELMET_STATE(HelmetBossHideMyself)
VT_HELMET_STATE(HelmetBossTremble)
VT_HELMET_STATE(HelmetBossRandomImpact)
VT_HELMET_STATE(HelmetBossDizziness)
VT_HELMET_STATE(HelmetBossAwaken)
VT_HELMET_STATE(HelmetBossRage)
VT_HELMET_STATE(HelmetBossFireAttack)
VT_HELMET_STATE(HelmetBossDashAttack)
VT_HELMET_STATE(HelmetBossIceWall)
VT_HELMET_STATE(HelmetBossBlastFireBall)
VT_HELMET_STATE(HelmetBossThunderCloud)

#undef VT_HELMET_STATE
