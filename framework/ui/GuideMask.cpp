/*
 * Draws a full-rectangle cover with a rectangular hole and filters presses by the same hole.
 * SetTarget arms _canRefresh and calls _RefreshView, which turns the target's corners into
 * _targetMin and _targetMax; a change there marks the graphic dirty, so OnPopulateMesh builds the
 * new shape, and IsRaycastLocationValid reads the same two values. Awake has to come before
 * SetTarget, because without _cacheTrans the hole is cleared.
 */
#include "framework/ui/GuideMask.h"

#include <algorithm>
#include <array>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

VT_REGISTER_COMPONENT(GuideMask)

void GuideMask::Awake() {
    MaskableGraphic::Awake();
    _cacheTrans = rectTransform();
}

void GuideMask::Fields(FieldVisitor& v) {
    MaskableGraphic::Fields(v);
    v.Field("_target", _target);
}

void GuideMask::SetTarget(RectTransform* target) {
    _target = target;
    _canRefresh = true;
    _RefreshView();
}

void GuideMask::_RefreshView() {
    if (!_canRefresh) return;
    _canRefresh = false;
    RectTransform* target = _target.get();
    RectTransform* self = _cacheTrans.get();
    if (!target || !self) {
        _targetMin = Vector3(0.0f);
        _targetMax = Vector3(0.0f);
        SetAllDirty();
        return;
    }
    // Bounds of the target's own rectangle (not its children's) in the mask's local space.
    std::array<Vector3, 4> corners;
    target->GetWorldCorners(corners);
    // Starting from infinities lets the first corner set both bounds; taking min and max over all
    // four also covers a target that is rotated or flipped against the mask.
    Vector3 lo(INFINITY), hi(-INFINITY);
    for (const Vector3& w : corners) {
        Vector3 p = self->InverseTransformPoint(w);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    SetHole(lo, hi);
}

void GuideMask::SetHole(const Vector3& min, const Vector3& max) {
    // An unchanged hole costs no rebuild.
    if (min == _targetMin && max == _targetMax) return;
    _targetMin = min;
    _targetMax = max;
    SetAllDirty();
}

// Both corners at zero stand for no hole.
bool GuideMask::HasHole() const { return _targetMin != Vector3(0.0f) || _targetMax != Vector3(0.0f); }

void GuideMask::OnPopulateMesh(VertexHelper& vh) {
    if (!HasHole()) {
        MaskableGraphic::OnPopulateMesh(vh);
        return;
    }
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const Vector2 size(r.width, r.height);
    const Vector2 pivot = rt->pivot();
    const float left = -pivot.x * size.x, right = (1.0f - pivot.x) * size.x;
    const float bottom = -pivot.y * size.y, top = (1.0f - pivot.y) * size.y;
    // 0 to 3 are the outer corners clockwise from top left, 4 to 7 the hole's in the same order.
    const Vector3 v[8] = {
        {left, top, 0},           {right, top, 0},          {right, bottom, 0},       {left, bottom, 0},
        {_targetMin.x, _targetMax.y, 0}, {_targetMax.x, _targetMax.y, 0},
        {_targetMax.x, _targetMin.y, 0}, {_targetMin.x, _targetMin.y, 0},
    };
    for (const Vector3& p : v) vh.AddVert(p, color_, Vector2(0.0f));
    // Two triangles per side form the frame; the middle, 4-5-6-7, is left undrawn.
    static constexpr int tri[8][3] = {{4, 0, 1}, {4, 1, 5}, {5, 1, 2}, {5, 2, 6},
                                      {6, 2, 3}, {6, 3, 7}, {7, 3, 0}, {7, 0, 4}};
    for (auto& t : tri) vh.AddTriangle(t[0], t[1], t[2]);
}

bool GuideMask::IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) {
    if (!_target || !HasHole()) return true;
    RectTransform* self = _cacheTrans.get();
    if (!self) return true;
    // The camera the mask is drawn through; the one handed in is the same for a root canvas.
    Camera* cam = eventCamera;
    if (Canvas* c = canvas()) cam = c->rootCanvas()->eventCamera();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(self, screenPoint, cam, local)) return true;
    const bool inHole = local.x >= _targetMin.x && local.x <= _targetMax.x && local.y >= _targetMin.y &&
                        local.y <= _targetMax.y;
    // False inside the hole makes the mask ignore the press, so it can reach what lies below; the
    // edges count as hole.
    return !inHole;
}
