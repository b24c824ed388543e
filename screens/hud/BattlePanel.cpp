#include "screens/hud/BattlePanel.h"

#include "battle/balls/BaseBall.h"
#include "battle/skills/SkillMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"

VT_REGISTER_COMPONENT(BattlePanel)

void BattlePanel::OnEnable() {
    EventMgr::AddEventListener(EventName::BALL_DEAD, this, [this](const EventArg& a) { OnAddEnerayAndGold(a); });
}

void BattlePanel::OnDisable() { EventMgr::RemoveDialogAllEvent(this); }

void BattlePanel::OnAddEnerayAndGold(const EventArg& param) {
    // Read now: the dying ball goes back to its pool before the call chain returns.
    engine::GameObject* o = param.AsGameObject();
    const BaseBall* ball = o ? o->GetComponent<BaseBall>() : nullptr;
    if (!ball) return;
    StartCoroutine(CreditEnergy(ball->dragEnergy));
}

engine::Coroutine BattlePanel::CreditEnergy(int energy) {
    co_await engine::WaitForSeconds(kStarFlight);
    if (SkillMgr* skills = SkillMgr::Instance()) skills->AddActiveSkillEnergy(energy);
}
