#pragma once
// Marks a shield object with its kind; shields are told apart by it. Its contacts do nothing.
#include "engine/core/MonoBehaviour.h"

class ShieldView : public engine::MonoBehaviour {
    VT_COMPONENT(ShieldView)
public:
    enum class ShieldType { PLAYER_SHIELD = 0, BOSS_SHIELD = 1, Ball_SHIELD = 2, NULL_SHIELD = 3 };
    ShieldType shieldType = ShieldType::NULL_SHIELD;

    void Fields(engine::FieldVisitor& v) override;
};
