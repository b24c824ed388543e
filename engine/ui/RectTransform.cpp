/*
 * Turns anchors, pivot, anchored position and size delta into a size and a local position, and
 * works back to the anchored position when the local position is written directly. The setters go
 * through Recalculate or ApplyPosition, and a changed size passes through SizeChanged to the child
 * rectangles, which recalculate in turn. The applying_ flag separates this class's own position
 * writes from outside ones, while lastLocal_ lets OnTransformChanged tell the two ways of
 * re-parenting apart.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"

namespace engine {

VT_REGISTER_COMPONENT(RectTransform)

namespace {
Vector2 ClampSize(Vector2 s) { return {std::max(0.0f, s.x), std::max(0.0f, s.y)}; }
bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

// The component pointers, the known parent and the flags keep their defaults, so a copy does not
// refer to the original's graphic or layout.
RectTransform::RectTransform(const RectTransform& o)
    : Transform(o),
      anchorMin_(o.anchorMin_),
      anchorMax_(o.anchorMax_),
      pivot_(o.pivot_),
      anchoredPosition_(o.anchoredPosition_),
      sizeDelta_(o.sizeDelta_),
      size_(o.size_),
      lastLocal_(o.lastLocal_) {}

RectTransform::~RectTransform() {
    if (graphic_) graphic_->DetachFromRect(this);
}

RectTransform* RectTransform::parentRect() const { return dynamic_cast<RectTransform*>(parent()); }

// Zero without a parent rectangle, plain transform parents included; stretched anchors then add
// nothing and the size is just the size delta.
Vector2 RectTransform::ParentSize() const {
    RectTransform* p = parentRect();
    return p ? p->size_ : Vector2(0.0f);
}

// The point, in the parent's local space, that the anchored position is measured from. With a
// parent 200 wide and pivot 0.5, anchors 0 to 1 and an own pivot of 0.25, x is -100 + 200 * 0.25 =
// -50.
Vector2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return Vector2(0.0f);
    Vector2 ps = p->size_;
    Vector2 pmin = -p->pivot_ * ps;
    Vector2 frac = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return pmin + ps * frac;
}

void RectTransform::ApplyPosition() {
    Vector2 xy = AnchorReference() + anchoredPosition_;
    Vector3 lp(xy.x, xy.y, localPosition().z);
    // Recorded even when nothing moves, because the re-parenting test in OnTransformChanged
    // compares against it.
    lastLocal_ = lp;
    if (lp == localPosition()) return;
    // Without the flag, OnTransformChanged would take this write for an outside one and derive the
    // anchored position from it again.
    applying_ = true;
    set_localPosition(lp);
    applying_ = false;
}

void RectTransform::SizeChanged(bool notifyParentLayout) {
    if (graphic_) graphic_->OnRectChanged();
    if (layout_) layout_->MarkDirty();
    // Skipped when the change came down from the parent, whose own SizeChanged has already marked
    // that layout.
    if (notifyParentLayout)
        if (RectTransform* p = parentRect(); p && p->layout_) p->layout_->MarkDirty();
    for (Transform* c : children())
        if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->ParentRectChanged();
}

void RectTransform::Recalculate(bool notifyParentLayout) {
    // A parent 800 wide with anchors 0 to 1 and a size delta of -20 gives 780; a delta of -900 is
    // clamped to 0.
    Vector2 ns = ClampSize(ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_);
    bool changed = ns != size_;
    size_ = ns;
    // Needed even if the size is unchanged, since a resized parent also moves the anchor
    // reference.
    ApplyPosition();
    if (changed) SizeChanged(notifyParentLayout);
}

void RectTransform::ParentRectChanged() { Recalculate(false); }

void RectTransform::set_anchorMin(const Vector2& v) {
    if (!Finite(v) || v == anchorMin_) return;
    anchorMin_ = v;
    Recalculate(true);
}
void RectTransform::set_anchorMax(const Vector2& v) {
    if (!Finite(v) || v == anchorMax_) return;
    anchorMax_ = v;
    Recalculate(true);
}
void RectTransform::set_pivot(const Vector2& v) {
    if (!Finite(v) || v == pivot_) return;
    // The size does not depend on the pivot, so only positions are redone.
    pivot_ = v;
    ApplyPosition();
    // Children hang off the rectangle's corners, which moved relative to the pivot.
    if (graphic_) graphic_->OnRectChanged();
    for (Transform* c : children())
        if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->ParentRectChanged();
}
void RectTransform::set_anchoredPosition(const Vector2& v) {
    if (!Finite(v)) return;
    anchoredPosition_ = v;
    ApplyPosition();
}
void RectTransform::set_anchoredPosition3D(const Vector3& v) {
    if (!std::isfinite(v.z)) return;
    if (v.z != localPosition().z) {
        // A change of z alone must not rewrite the anchored position, so it is marked as an own
        // write.
        applying_ = true;
        set_localPosition(Vector3(localPosition().x, localPosition().y, v.z));
        applying_ = false;
    }
    set_anchoredPosition(Vector2(v.x, v.y));
}
void RectTransform::set_sizeDelta(const Vector2& v) {
    if (!Finite(v) || v == sizeDelta_) return;
    sizeDelta_ = v;
    Recalculate(true);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2(1.0f) - pivot_); }
void RectTransform::set_offsetMin(const Vector2& v) {
    Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += d * (Vector2(1.0f) - pivot_);
    Recalculate(true);
}
void RectTransform::set_offsetMax(const Vector2& v) {
    Vector2 d = v - offsetMax();
    // Growing by d while shifting by d * pivot keeps offsetMin fixed.
    sizeDelta_ += d;
    anchoredPosition_ += d * pivot_;
    Recalculate(true);
}

Rect RectTransform::rect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& out) const {
    Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& out) const {
    GetLocalCorners(out);
    const Matrix4x4& m = localToWorldMatrix();
    for (auto& c : out) c = Vector3(m * Vector4(c, 1.0f));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (!std::isfinite(size)) return;
    int i = int(axis);
    Vector2 sd = sizeDelta_;
    // Takes off the part the anchors already supply: for a size of 300 in a parent 800 wide with
    // anchors 0 to 1, the size delta becomes -500.
    sd[i] = std::max(0.0f, size) - ParentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
    set_sizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float a = end ? 1.0f : 0.0f;
    Vector2 amin = anchorMin_, amax = anchorMax_, ap = anchoredPosition_, sd = sizeDelta_;
    amin[axis] = a;
    amax[axis] = a;
    sd[axis] = std::max(0.0f, size);
    // Positions count away from the left or bottom and back from the right or top. Right edge,
    // inset 10, size 100, pivot 0.5 gives -10 - 50 = -60, which puts the right side 10 inside the
    // parent.
    ap[axis] = end ? -inset - sd[axis] * (1.0f - pivot_[axis]) : inset + sd[axis] * pivot_[axis];
    // The fields are written directly so that one Recalculate sees all four together; the setters
    // would pass through intermediate rectangles.
    anchorMin_ = amin;
    anchorMax_ = amax;
    sizeDelta_ = sd;
    anchoredPosition_ = ap;
    Recalculate(true);
}

void RectTransform::Fields(FieldVisitor& v) {
    Transform::Fields(v);
    v.Field("anchorMin", anchorMin_);
    v.Field("anchorMax", anchorMax_);
    v.Field("pivot", pivot_);
    v.Field("anchoredPosition", anchoredPosition_);
    v.Field("sizeDelta", sizeDelta_);
    for (Vector2* p : {&anchorMin_, &anchorMax_, &pivot_, &anchoredPosition_, &sizeDelta_})
        if (!Finite(*p)) *p = Vector2(0.0f);
    // Taking the current parent as known keeps a later hierarchy call from treating it as a new
    // one. Recalculate then lets the anchored values override the x and y of the local position.
    knownParent_ = parent();
    Recalculate(false);
}

void RectTransform::OnEnable() {
    CanvasRegistry::StructureChanged();
    if (RectTransform* p = parentRect(); p && p->layout_) p->layout_->MarkDirty();
}
void RectTransform::OnDisable() {
    CanvasRegistry::StructureChanged();
    if (RectTransform* p = parentRect(); p && p->layout_) p->layout_->MarkDirty();
}

void RectTransform::OnHierarchyChanged() {
    CanvasRegistry::StructureChanged();
    if (layout_) layout_->MarkDirty();
    // Only a real change of parent raises the flag. OnTransformChanged consumes it, so this has to
    // run before that call for a re-parenting to be recognised.
    if (parent() != knownParent_) {
        knownParent_ = parent();
        parentChanged_ = true;
    }
    if (RectTransform* p = parentRect(); p && p->layout_) p->layout_->MarkDirty();
}

// Handles position writes from outside. After an ordinary move the anchored position is derived
// back: a local x of 30 with the anchor reference at -100 becomes 130.
void RectTransform::OnTransformChanged() {
    if (applying_) return;
    if (parentChanged_) {
        parentChanged_ = false;
        if (localPosition() == lastLocal_) {
            // Re-parented keeping local values: the anchored values stay, the rest follows.
            Recalculate(true);
            return;
        }
        // Re-parented keeping the world pose: only the size follows the new parent.
        Vector2 ns = ClampSize(ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_);
        bool changed = ns != size_;
        size_ = ns;
        if (changed) SizeChanged(true);
    }
    Vector2 xy(localPosition().x, localPosition().y);
    anchoredPosition_ = xy - AnchorReference();
    lastLocal_ = localPosition();
}

// Returns the existing rect transform if there is one, so repeated calls give the same object.
RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) return rt;
    auto rt = std::make_unique<RectTransform>();
    RectTransform* raw = rt.get();
    go->ReplaceTransform(std::move(rt));
    raw->knownParent_ = raw->parent();
    // Keep where the object was: the anchored position follows the old local position.
    raw->size_ = ClampSize(raw->ParentSize() * (raw->anchorMax_ - raw->anchorMin_) + raw->sizeDelta_);
    Vector3 lp = raw->localPosition();
    raw->anchoredPosition_ = Vector2(lp.x, lp.y) - raw->AnchorReference();
    raw->lastLocal_ = lp;
    return raw;
}

GameObject* RectTransform::CreateUIObject(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name);
    RectTransform* rt = Of(go);
    if (parent) {
        // The transform is fetched again from the object because Of may have replaced it.
        go->transform()->SetParent(parent, false);
        go->set_layer(parent->gameObject()->layer());
    }
    (void)rt;
    return go;
}

}  // namespace engine
