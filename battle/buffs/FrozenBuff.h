#pragma once
// The freeze: snow over the field for 10 s. Every live ball, also one spawned meanwhile,
// stops its own bounce and floats: it turns upward, slows, then hangs, sinking by just under
// a thousandth of a unit a frame. While it is listed the boss does not act.
#include "battle/buffs/BaseBuff.h"

class FrozenBuff : public BaseBuff {
    VT_COMPONENT(FrozenBuff)
public:
    engine::Ref<engine::GameObject> particleFrozen;  // the snow
    engine::GameObject* frozenTemplate = nullptr;    // "Effect/prefab/a_xuehua"
    float timeTemp = 0.0f;
    engine::Ref<engine::GameObject> parent;          // "GameMain"

    // One frame of a floating ball: y moves by the speed it had, then the speed turns up.
    // Returns the new y. `slow` is 0.2 with the finger lifted, else 1.
    static float Float(float y, float& speedy, float slow);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void OnInit() override;
    void OnRemove() override;

private:
    void FreeBalls();
};
