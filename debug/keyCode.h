#pragma once
// The keyboard cheats, on the start scene. The ball logic counts every split and final
// death into killCount whether or not the keys are on, so the scene must hold one.
//
// While haskey is on, each key that went down this frame draws a new blood (50..199) and
// level (1..4), then acts by its key:
//   Space       the current tank's box colliders off; allCount and killCount zeroed
//   0..9, E, Q, W  spawns ShieldBall, NormalBall, DropDownBall, HighSpeedBall, ExplodeBall,
//               RepulsionBall, LightningBall, FrozenBall, TransferBall, GravityBall,
//               MucusBall, TreatmentBall, ChangeBall at (0, 6, 0) with that level and blood;
//               allCount grows by the balls it can become (2^level - 1)
//   A, D, F, S  FireIncreaseBuff, ShieldBuff, SeperateBuff, FrozenBuff
//   Z, X, C, V  RenderControl::InitRender with 1, 6, 11, 16
//   L           an explosion of size `level` where this component stands
//   P           BallMgr::Clear
// Keys that went down together act in key-code order.
#include "engine/core/MonoBehaviour.h"
#include "engine/input/Input.h"

class keyCode : public engine::MonoBehaviour {
    VT_COMPONENT(keyCode)
public:
    static engine::Ref<keyCode> instance;
    // The development switch: when set before the scene starts, every keyCode starts with its
    // keys on. Start-up sets it from the runner's --dev-tools.
    static inline bool keysAtStart = false;

    bool haskey = false;
    engine::KeyCode currentKey = engine::KeyCode::None;  // Space from the first frame; read by nothing
    int blood = 50;
    int level = 1;
    int allCount = 0;
    int killCount = 0;

    void Start() override;
    void Update() override;

    // One key press, as a frame's key-down event delivers it.
    void OnKey(engine::KeyCode key);

    void Fields(engine::FieldVisitor& v) override;
};
