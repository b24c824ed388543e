#pragma once
// Exact overlap and ray tests of the three collider shapes in world space. Touching counts
// as overlapping: the only slack is kTouchTolerance, which absorbs float rounding of rotated
// shapes and is far below anything visible.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine::geometry {

inline constexpr float kTouchTolerance = 1e-5f;

enum class ShapeKind : uint8_t { Sphere, Box, Capsule };

struct Shape {
    ShapeKind kind = ShapeKind::Sphere;
    Vector3 center{0.0f};
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: unit axes
    Vector3 half{0.0f};                                   // box: half extents along the axes
    Vector3 a{0.0f}, b{0.0f};                             // capsule: ends of the core segment
    float radius = 0.0f;                                  // sphere, capsule
    Vector3 min{0.0f}, max{0.0f};                         // world bounds (UpdateBounds)
};

Shape MakeSphere(const Vector3& center, float radius);
Shape MakeBox(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents);
Shape MakeCapsule(const Vector3& a, const Vector3& b, float radius);

void UpdateBounds(Shape& s);
bool IsFinite(const Shape& s);
bool BoundsOverlap(const Shape& x, const Shape& y);

bool Overlap(const Shape& x, const Shape& y);
// First entry of the ray (unit direction) into the shape within maxDistance. A ray that
// starts inside the shape does not hit it.
bool RayCast(const Shape& s, const Vector3& origin, const Vector3& dir, float maxDistance, float& distance,
             Vector3& normal);

float SqDistPointSegment(const Vector3& p, const Vector3& a, const Vector3& b);
float SqDistSegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2);
float SqDistPointBox(const Vector3& p, const Shape& box);
float SqDistSegmentBox(const Vector3& a, const Vector3& b, const Shape& box);
bool BoxBox(const Shape& x, const Shape& y);

}  // namespace engine::geometry
