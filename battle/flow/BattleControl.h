#pragma once
#include "engine/core/MonoBehaviour.h"

// The battle director. Not built yet: at its first frame it registers for "start_chapter"
// and "update_car" with handlers that do nothing, then signals the start-up that it
// listens (GameControl::SetDirectorReady, which the real director must keep doing).
class BattleControl : public engine::MonoBehaviour {
    VT_COMPONENT(BattleControl)
public:
    void Start() override;
    void StartChapter();
    void UpdateCar();
};
