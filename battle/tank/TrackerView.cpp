/*
 * Moves the object one fixed step per frame, and stands still while the battle is paused. The
 * target is looked up anew each time, so a moving one is followed.
 */
#include "battle/tank/TrackerView.h"

#include "battle/flow/BattleModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

VT_REGISTER_COMPONENT(TrackerView)

void TrackerView::Update() {
    if (BattleModel::Instance()->gameState == BattleModel::GAME_STATE::PAUSE) return;
    engine::Transform* t = transform();
    engine::Vector3 p = t->position();
    engine::GameObject* target = Target.get();
    if (!target) {
        t->set_rotation(engine::Quat::Identity());
        // The step ignores frame time: at the default speed of 0.1, sixty updates rise 6 units.
        t->set_position(p + engine::Vector3(0.0f, speed, 0.0f));
        return;
    }
    const engine::Vector3 aim = target->transform()->position();
    t->set_rotation(engine::Quat::FromToRotation(p, aim) * t->rotation());
    t->set_position(engine::Vec3::MoveTowards(p, aim, speed));
}
