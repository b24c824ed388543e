#include "battle/flow/BattleControl.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/GameControl.h"

VT_REGISTER_COMPONENT(BattleControl)

void BattleControl::Start() {
    EventMgr::AddEventListener(EventName::START_CHAPTER, this, [this](const EventArg&) { StartChapter(); });
    EventMgr::AddEventListener(EventName::UPDATE_CAR, this, [this](const EventArg&) { UpdateCar(); });
    GameControl::SetDirectorReady();
}

void BattleControl::StartChapter() {}

void BattleControl::UpdateCar() {}
