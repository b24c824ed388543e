/*
 * Picks the sphere's material from the ball's hit points, measured against the range PlayerMgr
 * reports. FindSphere and Recolour are static and work on fields the caller passes by reference,
 * so other ball types such as HighSpeedBall share the rule while keeping their own state.
 */
#include "battle/balls/NormalBall.h"

#include "battle/tank/PlayerMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "framework/resources/ResourceMgr.h"

void NormalBall::FindSphere(engine::GameObject* ball, engine::Ref<engine::MeshRenderer>& mesh,
                            engine::Material*& material) {
    // Without a sphere the caller's mesh and material stay as they were.
    if (!ball) return;
    mesh = ball->GetComponent<engine::MeshRenderer>();
    if (mesh) material = mesh->sharedMaterial();
}

void NormalBall::Recolour(int blood, int& colorType, int& oldColorType, engine::MeshRenderer* mesh) {
    colorType = ColorBand(blood, PlayerMgr::GetColorRange());
    if (colorType == oldColorType) return;
    // Remembered before the renderer is checked, so the same band is not tried again on later
    // hits.
    oldColorType = colorType;
    if (!mesh) return;
    if (auto* m = ResourceMgr::Load<engine::Material>(BandMaterial(colorType))) mesh->set_sharedMaterial(m);
}

void NormalBall::MyAwake() { FindSphere(ball.get(), m_mesh, ballMaterial); }

void NormalBall::MyInit() {
    dieType = BallDieType::Divide;
    upMouseSpeed = 0.2f;
    downMouseSpeed = 1.0f;
    canSkill = false;
    cdTime = 5.0f;
    skillTime = 1.0f;
    skillRange = diameter * 0.5f;
    // 0 is not a band, so the ChangeColor below applies a material even when the band equals the
    // last one shown.
    colorType = 0;
    oldColorType = 0;
    ChangeColor();
}

void NormalBall::MyDamage() { ChangeColor(); }

// Each limit belongs to the higher band. With r = 100, 75 hit points give band 1, 74 and 50 give
// 2, 25 gives 3 and 24 gives 4.
int NormalBall::ColorBand(int blood, float r) {
    const float b = float(blood);
    if (b >= 0.75f * r) return 1;
    if (b >= 0.5f * r) return 2;
    if (b >= 0.25f * r) return 3;
    return 4;
}

const char* NormalBall::BandMaterial(int band) {
    switch (band) {
        case 1: return "Ball/Materials/qiu_hong";
        case 2: return "Ball/Materials/qiu_zi";
        case 3: return "Ball/Materials/qiu_lan";
        default: return "Ball/Materials/qiu_qing";
    }
}

void NormalBall::ChangeColor() { Recolour(blood, colorType, oldColorType, m_mesh.get()); }

VT_REGISTER_COMPONENT(NormalBall)
