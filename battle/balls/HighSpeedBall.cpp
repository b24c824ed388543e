/*
 * Reuses NormalBall's static colour rule with this ball's own band fields, once at MyInit and
 * again after damage.
 */
#include "battle/balls/HighSpeedBall.h"

#include "battle/balls/NormalBall.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "framework/resources/ResourceMgr.h"

void HighSpeedBall::MyAwake() { NormalBall::FindSphere(ball.get(), m_mesh, ballMaterial); }

void HighSpeedBall::MyInit() {
    dieType = BallDieType::Divide;
    upMouseSpeed = 0.3f;
    downMouseSpeed = 1.3f;
    canSkill = false;
    cdTime = 5.0f;
    skillTime = 1.0f;
    skillRange = diameter * 0.5f;
    // Bands run from 1 to 4, so 0 matches none of them and the ChangeColor below loads a material
    // even if the previous band was the same.
    colorType = 0;
    oldColorType = 0;
    ChangeColor();
}

void HighSpeedBall::MyDamage() { ChangeColor(); }

void HighSpeedBall::ChangeColor() { NormalBall::Recolour(blood, colorType, oldColorType, m_mesh.get()); }

VT_REGISTER_COMPONENT(HighSpeedBall)
