/*
 * Extends the press and selection handling of Selectable with a value that follows the pointer.
 * The four directions are reduced to axis() and reversed(), which serve both drawing and pointer
 * reading, so the two cannot disagree.
 */
#pragma once
// A value between min and max (whole numbers if asked), shown by a fill rectangle and a
// handle; pressing or dragging inside sets it. The value is always clamped.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    VT_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float value() const { return value_; }
    // Listeners hear of it only if the clamped value differs from the current one.
    void set_value(float v) { Set(v, true); }
    // Clamps and redraws in the same way but stays silent, so a listener can correct the value
    // without calling itself again.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float minValue() const { return min_; }
    void set_minValue(float v);
    float maxValue() const { return max_; }
    void set_maxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void set_wholeNumbers(bool b);
    float normalizedValue() const;
    void set_normalizedValue(float n);
    Direction direction() const { return direction_; }
    void set_direction(Direction d);
    RectTransform* fillRect() const { return fillRect_.get(); }
    void set_fillRect(RectTransform* r);
    RectTransform* handleRect() const { return handleRect_.get(); }
    void set_handleRect(RectTransform* r);
    UIEvent<float> onValueChanged;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    // Lets a drag begin without the usual minimum travel, so small movements count too.
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& e);
    // The result also indexes a Vector2: 0 is x, 1 is y.
    int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    // These two directions count from the right or top edge, where the coordinate is largest,
    // hence the 1 - n in the code that uses it.
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

}  // namespace engine
