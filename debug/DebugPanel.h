#pragma once
// The editor's debug component, added at start-up on the editor platforms: values to read and
// edit in an inspector, and operations an inspector calls. Nothing in the game calls Refresh,
// AddBuff or AddBall.
#include <span>

#include "battle/balls/BallType.h"
#include "battle/buffs/BuffType.h"
#include "engine/core/MonoBehaviour.h"

class DebugPanel : public engine::MonoBehaviour {
    VT_COMPONENT(DebugPanel)
public:
    // The stage an inspector last set; read by nothing.
    static inline int TestChapter = 0;

    int chapter = 0;           // the player's next stage
    float minFallTime = 0.0f;  // from the first ball size's oppositeHigh and the gravity
    float hp = 0.0f;           // BattleModel's colour scale
    int gold = 0;
    BUFF_TYPE buffId = BUFF_TYPE::ShieldBuff;
    BALL_TYPE ballId = BALL_TYPE::NormalBall;

    void Awake() override;
    void Start() override { GetData(); }

    // Reads the values from the record and the battle model.
    void GetData();
    // Writes chapter and gold back: the record's stage, the battle's stage and the gold.
    void Refresh();
    // Grants the buff at buffId.
    void AddBuff();
    // Spawns the ball kind at ballId at (0, 6, 0), size 1, 50 hit points.
    void AddBall();

    void Fields(engine::FieldVisitor& v) override;
    std::span<const engine::MethodEntry> Methods() const override;
};
