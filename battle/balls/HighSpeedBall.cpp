#include "battle/balls/HighSpeedBall.h"

#include "battle/balls/NormalBall.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "framework/resources/ResourceMgr.h"

void HighSpeedBall::MyAwake() {
    if (!ball) return;
    m_mesh = ball->GetComponent<engine::MeshRenderer>();
    if (m_mesh) ballMaterial = m_mesh->sharedMaterial();
}

void HighSpeedBall::MyInit() {
    dieType = BallDieType::Divide;
    upMouseSpeed = 0.3f;
    downMouseSpeed = 1.3f;
    canSkill = false;
    cdTime = 5.0f;
    skillTime = 1.0f;
    skillRange = diameter * 0.5f;
    colorType = 0;
    oldColorType = 0;
    ChangeColor();
}

void HighSpeedBall::MyDamage() { ChangeColor(); }

void HighSpeedBall::ChangeColor() {
    colorType = NormalBall::ColorBand(blood, PlayerMgr::GetColorRange());
    if (colorType == oldColorType) return;
    oldColorType = colorType;
    if (!m_mesh) return;
    if (auto* m = ResourceMgr::Load<engine::Material>(NormalBall::BandMaterial(colorType))) m_mesh->set_sharedMaterial(m);
}

VT_REGISTER_COMPONENT(HighSpeedBall)
