#pragma once
// The shield: a bubble round the tank for 10 s. While it is listed the tank's contacts do
// not lose and the balls bounce off (both ask BuffMgr::BuffExit("ShieldBuff")).
#include "battle/buffs/BaseBuff.h"

class ShieldBuff : public BaseBuff {
    VT_COMPONENT(ShieldBuff)
public:
    engine::Ref<engine::GameObject> shield;  // the bubble
    float timeTemp = 0.0f;                   // seconds since the last start

    void Awake() override;
    void Update() override;

    void OnInit() override;
    void OnRemove() override;
};
