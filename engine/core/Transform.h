/*
 * Declares the node of the object hierarchy, which stores position, rotation and scale relative to
 * its parent and derives world values on demand. Setters mark the cached world data stale and
 * const getters rebuild it, which is why the cache fields are mutable. Code that keeps its own
 * derived data can compare changeStamp for pose changes and hierarchyVersion for parent changes.
 * Subclasses follow both through the two protected hooks.
 */
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
    VT_COMPONENT(Transform)
public:
    Transform() = default;
    Transform(const Transform& o);
    ~Transform() override;

    // Local pose.
    const Vector3& localPosition() const { return localPosition_; }
    void set_localPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void set_localRotation(const Quaternion& q);
    const Vector3& localScale() const { return localScale_; }
    void set_localScale(const Vector3& s);
    Vector3 localEulerAngles() const;
    void set_localEulerAngles(const Vector3& e);

    // World pose.
    Vector3 position() const;
    void set_position(const Vector3& p);
    Quaternion rotation() const;
    void set_rotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void set_eulerAngles(const Vector3& e);
    Vector3 lossyScale() const;
    // The reference points at the cache, which a later read after a change overwrites; copy the
    // matrix to keep a value.
    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    Vector3 forward() const;
    Vector3 up() const;
    Vector3 right() const;
    void set_up(const Vector3& v);
    void set_forward(const Vector3& v);

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    void Translate(const Vector3& d, Space space = Space::Self);
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Ignores a parent that is this transform or one of its descendants. With worldPositionStays
    // false the local pose is kept, so the object moves into its new parent's frame.
    void SetParent(Transform* p, bool worldPositionStays = true);
    void set_parent(Transform* p) { SetParent(p, true); }
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* t) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    void DetachChildren();

    // Bumped whenever this transform or an ancestor changes.
    uint64_t changeStamp() const;
    // Bumped whenever any transform changes parent (physics caches which body owns a collider).
    static uint64_t hierarchyVersion() { return hierarchyVersion_; }
    // World::AddToUpdate reads this, so transforms stay out of the per-frame update list.
    bool WantsFrameCalls() const override { return false; }

protected:
    // Rect transforms hear of hierarchy and pose changes.
    virtual void OnTransformChanged() {}
    // Runs on the child and on its old and new parents when a link changes.
    virtual void OnHierarchyChanged() {}

private:
    friend class GameObject;
    friend class TemplateBuilder;
    friend GameObject* CloneHierarchy(const GameObject*, bool);
    void MarkDirty();
    void UpdateWorld() const;
    void AttachTo(Transform* p, int index);

    Vector3 localPosition_{0.0f};
    // The order is w, x, y, z, so this is the identity rotation.
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    // Non-owning, in sibling order, which decides the first match in Find.
    std::vector<Transform*> children_;
    // Starts true so that the first world read fills world_ and worldRot_.
    mutable bool dirty_ = true;
    mutable Matrix4x4 world_{1.0f};
    mutable Quaternion worldRot_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable uint64_t stamp_ = 0;
    static inline uint64_t hierarchyVersion_ = 1;
};

}  // namespace engine
