#pragma once
// Conversions between screen points and rectangles. A null camera means an overlay canvas,
// whose world units are screen pixels.
#include "engine/core/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct UIBounds {
    Vector3 min{0.0f};
    Vector3 max{0.0f};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

class RectTransformUtility {
public:
    // Screen point to a point in the rectangle's local space (origin at the pivot), through the
    // plane of the rectangle. False when the screen ray misses that plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* cam, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* cam, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                             const Camera* cam);
    static Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint);
    static Ray ScreenPointToRay(const Camera* cam, const Vector2& screenPoint);
    // Bounds of `child`'s rectangle (and its descendants' rectangles) in `root`'s local space.
    static UIBounds CalculateRelativeRectTransformBounds(const Transform* root, const RectTransform* child);
    static UIBounds CalculateRelativeRectTransformBounds(const RectTransform* trans);
};

}  // namespace engine
