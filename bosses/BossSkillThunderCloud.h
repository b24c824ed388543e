#pragma once
// The thunder cloud the helmet boss makes in place of a weak ball. It rises to y 12 in 3 s
// and spins; its hit points count up on its label over 2.9 s (a hit meanwhile is
// overwritten by the count unless it brings them to 0). After 3 s of invincibility it
// charges every chargeCD seconds and strikes lightningStrokeCD seconds after each charge,
// at the x where it was made: "lose" when the tank's body is within lightningStrokeRadius
// along x. Killed, it bursts in an explosion of level 1. Frame time throughout; the spin
// turns on the physics step.
#include "bosses/BaseBossSkill.h"
#include "engine/tween/Tween.h"

class BossSkillThunderCloud : public BaseBossSkill {
    VT_COMPONENT(BossSkillThunderCloud)
public:
    engine::Ref<engine::GameObject> ball;
    engine::Ref<engine::GameObject> ghtning_seq_seq;                 // the charging effect
    engine::Ref<engine::GameObject> fx_magic_lightning_falling_red;  // the strike
    float invincibleTime = 0.0f;
    float invincibleCD = 3.0f;
    float chargeTime = 0.0f;
    float chargeCD = 5.0f;
    bool canLightningStroke = false;
    float lightningStrokeTime = 0.0f;
    float lightningStrokeCD = 3.0f;
    float lightningStrokeRadius = 0.5f;

    static constexpr float RISE_HEIGHT = 12.0f;
    static constexpr float RISE_SECONDS = 3.0f;
    static constexpr float COUNT_SECONDS = 2.9f;

    // The hit points count up from the current value over COUNT_SECONDS.
    void OnInitBlood(int value) override;
    // A level-1 explosion at the cloud, then the cloud goes (once).
    void OnKill(const EventArg& param) override;
    bool IsCounting() const { return count_.IsActive(); }

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Charge();
    void Strike();
    engine::Tween count_;
};
