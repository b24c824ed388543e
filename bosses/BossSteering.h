#pragma once
// The steering motion of a boss, apart from the scene so it can be stepped and checked alone.
// Speeds are units per second; every step scales by the frame time and the slow factor.
#include "engine/core/Math.h"

struct BossSteering {
    float leftPos = -4.0f;  // walls of the movement
    float rightPos = 4.0f;
    float maxSpeed = 10.0f;
    float sqrMaxSpeed = 100.0f;
    float slowDownDistance = 2.0f;  // arrival radius of the wander
    engine::Vector3 velocity{0.0f};
    engine::Vector3 acceleration{0.0f};
    engine::Vector3 desiredVelocity{0.0f};
    engine::Vector3 moveDistance{0.0f};
    engine::Vector3 targetPosition{0.0f};
    int impactWallCount = 0;     // wall contacts left in the charge
    int oldImpactWallCount = 0;  // the count at the last target choice

    // Wander steering toward targetPosition from `pos`: full speed outside the arrival
    // radius, easing in inside it.
    void Seek(const engine::Vector3& pos);
    // Charge steering: full speed straight at targetPosition (none when standing on it).
    void Charge(const engine::Vector3& pos);
    // One step of the motion from `pos`: speed (capped at maxSpeed), position, walls. A wall
    // counts a contact only when the boss is moving outward through it. Returns the new
    // position; `facing` gets the forward axis when the boss moves fast enough to turn.
    engine::Vector3 Step(const engine::Vector3& pos, float dt, float slow, bool& turned,
                         engine::Vector3& facing);

    // Spherical interpolation of directions and lengths, as the turn toward the motion uses.
    static engine::Vector3 Slerp(const engine::Vector3& a, const engine::Vector3& b, float t);
};
