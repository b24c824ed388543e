#pragma once
// The fire increase: for 10 s the battle's damage factor is doubled and the older tank view,
// where a tank still carries one, shows the stronger bullet. Nothing reads the damage factor
// yet, so the bullets themselves hit as hard as before.
#include "battle/buffs/BaseBuff.h"

namespace engine {
class Texture2D;
}

class FireIncreaseBuff : public BaseBuff {
    VT_COMPONENT(FireIncreaseBuff)
public:
    engine::Texture2D* bullet1 = nullptr;  // "Bullet/bullet_1"
    engine::Texture2D* bullet2 = nullptr;  // "Bullet/bullet_1_2"
    float timeTemp = 0.0f;

    void Awake() override;
    void Update() override;

    void OnInit() override;
    void OnRemove() override;
};
