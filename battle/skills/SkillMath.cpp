/*
 * Turns and measures directions for the skills without keeping any state. Slerp is the base:
 * FanAim uses it to spread the missiles and Steer to bend a missile's path.
 */
#include "battle/skills/SkillMath.h"

#include <cmath>

using engine::Vector3;

namespace skill_math {

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = engine::Mathf::Clamp01(t);
    const float la = glm::length(a), lb = glm::length(b);
    // A vector near zero has no direction to turn, so the two are blended linearly.
    if (la < 1e-6f || lb < 1e-6f) return engine::Vec3::LerpUnclamped(a, b, t);
    const Vector3 ua = a / la, ub = b / lb;
    const float length = la + (lb - la) * t;
    // Rounding can push the product just past 1, where acos would give no number.
    const float dot = engine::Mathf::Clamp(glm::dot(ua, ub), -1.0f, 1.0f);
    const float angle = std::acos(dot);
    // Nearly parallel directions give a cross product too small to serve as an axis.
    if (angle < 1e-5f) return glm::normalize(engine::Vec3::LerpUnclamped(ua, ub, t)) * length;
    Vector3 axis = glm::cross(ua, ub);
    if (glm::dot(axis, axis) < 1e-12f) {
        // Opposite: any perpendicular axis will do; z keeps the turn in the field's plane.
        const Vector3 ref = std::fabs(ua.z) < 0.9f ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
        axis = ref - glm::dot(ref, ua) * ua;
    }
    axis = glm::normalize(axis);
    const Vector3 turned = glm::angleAxis(angle * t, axis) * ua;
    return glm::normalize(turned) * length;
}

float Angle(const Vector3& a, const Vector3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0.0f;
    return std::acos(engine::Mathf::Clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
}

Vector3 FanAim(const Vector3& p, int i) {
    const Vector3 left = p + Vector3(-1.0f, 0.0001f, 0.0f);
    const Vector3 right = p + Vector3(1.0f, 0.0001f, 0.0f);
    // The turn is about the world origin: from p (0, 1.5, 0) the sides are about 67 degrees apart,
    // and i = 3 gives about (0, 1.8, 0), straight up.
    return Slerp(left, right, float(i) / 6.0f);
}

Vector3 Steer(const Vector3& forward, const Vector3& to, float velocity, float maxVelocity, float dt) {
    if (glm::dot(to, to) < 1e-12f) return forward;
    const float a = Angle(forward, to);
    // Seconds the whole turn would take. For 90 degrees at half the top speed that is 1 second, so
    // a dt of 0.02 turns 1.8 degrees. Slerp clamps the share to 1, so a long frame does not
    // overshoot.
    const float t = a / (180.0f * velocity / maxVelocity);
    if (t < 0.001f) return to;
    const Vector3 turned = Slerp(forward, to, dt / t);
    const float m = glm::length(turned);
    return m > 1e-6f ? turned / m : to;
}

}  // namespace skill_math
