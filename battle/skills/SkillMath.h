#pragma once
// Small vector maths of the skills, pulled out so it is tested alone.
#include <vector>

#include "engine/core/Math.h"

namespace skill_math {

// Spherical interpolation of two vectors from the origin, t clamped to 0..1: the direction
// turns from a's to b's by the share t of the angle between them, the length goes linearly.
// Opposite directions turn about z (in the field's plane), or about x when they lie along z.
engine::Vector3 Slerp(const engine::Vector3& a, const engine::Vector3& b, float t);

// Angle in degrees between two directions (0 when either is zero).
float Angle(const engine::Vector3& a, const engine::Vector3& b);

// The point missile i of the fan looks at, launched from p: the slerp from p + (-1, 0.0001, 0)
// to p + (1, 0.0001, 0) at i / 6 (i from 1 to 5, left to right).
engine::Vector3 FanAim(const engine::Vector3& p, int i);

// One missile step of dt seconds: the forward direction turns towards `to` (unit) at a rate
// that grows with the speed, then the speed rises by `acceleration` × dt up to `maxVelocity`.
// With no target (`to` zero) the direction stays. Returns the new forward direction.
engine::Vector3 Steer(const engine::Vector3& forward, const engine::Vector3& to, float velocity, float maxVelocity,
                      float dt);

// The bolt's midpoint split: from `start` to `end` with `displacement` d, appending the
// starting point of each piece to `out` once d has fallen below `detail` (the end point is
// not appended). `rand01` gives uniform numbers in [0, 1].
template <class Rand>
void CollectLinPos(std::vector<engine::Vector3>& out, const engine::Vector3& start, const engine::Vector3& end,
                   float d, float detail, Rand&& rand01) {
    if (d < detail) {
        out.push_back(start);
        return;
    }
    engine::Vector3 mid = (start + end) * 0.5f;
    mid.x += (rand01() - 0.5f) * d;
    mid.y += (rand01() - 0.5f) * d;
    mid.z += (rand01() - 0.5f) * d;
    CollectLinPos(out, start, mid, d / 2.0f, detail, rand01);
    CollectLinPos(out, mid, end, d / 2.0f, detail, rand01);
}

}  // namespace skill_math
