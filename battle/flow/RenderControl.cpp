/*
 * Keeps the scene's one RenderControl reachable and offers ReseGudie by name through its method
 * table.
 */
#include "battle/flow/RenderControl.h"

#include "battle/flow/BattleModel.h"
#include "engine/core/ComponentRegistry.h"

VT_REGISTER_COMPONENT(RenderControl)

engine::Ref<RenderControl> RenderControl::instance;

void RenderControl::Awake() {
    instance = this;
    light = gameObject()->GetComponent("Light");
}

void RenderControl::OnDestroy() {
    // A newer instance that has already taken the place is left alone.
    if (instance.get() == this) instance.reset();
}

void RenderControl::InitRender(int /*index*/) {}

std::span<const engine::MethodEntry> RenderControl::Methods() const {
    // The table is static because the returned span only points at it.
    static const engine::MethodEntry methods[] = {VT_METHOD(RenderControl, ReseGudie)};
    return methods;
}

void RenderControl::ReseGudie() {
    // Needs a living BattleModel; a player record that is null just ends the call.
    PlayerModel* record = BattleModel::Instance()->GetPlayerModel();
    if (!record) return;
    record->isCommonGuide = false;
    record->addCarCount = 0;
    record->level = 1;
    record->carLevelCount = List<int>();
}
