/*
 * Casts a ray for a screen point, meets it with the rectangle's plane and converts the hit to
 * local space for the containment test. Each step reports failure to the next, with the output
 * left at zero. A separate recursive walk gathers the corners of a rectangle and its descendants
 * into bounds.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/GameObject.h"

namespace engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* cam, const Vector2& sp) {
    if (cam) return cam->ScreenPointToRay(Vector3(sp, 0.0f));
    Ray r;
    // Without a camera the ray runs straight along z, so x and y of the hit are the screen pixels
    // themselves.
    r.origin = Vector3(sp.x, sp.y, -100.0f);
    r.direction = Vector3(0, 0, 1);
    return r;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& sp,
                                                              const Camera* cam, Vector3& world) {
    world = Vector3(0.0f);
    if (!rect) return false;
    Ray ray = ScreenPointToRay(cam, sp);
    // The sign of the normal does not matter, as it cancels in the division for t.
    Vector3 n = rect->rotation() * Vector3(0, 0, -1);
    Vector3 p0 = rect->position();
    float denom = glm::dot(n, ray.direction);
    // The ray runs parallel to the plane, or nearly so, and the division would blow up.
    if (std::fabs(denom) < 1e-8f) return false;
    float t = glm::dot(p0 - ray.origin, n) / denom;
    if (!std::isfinite(t)) return false;
    world = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& sp,
                                                              const Camera* cam, Vector2& local) {
    local = Vector2(0.0f);
    Vector3 w;
    if (!ScreenPointToWorldPointInRectangle(rect, sp, cam, w)) return false;
    Vector3 l = rect->InverseTransformPoint(w);
    // A transform that gives no usable local point counts as a miss.
    if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;
    local = Vector2(l.x, l.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& sp, const Camera* cam) {
    Vector2 l;
    if (!ScreenPointToLocalPointInRectangle(rect, sp, cam, l)) return false;
    Rect r = rect->rect();
    // Inclusive edges, so a press on the border of a full-screen rectangle counts.
    return l.x >= r.xMin() && l.x <= r.xMax() && l.y >= r.yMin() && l.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const Vector3& p) {
    if (!cam) return Vector2(p.x, p.y);
    Vector3 s = cam->WorldToScreenPoint(p);
    return Vector2(s.x, s.y);
}

namespace {
void Grow(UIBounds& b, bool& any, const Vector3& p) {
    // The first point replaces the zero defaults; otherwise the origin would be part of every
    // result.
    if (!any) {
        b.min = b.max = p;
        any = true;
        return;
    }
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
}
// Plain transforms add no corners but their children are still visited. Inactive children are
// skipped with their whole subtree, while the starting object is taken without that check.
void Collect(const Transform* t, const Matrix4x4& toRoot, UIBounds& b, bool& any) {
    if (auto* rt = dynamic_cast<const RectTransform*>(t)) {
        std::array<Vector3, 4> w;
        rt->GetWorldCorners(w);
        for (auto& c : w) Grow(b, any, Vector3(toRoot * Vector4(c, 1.0f)));
    }
    for (Transform* c : t->children())
        if (c->gameObject()->activeSelf()) Collect(c, toRoot, b, any);
}
}  // namespace

UIBounds RectTransformUtility::CalculateRelativeRectTransformBounds(const Transform* root, const RectTransform* child) {
    UIBounds b;
    // Missing arguments give zero bounds at the origin.
    if (!root || !child) return b;
    bool any = false;
    Collect(child, root->worldToLocalMatrix(), b, any);
    return b;
}

UIBounds RectTransformUtility::CalculateRelativeRectTransformBounds(const RectTransform* trans) {
    return CalculateRelativeRectTransformBounds(trans, trans);
}

}  // namespace engine
