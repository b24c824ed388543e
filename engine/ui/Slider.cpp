/*
 * Keeps a number within its range and mirrors it in the anchors of the fill and the handle.
 * Setters and pointer input meet in Set, which clamps, redraws and then tells the listeners;
 * loading and enabling clamp the value directly and raise no event.
 */
#include "engine/ui/Slider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

VT_REGISTER_COMPONENT(Slider)

float Slider::Clamp(float v) const {
    // NaN would slip through the comparisons of a clamp, so anything not finite becomes min_,
    // which the setter and Fields keep finite.
    if (!std::isfinite(v)) v = min_;
    // The range may run backwards (min 10, max 0); only the clamp needs it sorted.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float c = Clamp(v);
    // Compared after clamping, so dragging on past an end raises no more events. The visuals are
    // redrawn regardless: value 5 stays 5 when the maximum goes from 10 to 20, yet the handle
    // moves from 0.5 to 0.25.
    bool changed = c != value_;
    value_ = c;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::set_minValue(float v) {
    if (!std::isfinite(v) || v == min_) return;
    min_ = v;
    Set(value_, true);
}
void Slider::set_maxValue(float v) {
    if (!std::isfinite(v) || v == max_) return;
    max_ = v;
    Set(value_, true);
}
void Slider::set_wholeNumbers(bool b) {
    if (b == whole_) return;
    whole_ = b;
    Set(value_, true);
}
float Slider::normalizedValue() const {
    if (Mathf::Approximately(min_, max_)) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}
void Slider::set_normalizedValue(float n) { set_value(Mathf::Lerp(min_, max_, n)); }
void Slider::set_direction(Direction d) {
    direction_ = d;
    UpdateVisuals();
}
void Slider::set_fillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}
void Slider::set_handleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* f = fillRect_.get()) {
        Vector2 amin(0.0f), amax(1.0f);
        // With n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed; the other axis stays
        // fully stretched.
        if (reversed()) amin[a] = 1.0f - n;
        else amax[a] = n;
        f->set_anchorMin(amin);
        f->set_anchorMax(amax);
    }
    if (RectTransform* h = handleRect_.get()) {
        Vector2 amin(0.0f), amax(1.0f);
        amin[a] = amax[a] = reversed() ? 1.0f - n : n;
        h->set_anchorMin(amin);
        h->set_anchorMax(amax);
    }
}

void Slider::UpdateDrag(PointerEventData& e) {
    // The area the value spans: the handle's parent, else the fill's parent, else the slider.
    RectTransform* area = nullptr;
    // Anchors are fractions of the parent's rectangle, so measuring the pointer in that same
    // rectangle puts the handle where the finger is.
    if (RectTransform* h = handleRect_.get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect_.get()) area = f->parentRect();
    if (!area) area = dynamic_cast<RectTransform*>(transform());
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, e.pressEventCamera(), local)) return;
    Rect r = area->rect();
    int a = axis();
    float len = a == 0 ? r.width : r.height;
    if (len <= 0) return;
    // With xMin -100, width 200 and local x -50 this gives 0.25, or 0.75 after reversal.
    float t = Mathf::Clamp01(((a == 0 ? local.x - r.xMin() : local.y - r.yMin())) / len);
    set_normalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The base call returns quietly when not interactable, so the test is needed again before the
    // value may move.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("minValue", min_);
    v.Field("maxValue", max_);
    if (!std::isfinite(min_)) min_ = 0.0f;
    if (!std::isfinite(max_)) max_ = 1.0f;
    v.Field("wholeNumbers", whole_);
    v.Field("value", value_);
    int d = int(direction_);
    v.Field("direction", d);
    direction_ = d >= 0 && d <= 3 ? Direction(d) : Direction::LeftToRight;
    v.Field("fillRect", fillRect_);
    v.Field("handleRect", handleRect_);
    // Clamped last, once the limits are repaired and the whole-number flag is known.
    value_ = Clamp(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = Clamp(value_);
    UpdateVisuals();
}

}  // namespace engine
