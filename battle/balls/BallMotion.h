#pragma once
// The bounce motion of a ball, apart from the scene so it can be stepped and checked alone.
// Speeds are units per frame at 60 frames per second and are deliberately not scaled by the
// frame time; only the slow-motion easing uses it.
#include "engine/core/Math.h"
#include "battle/flow/Playfield.h"

// The playfield a ball moves in.
struct BallBounds {
    float left = -5.0f;
    float right = 5.0f;
    float bottom = 0.0f;   // ground
    float top = PLAYFIELD_TOP;
    float gravity = PLAYFIELD_GRAVITY;
};

// Turning of the visible sphere per frame, in degrees about its up axis.
inline constexpr float BALL_TURN_DEGREES = 3.0f;

// The motion state a ball carries. BaseBall derives from it, so the fields keep their names.
struct BallMotion {
    float speedy = 0.0f;          // vertical speed, positive up
    float speedx = 0.0f;          // horizontal speed
    bool canMove = true;          // the bounce motion runs
    float absSpeedx = 0.0f;       // speed given back by the walls
    float BallSpeed = 1.0f;       // speed factor of the bounce motion
    float slow = 0.0f;            // current time factor
    float upMouseSpeed = 0.2f;    // time factor while no finger is down
    float downMouseSpeed = 1.0f;  // time factor approached while a finger is down
    float diameter = 1.5f;
    bool movingToCenter = false;  // side entry in progress
    float opposit = 0.0f;         // ground bounce speed, upward
    float leftPos = 0.0f;         // walls for the centre
    float rightPos = 0.0f;
    int level = 1;

    // diameter, leftPos and rightPos for the current level.
    void SetSize(float screenLeft, float screenRight);

    // Slow motion: no finger down snaps to upMouseSpeed; a finger down eases toward
    // downMouseSpeed by the frame time.
    void UpdateSlow(bool mouseUping, float deltaTime);

    // Side entry: bounces between the screen edges (less a margin) until it is well inside.
    // Returns the turn of the sphere.
    float MovingCenterStage(engine::Vector3& pos, float screenLeft, float screenRight);

    // One frame of the bounce. onGround() runs right after a landing set the rebound speed
    // (before a zero horizontal speed is given a side); draw(0, 100) picks that side.
    // Returns the turn of the sphere.
    template <class OnGround, class Draw>
    float MovingStage(engine::Vector3& pos, const BallBounds& b, OnGround&& onGround, Draw&& draw) {
        const float k = slow * BallSpeed;
        pos.x += speedx * k;
        pos.y += speedy * k;
        speedy += b.gravity * k;
        if (pos.x >= rightPos) speedx = -absSpeedx;
        else if (pos.x <= leftPos) speedx = absSpeedx;
        if (pos.y <= b.bottom) {
            speedy = opposit;
            onGround();
            if (speedx == 0.0f) speedx = draw(0, 100) <= 50 ? absSpeedx : -absSpeedx;
        }
        if (pos.y > b.top) {
            speedy = -std::fabs(speedy);
            speedx = -speedx;
        }
        return Turn();
    }

    float Turn() const { return speedx > 0.0f ? BALL_TURN_DEGREES : -BALL_TURN_DEGREES; }
};

// Rebound speed that carries a ball up `height` units under `gravity`.
float BounceSpeed(float gravity, float height);
