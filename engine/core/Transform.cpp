/*
 * Computes world poses lazily from local ones and keeps the parent and child links. Setters store
 * a local value, mark the subtree dirty and call OnTransformChanged; world setters first convert
 * into the parent's space. World reads go through UpdateWorld, which refreshes the ancestors and
 * then caches matrix and rotation. The code relies on one rule: below a dirty transform the
 * descendants are dirty too, so marking can stop early. Parent changes go through AttachTo, which
 * also maintains the world's root list.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Shared by all transforms, so a later change anywhere gets a larger stamp than an earlier one.
uint64_t g_stampCounter = 1;
}

// Only the local pose is copied. The copy starts dirty and without parent or children, so its
// first world read computes the matrix afresh.
Transform::Transform(const Transform& o)
    : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

Transform::~Transform() {
    // Children are owned by the world; the GameObject detaches before destruction.
}

// An already dirty transform needs only a new stamp: its descendants have been dirty since the
// first mark, and changeStamp looks up through the ancestors, so they notice the change without
// being visited.
void Transform::MarkDirty() {
    if (dirty_) {
        stamp_ = ++g_stampCounter;
        return;
    }
    dirty_ = true;
    stamp_ = ++g_stampCounter;
    for (Transform* c : children_) c->MarkDirty();
}

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Translation * rotation * scale written out: with finite parts it gives the same numbers as
// the full matrix products (their extra terms are exact zeros).
Matrix4x4 ComposeTRS(const Vector3& p, const Quaternion& q, const Vector3& s) {
    // Non-finite parts take the full product, where zero times infinity gives NaN; the short form
    // would skip those terms.
    if (!Finite(p) || !Finite(q) || !Finite(s))
        return glm::translate(Matrix4x4(1.0f), p) * glm::mat4_cast(q) * glm::scale(Matrix4x4(1.0f), s);
    // Scaling the columns of the rotation equals multiplying by a scale matrix on the right.
    Matrix4x4 m = glm::mat4_cast(q);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(p, 1.0f);
    return m;
}

// The product of two affine matrices without the terms that are known zeros.
bool AffineRow(const Matrix4x4& m) { return m[0].w == 0.0f && m[1].w == 0.0f && m[2].w == 0.0f && m[3].w == 1.0f; }

Matrix4x4 AffineProduct(const Matrix4x4& a, const Matrix4x4& b) {
    // The first three columns of b have w = 0, so a's translation drops out of them. That holds
    // only while it is finite, since infinity times 0 is NaN.
    if (!Finite(Vector3(a[3])) || !AffineRow(a) || !AffineRow(b)) return a * b;
    Matrix4x4 r;
    for (int j = 0; j < 3; ++j) r[j] = a[0] * b[j][0] + a[1] * b[j][1] + a[2] * b[j][2];
    r[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
    return r;
}

// A matrix that only moves, with a finite offset: its inverse is the opposite move.
bool PureTranslation(const Matrix4x4& m) {
    return m[0] == Vector4(1, 0, 0, 0) && m[1] == Vector4(0, 1, 0, 0) && m[2] == Vector4(0, 0, 1, 0) &&
           m[3].w == 1.0f && Finite(Vector3(m[3]));
}
}  // namespace

// The recursion stops at the first clean ancestor. Rotation is cached apart from the matrix, so
// scale does not enter it.
void Transform::UpdateWorld() const {
    if (!dirty_) return;
    Matrix4x4 local = ComposeTRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        parent_->UpdateWorld();
        world_ = AffineProduct(parent_->world_, local);
        worldRot_ = parent_->worldRot_ * localRotation_;
    } else {
        world_ = local;
        worldRot_ = localRotation_;
    }
    dirty_ = false;
}

// The counter only grows, so the maximum over the chain rises when a link in it changes. With
// stamps 5 here, 9 on the parent and 3 on the root, the result is 9.
uint64_t Transform::changeStamp() const {
    uint64_t s = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_) s = std::max(s, p->stamp_);
    return s;
}

void Transform::set_localPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
    OnTransformChanged();
}
void Transform::set_localRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
    OnTransformChanged();
}
void Transform::set_localScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
    OnTransformChanged();
}
Vector3 Transform::localEulerAngles() const { return Quat::ToEuler(localRotation_); }
void Transform::set_localEulerAngles(const Vector3& e) { set_localRotation(Quat::Euler(e)); }

Vector3 Transform::position() const {
    UpdateWorld();
    return Vector3(world_[3]);
}
void Transform::set_position(const Vector3& p) {
    if (parent_) set_localPosition(parent_->InverseTransformPoint(p));
    else set_localPosition(p);
}
Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRot_;
}
// Solves parent * local = q for the local rotation.
void Transform::set_rotation(const Quaternion& q) {
    if (parent_) set_localRotation(glm::inverse(parent_->rotation()) * q);
    else set_localRotation(q);
}
Vector3 Transform::eulerAngles() const { return Quat::ToEuler(rotation()); }
void Transform::set_eulerAngles(const Vector3& e) { set_rotation(Quat::Euler(e)); }
// Multiplies local scales axis by axis up the chain and ignores rotations between levels: 3 under
// a parent of 2 gives 6.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}
const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}
Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
void Transform::set_up(const Vector3& v) { set_rotation(Quat::FromToRotation(Vector3(0, 1, 0), v)); }
void Transform::set_forward(const Vector3& v) { set_rotation(Quat::LookRotation(v)); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    const Matrix4x4& m = localToWorldMatrix();
    // Without rotation or scale a subtraction replaces the matrix inverse: with an offset of (5,
    // 0, 0), the point (7, 0, 0) maps to (2, 0, 0).
    if (PureTranslation(m) && Finite(p)) return p - Vector3(m[3]);
    return Vector3(glm::inverse(m) * Vector4(p, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
// With w = 0 the translation has no effect but scale still applies, unlike in TransformDirection,
// which only rotates.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.0f)); }

// In Self space d is turned by the world rotation but not scaled, so its length stays in world
// units.
void Transform::Translate(const Vector3& d, Space space) {
    if (space == Space::World) set_position(position() + d);
    else set_position(position() + TransformDirection(d));
}

// A Self turn is multiplied on the right and acts about the object's own axes; a World turn goes
// on the left of the world rotation.
void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion q = Quat::Euler(eulers);
    if (space == Space::Self) set_localRotation(localRotation_ * q);
    else set_rotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    if (space == Space::Self) set_localRotation(localRotation_ * q);
    else set_rotation(q * rotation());
}

// Swings the offset from the pivot, then turns the object by the same rotation: 180 degrees about
// z round the origin takes (1, 0, 0) to (-1, 0, 0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    Vector3 pos = position();
    set_position(point + q * (pos - point));
    set_rotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 d = worldPoint - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (glm::dot(d, d) < 1e-12f) return;
    set_rotation(Quat::LookRotation(d, worldUp));
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= int(children_.size())) return nullptr;
    return children_[size_t(i)];
}

// Walks down one name at a time. Empty parts are skipped, so "a//b" equals "a/b" and an empty path
// returns this transform. There is no backtracking: if two children are named "a", only the first
// is searched for "b".
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->gameObject() && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// A transform counts as its own child here; SetParent relies on that to refuse itself as parent.
bool Transform::IsChildOf(const Transform* t) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == t) return true;
    return false;
}

// A root that the world does not list, such as a prototype, reports 0.
int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return int(it - parent_->children_.begin());
    }
    const auto& roots = World::Get().roots();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? 0 : int(it - roots.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;  // root order is not used by anything that draws
    auto& v = parent_->children_;
    auto it = std::find(v.begin(), v.end(), this);
    if (it == v.end()) return;
    // The index counts positions after the removal: in [A, B, C], moving A to 2 gives [B, C, A],
    // and the 3 that SetAsLastSibling passes is clamped to 2.
    v.erase(it);
    i = std::clamp(i, 0, int(v.size()));
    v.insert(v.begin() + i, this);
    parent_->OnHierarchyChanged();
    OnHierarchyChanged();
}
void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? int(parent_->children_.size()) : 0); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Changes links only. The local pose stays, so the world pose may jump unless SetParent corrects
// it. An index below 0 or past the end appends. Prototypes stay out of the world's root list.
void Transform::AttachTo(Transform* p, int index) {
    ++hierarchyVersion_;
    GameObject* go = gameObject();
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        parent_->OnHierarchyChanged();
    } else if (go && !go->isPrototype()) {
        World::Get().RemoveRoot(go);
    }
    parent_ = p;
    if (p) {
        if (index < 0 || index > int(p->children_.size())) p->children_.push_back(this);
        else p->children_.insert(p->children_.begin() + index, this);
        p->OnHierarchyChanged();
    } else if (go && !go->isPrototype()) {
        World::Get().AddRoot(go);
    }
    dirty_ = false;  // force the mark to reach the children
    MarkDirty();
    OnHierarchyChanged();
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    if (p && p->IsChildOf(this)) return;  // would make a cycle
    GameObject* go = gameObject();
    // Activity and world pose depend on the current parent, so they are read before AttachTo
    // changes it.
    bool wasActive = go ? go->activeInHierarchy() : false;
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    AttachTo(p, -1);
    if (worldPositionStays) {
        if (p) {
            localPosition_ = p->InverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(p->rotation()) * wr);
            Vector3 ps = p->lossyScale();
            // World scale 6 under a parent scale of 2 gives local 3. A zero parent axis gives 0
            // instead of dividing by zero.
            localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
        // Clearing the flag makes MarkDirty walk the whole subtree, as the fields above were
        // written without the setters.
        dirty_ = false;
        MarkDirty();
    }
    OnTransformChanged();
    if (go && !go->isPrototype() && wasActive != go->activeInHierarchy()) {
        // Moving under an inactive parent (or out of one) changes what runs.
        PropagateActivation(go, go->activeInHierarchy());
    }
}

void Transform::DetachChildren() {
    // SetParent removes the child from children_, so the loop needs a copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace engine
