#pragma once
// A transform with a rectangle: anchors in the parent's rectangle, a pivot, an anchored
// position and a size delta. The anchored values are the truth; the local position follows
// them, and is kept up to date at once when this rectangle, an ancestor's size or the
// parent changes, so world positions read in the same frame are right. Setting the local or
// world position directly (tweens, game code) updates the anchored position to match.
#include <array>

#include "engine/core/Transform.h"

namespace engine {

class Graphic;
class CanvasGroup;
class UIClipper;
class Canvas;
class LayoutController;
class GameObject;

class RectTransform : public Transform {
    VT_COMPONENT(RectTransform)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform() = default;
    RectTransform(const RectTransform& o);
    ~RectTransform() override;

    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z}; }
    void set_anchorMin(const Vector2& v);
    void set_anchorMax(const Vector2& v);
    void set_pivot(const Vector2& v);
    void set_anchoredPosition(const Vector2& v);
    void set_anchoredPosition3D(const Vector3& v);
    void set_sizeDelta(const Vector2& v);
    // Corners of the rectangle relative to the anchor corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void set_offsetMin(const Vector2& v);
    void set_offsetMax(const Vector2& v);

    // The rectangle in local space (its origin is the pivot). Never negative in size.
    Rect rect() const;
    Vector2 size() const { return size_; }
    // Bottom left, top left, top right, bottom right.
    void GetLocalCorners(std::array<Vector3, 4>& out) const;
    void GetWorldCorners(std::array<Vector3, 4>& out) const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The rect transform of an object, replacing a plain transform if needed.
    static RectTransform* Of(GameObject* go);
    // A new active object with a rect transform, under `parent` (local values kept).
    static GameObject* CreateUIObject(const std::string& name, Transform* parent = nullptr);

    // What lives on this object, registered by the components themselves.
    Graphic* graphic_ = nullptr;
    CanvasGroup* group_ = nullptr;
    UIClipper* clipper_ = nullptr;
    Canvas* canvas_ = nullptr;
    LayoutController* layout_ = nullptr;

    RectTransform* parentRect() const;

protected:
    void OnTransformChanged() override;
    void OnHierarchyChanged() override;

private:
    friend class Canvas;
    Vector2 AnchorReference() const;
    Vector2 ParentSize() const;
    void ApplyPosition();
    void Recalculate(bool notifyParentLayout);
    void ParentRectChanged();
    void SizeChanged(bool notifyParentLayout);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0.0f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 size_{100.0f, 100.0f};
    Vector3 lastLocal_{0.0f};
    const Transform* knownParent_ = nullptr;
    bool parentChanged_ = false;
    bool applying_ = false;
};

}  // namespace engine
