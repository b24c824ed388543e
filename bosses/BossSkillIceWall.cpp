/*
 * Drives the wall from one clock: Update adds the frame time to it and compares it with three
 * deadlines in a fixed order, so one long frame can freeze, shake and start the fall together. A
 * negative deadline is off. The fall itself moves the wall from the frame it starts in, and
 * IsDying() from the base class gates the whole update.
 */
#include "bosses/BossSkillIceWall.h"

#include "battle/flow/BattleModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

VT_REGISTER_COMPONENT(BossSkillIceWall)

using engine::GameObject;
using engine::Vector3;

namespace {
engine::ParticleSystem* Effect(const engine::Ref<GameObject>& r) {
    GameObject* o = r.get();
    return o ? o->GetComponent<engine::ParticleSystem>() : nullptr;
}
}  // namespace

void BossSkillIceWall::Fields(engine::FieldVisitor& v) {
    BaseBossSkill::Fields(v);
    v.Field("balls", balls);
    v.Field("effIce", effIce);
    v.Asset("material", material);
    v.Field("effSmog", effSmog);
    v.Field("freezeTime", freezeTime);
    v.Field("unfreezeReadyTime", unfreezeReadyTime);
    v.Field("unfreezeTime", unfreezeTime);
}

void BossSkillIceWall::Start() {
    // The wall unfolds: every block from the centre back to its place.
    for (auto& r : balls) {
        GameObject* b = r.get();
        if (!b) continue;
        engine::Transform* t = b->transform();
        // The world position must be read before the block is put at the centre, or the tween
        // would aim at the centre and the wall would stay folded.
        const Vector3 place = t->position();
        t->set_localPosition(Vector3(0.0f));
        engine::Tweens::Move(t, place, UNFOLD_SECONDS);
    }
}

void BossSkillIceWall::Update() {
    if (IsDying()) return;
    const float dt = engine::Time::deltaTime();
    time += dt;
    if (freezeTime >= 0.0f && time >= freezeTime) Freeze();
    // With the default times the 3 s shake begins at 7 and ends at 10, just as the fall starts;
    // SetUnfreezeTime moves the fall alone, so the two can drift apart.
    if (unfreezeReadyTime >= 0.0f && time >= unfreezeReadyTime) Shake();
    if (unfreezeTime >= 0.0f && time >= unfreezeTime) StartFall();
    if (falling_) FallStep(dt);
}

void BossSkillIceWall::Freeze() {
    freezeTime = -1.0f;
    for (size_t i = 0; i < balls.size(); ++i) {
        GameObject* b = balls[i].get();
        auto* r = b ? b->GetComponent<engine::Renderer>() : nullptr;
        if (r && material)
            if (engine::Material* m = r->material()) m->CopyPropertiesFromMaterial(*material);
        // Effects pair with blocks by index. The list may be shorter, and an effect plays even
        // when its block is gone.
        if (i < effIce.size())
            if (engine::ParticleSystem* ps = Effect(effIce[i])) ps->Play();
    }
}

void BossSkillIceWall::Shake() {
    unfreezeReadyTime = -1.0f;
    for (auto& r : balls)
        if (GameObject* b = r.get()) engine::Tweens::ShakeRotation(b->transform(), SHAKE_SECONDS, 5.0f, 10, 90.0f, true);
}

void BossSkillIceWall::StartFall() {
    unfreezeTime = -1.0f;
    for (auto& r : effIce)
        if (engine::ParticleSystem* ps = Effect(r)) ps->Stop();
    falling_ = true;
    speed_ = 0.0f;
}

void BossSkillIceWall::FallStep(float dt) {
    engine::Transform* t = transform();
    // The ground test comes before the move, so the wall can sink one step past the limit and
    // lands on the next frame.
    if (t->position().y <= BattleModel::SCREEN_BOTTON) {
        falling_ = false;
        if (GameObject* smog = effSmog.get()) {
            // It stays where the wall landed and goes by itself once played.
            smog->transform()->SetParent(t->parent(), true);
            smog->SetActive(true);
            if (auto* ps = smog->GetComponent<engine::ParticleSystem>()) ps->Play();
        }
        End();
        return;
    }
    // Speed grows before it is applied: with steps of 0.1 s the wall drops 0.1, then 0.2, then 0.3
    // units.
    speed_ += FALL_ACCELERATION * dt;
    Vector3 p = t->position();
    p.y -= speed_ * dt;
    t->set_position(p);
}
