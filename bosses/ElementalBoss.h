#pragma once
// A boss not yet brought to life: its hit feedback and death do nothing and its entry move
// is never called, so its state machine never runs.
#include <string>

#include "bosses/BaseBoss.h"
#include "bosses/BossState.h"
#include "engine/core/GameObject.h"

class ElementalBoss : public BaseBoss {
    VT_COMPONENT(ElementalBoss)
public:
    using State = BossState<ElementalBoss>;

    State* _bossState = nullptr;
    State* _bossPreviousState = nullptr;
    engine::Ref<engine::GameObject> _shield;
    engine::GameObject* _shieldTemplate = nullptr;
    std::string shieldTemplatePath;  // set on the boss template

    void Fields(engine::FieldVisitor& v) override;
    void DamageState(bool) override {}
    void BossDead() override {}

    void MoveToCenter();
    void BossChangeState(State* newState);
    void RevertToPreviousState() { BossChangeState(_bossPreviousState); }
};

struct ElementalMoveToCenter : ElementalBoss::State, BossStateInstance<ElementalMoveToCenter> {
    void Enter(ElementalBoss&) override {}
    void Execute(ElementalBoss& b) override { b.MoveToCenter(); }
    void Exit(ElementalBoss&) override {}
};
