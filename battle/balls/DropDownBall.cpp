/*
 * Moves a ball in two phases and keeps its colour in step with its hit points. MyInit starts the
 * straight fall; the first contact with the floor ends it for the rest of that spawn, and from
 * then on MovingStage integrates a bounce under gravity. OnMove drives the movement, while the
 * sphere lookup and colouring are shared with NormalBall.
 */
#include "battle/balls/DropDownBall.h"

#include <cmath>

#include "battle/balls/BallMgr.h"
#include "battle/balls/NormalBall.h"
#include "battle/flow/BattleModel.h"
#include "battle/tank/PlayerMgr.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/Util.h"
#include "framework/resources/ResourceMgr.h"

using engine::Vector3;

namespace {
// Seconds of game time; at 60 frames a second this is 3.75 frames.
constexpr float GROUND_PAUSE = 0.0625f;
}

void DropDownBall::MyAwake() { NormalBall::FindSphere(ball.get(), m_mesh, ballMaterial); }

void DropDownBall::MyInit() {
    dieType = BallDieType::Divide;
    upMouseSpeed = 0.2f;
    downMouseSpeed = 1.0f;
    canSkill = false;
    cdTime = 5.0f;
    skillTime = 1.0f;
    skillRange = diameter * 0.5f;
    // Both indices start over before ChangeColor, so a reused ball does not carry them over from
    // its last spawn.
    colorType = 0;
    oldColorType = 0;
    isDropDown = true;
    isDownStop = false;
    isBallHittingGround = false;
    ChangeColor();
}

void DropDownBall::MyDamage() { ChangeColor(); }

void DropDownBall::ChangeColor() { NormalBall::Recolour(blood, colorType, oldColorType, m_mesh.get()); }

// The move to the centre comes first, so it runs even while canMove is false.
void DropDownBall::OnMove() {
    if (movingToCenter) MovingCenterStage(slow);
    else if (canMove) MovingStage(slow);
}

void DropDownBall::MovingCenterStage(float) { BaseBall::MovingCenterStage(); }

void DropDownBall::MovingStage(float k) {
    if (isBallHittingGround) {
        // Leaving here holds the spin as well as the position.
        if (engine::Time::timeAsDouble() < groundPauseEnd_) return;
        isBallHittingGround = false;
    }
    const float dt = engine::Time::deltaTime();
    Vector3 pos = transform()->position();
    if (isDropDown) {
        // The fall goes by frame time, unlike the bounce.
        if (pos.y > height) {
            // With BallSpeed 1 and k 1, a frame of 0.02 s drops the ball 0.04 above height and
            // 0.01 below it. Setting the flag on each fast frame makes the first frame at or below
            // height take the stop branch.
            pos.y -= BallSpeed * dt * FAST_FALL * k;
            isDownStop = true;
        } else if (isDownStop) {
            downStopTime -= dt;
            if (downStopTime <= 0.0f) isDownStop = false;
        } else {
            pos.y -= BallSpeed * dt * SLOW_FALL * k;
        }
    } else {
        // The position moves by the old speedy, and gravity is added afterwards; swapping these
        // steps would change the arc.
        const float f = k * BallSpeed;
        pos.x += speedx * f;
        pos.y += speedy * f;
        speedy += BattleModel::GRAVITY * f;
    }

    // The sign is set rather than flipped, so a ball still past the wall on the next frame keeps
    // heading inward instead of jittering there.
    if (pos.x >= rightPos) speedx = -absSpeedx;
    else if (pos.x <= leftPos) speedx = absSpeedx;

    if (pos.y <= BattleModel::SCREEN_BOTTON) {
        isDropDown = false;
        // The rebound speed is set, not reflected, so how fast the ball landed has no effect on
        // it.
        speedy = opposit;
        if (level > 1) {
            transform()->set_position(pos);  // listeners see where it landed
            EventMgr::DispachEvent(EventName::BALL_HIT_GROUND, gameObject());
            isBallHittingGround = true;
            groundPauseEnd_ = engine::Time::timeAsDouble() + GROUND_PAUSE;
        }
        // A ball that fell with no sideways speed picks a side here, or it would bounce on the
        // spot.
        if (speedx == 0.0f) speedx = Util::Random(0, 100) <= 50 ? absSpeedx : -absSpeedx;
    }
    transform()->set_position(pos);
    if (ball) ball->transform()->Rotate(Vector3(0.0f, Turn(), 0.0f));
}

// Guide steps 1, 2 and 4 each move on to the next number; at any other step the death sends
// nothing.
void DropDownBall::MyDie() {
    const PlayerModel* record = BattleModel::Instance()->GetPlayerModel();
    if (!record || record->isCommonGuide || !BallMgr::instance) return;
    switch (BallMgr::instance->guideSteps) {
        case 1: EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, 2); break;
        case 2: EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, 3); break;
        case 4: EventMgr::DispachEvent(EventName::EXECUTE_GUIDE, 5); break;
        default: break;
    }
}

VT_REGISTER_COMPONENT(DropDownBall)
