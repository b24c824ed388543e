#pragma once
// The ice wall the helmet boss leaves under itself. Its blocks unfold from the centre in
// 0.5 s; at freezeTime they take the frozen look and their ice effects play, at
// unfreezeReadyTime they shake for 3 s, at unfreezeTime the effects stop and the wall falls,
// speeding up by 10 units/s², until it reaches the ground, where its smoke stays behind (and
// goes by itself once played) and the wall is destroyed. Each step happens once; its time is
// then set to -1. Everything runs on frame time.
#include <vector>

#include "bosses/BaseBossSkill.h"

namespace engine {
class Material;
}

class BossSkillIceWall : public BaseBossSkill {
    VT_COMPONENT(BossSkillIceWall)
public:
    std::vector<engine::Ref<engine::GameObject>> balls;   // the blocks
    std::vector<engine::Ref<engine::GameObject>> effIce;  // one ice effect per block
    engine::Material* material = nullptr;                 // the frozen look
    engine::Ref<engine::GameObject> effSmog;              // the landing smoke
    float time = 0.0f;
    float freezeTime = 1.0f;
    float unfreezeReadyTime = 7.0f;
    float unfreezeTime = 10.0f;

    static constexpr float UNFOLD_SECONDS = 0.5f;
    static constexpr float SHAKE_SECONDS = 3.0f;
    static constexpr float FALL_ACCELERATION = 10.0f;

    void SetFrozenTime(float t) { freezeTime = t; }
    void SetUnfreezeTime(float t) { unfreezeTime = t; }
    bool IsFalling() const { return falling_; }
    float FallSpeed() const { return speed_; }

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    void Freeze();
    void Shake();
    void StartFall();
    void FallStep(float dt);
    bool falling_ = false;
    float speed_ = 0.0f;
};
