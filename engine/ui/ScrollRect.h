#pragma once
// A scroll view: dragging moves the content inside the viewport (clipped by the viewport's
// mask); released, it glides on with inertia and springs back inside its bounds.
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ScrollRect : public MonoBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    VT_COMPONENT(ScrollRect)
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* content() const { return content_.get(); }
    void set_content(RectTransform* r) { content_ = r; }
    // The viewport; without one the scroll view's own rectangle serves.
    RectTransform* viewport() const;
    void set_viewport(RectTransform* r) { viewport_ = r; }
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    Vector2 velocity{0.0f};
    UIEvent<Vector2> onValueChanged;

    // 0 at the left / bottom, 1 at the right / top.
    Vector2 normalizedPosition();
    void set_normalizedPosition(const Vector2& p);
    float horizontalNormalizedPosition();
    void set_horizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
    float verticalNormalizedPosition();
    void set_verticalNormalizedPosition(float v) { SetNormalized(v, 1); }
    void StopMovement() { velocity = Vector2(0.0f); }
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void Fields(FieldVisitor& v) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void UpdateBounds();
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentPosition(Vector2 p);
    void SetNormalized(float v, int axis);
    static float RubberDelta(float overStretching, float viewSize);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    UIBounds viewBounds_, contentBounds_;
    Vector2 pointerStartLocal_{0.0f};
    Vector2 contentStart_{0.0f};
    Vector2 prevPosition_{0.0f};
    bool havePrev_ = false;
    bool dragging_ = false;
};

}  // namespace engine
