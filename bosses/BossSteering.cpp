/*
 * Turns a target into motion in two calls: Seek or Charge derives the acceleration from the
 * current velocity, then Step applies it, caps the speed and turns the boss back at the walls.
 * Velocity and acceleration live in the struct between calls, while the position is passed in and
 * handed back, so the caller has to store it.
 */
#include "bosses/BossSteering.h"

#include <cmath>

using engine::Vector3;
namespace Vec3 = engine::Vec3;

void BossSteering::Seek(const Vector3& pos) {
    const Vector3 d = targetPosition - pos;
    // Inside the radius the velocity is taken off here and again in the next line, which brakes
    // hard: 1 unit away and closing at 3, the acceleration is -5.
    desiredVelocity = Vec3::Magnitude(d) > slowDownDistance ? Vec3::Normalized(d) * maxSpeed : d - velocity;
    acceleration = desiredVelocity - velocity;
}

void BossSteering::Charge(const Vector3& pos) {
    desiredVelocity = Vec3::Normalized(targetPosition - pos) * maxSpeed;
    acceleration = desiredVelocity - velocity;
}

Vector3 BossSteering::Step(const Vector3& pos, float dt, float slow, bool& turned, Vector3& facing) {
    velocity += acceleration * dt * slow;
    const float sqr = Vec3::SqrMagnitude(velocity);
    // sqrMaxSpeed is a separate field and must be kept equal to maxSpeed squared; the cap and the
    // turn below both rely on it.
    if (sqr > sqrMaxSpeed) velocity = Vec3::Normalized(velocity) * maxSpeed;
    moveDistance = velocity * dt * slow;
    Vector3 p = pos + moveDistance;
    const float speedSqr = Vec3::SqrMagnitude(velocity);
    turned = speedSqr > 0.1f;
    // The result goes from forward when slow to the reverse of the velocity at full speed. At 5 of
    // 10 the share is 25 / 100 = 0.25.
    if (turned) facing = -Slerp(Vec3::back, velocity, speedSqr / sqrMaxSpeed);
    // The position isn't pulled back inside, so the next step may still start past the wall; the
    // fabs keeps the boss heading inward until it is back.
    if (p.x > rightPos) {
        if (velocity.x > 0.0f) --impactWallCount;
        velocity.x = -std::fabs(velocity.x);
    } else if (p.x < leftPos) {
        if (velocity.x < 0.0f) --impactWallCount;
        velocity.x = std::fabs(velocity.x);
    }
    return p;
}

Vector3 BossSteering::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = engine::Mathf::Clamp01(t);
    const float la = Vec3::Magnitude(a), lb = Vec3::Magnitude(b);
    if (la < 1e-6f || lb < 1e-6f) return Vec3::LerpUnclamped(a, b, t);
    const Vector3 na = a / la, nb = b / lb;
    const float cosA = engine::Mathf::Clamp(glm::dot(na, nb), -1.0f, 1.0f);
    const float angle = std::acos(cosA);
    const float len = la + (lb - la) * t;
    // Near 0 and near pi the sine used as divisor below is almost 0, so both cases are worked out
    // separately.
    if (angle < 1e-4f) return Vec3::Normalized(Vec3::LerpUnclamped(na, nb, t)) * len;
    Vector3 axisDir;
    if (std::fabs(angle - engine::Mathf::PI) < 1e-4f) {
        // Opposite directions: turn about any axis square to them, up where possible.
        Vector3 ortho = glm::cross(na, Vec3::up);
        if (Vec3::SqrMagnitude(ortho) < 1e-8f) ortho = glm::cross(na, Vec3::right);
        axisDir = glm::normalize(ortho);
        const float th = angle * t;
        Vector3 perp = glm::normalize(glm::cross(axisDir, na));
        return (na * std::cos(th) + perp * std::sin(th)) * len;
    }
    const float s = std::sin(angle);
    const Vector3 dir = na * (std::sin((1.0f - t) * angle) / s) + nb * (std::sin(t * angle) / s);
    return dir * len;
}
