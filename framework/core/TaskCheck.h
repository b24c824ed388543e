#pragma once
// The task chains' counting hooks. The battle, the buffs, the skills and the settlement report
// what happened through them; the stage map's module, which owns the three task slots, installs
// itself as the receiver. With no receiver installed the reports go nowhere, so the battle runs
// the same in tests that have no screens.
#include <string_view>

class TaskCheck {
public:
    virtual ~TaskCheck() = default;

    // A win: `seconds` whole seconds since the settlement's task clock, `stageId` the stage won.
    virtual void CheckPassNode(int seconds, int stageId) { (void)seconds, (void)stageId; }
    // A ball of kind `ballId` reached 0 hit points (split or not).
    virtual void CheckWipeOutBall(int ballId) { (void)ballId; }
    virtual void CheckBallSkill(int ballId) { (void)ballId; }
    // A big-skill charge was spent.
    virtual void CheckBigSkill(int skillId) { (void)skillId; }
    // A buff was granted (also when it was already active).
    virtual void CheckAcquireBuff(std::string_view sBuffId) { (void)sBuffId; }
    virtual void CheckDoubleHit(int hitNum) { (void)hitNum; }
    // A revive: 1 by video, 2 for diamonds.
    virtual void CheckRevive(int type) { (void)type; }

    // The installed receiver, or one that ignores every report.
    static TaskCheck& Get();
    // Installs `receiver` (nullptr removes it). The receiver removes itself before it dies.
    static void Install(TaskCheck* receiver);
    // Removes `receiver` only if it is the one installed.
    static void Uninstall(TaskCheck* receiver);
};
