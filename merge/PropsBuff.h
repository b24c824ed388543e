#pragma once
// The welfare pickup that crosses the board from time to time: hidden for appearTime, then
// drifting to and fro for disappearTime; its clock holds while a welfare offer runs or the
// welfare popup is open. A tap opens the welfare popup once the guide is done.
#include "engine/core/MonoBehaviour.h"

class PropsBuff : public engine::MonoBehaviour {
    VT_COMPONENT(PropsBuff)
public:
    float appearTime = 60.0f;
    float disappearTime = 20.0f;
    float time = 0.0f;
    bool isAppear = false;

    static inline const engine::Vector3 PARKED{10000.0f, 10000.0f, 10000.0f};

    void Start() override;
    void Update() override;
    void OnMouseUpAsButton() override;
    void Fields(engine::FieldVisitor& v) override;

    void Appear();
    void Disappear();
    // What a tap does: nothing before the guide is done or over a widget.
    void OnTap(bool pointerOverUI);
};
