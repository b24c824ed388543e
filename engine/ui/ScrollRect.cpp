/*
 * Moves a content rectangle behind a viewport by dragging, gliding and springing back.
 * UpdateBounds measures both in the viewport's space, CalculateOffset says how far the content
 * must move to cover the view again, and SetContentPosition applies the result on the unlocked
 * axes. Drag events place the content directly; LateUpdate does the motion after release, samples
 * the drag speed and raises onValueChanged. The bounds are cached, so they must be refreshed
 * before offsets or normalized positions are worked out.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasRegistry.h"

namespace engine {

VT_REGISTER_COMPONENT(ScrollRect)

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::UpdateBounds() {
    RectTransform* vp = viewport();
    RectTransform* c = content_.get();
    if (!vp) return;
    Rect r = vp->rect();
    viewBounds_.min = Vector3(r.xMin(), r.yMin(), 0);
    viewBounds_.max = Vector3(r.xMax(), r.yMax(), 0);
    if (!c) {
        // Without content the bounds coincide, so no offset or scroll span remains.
        contentBounds_ = viewBounds_;
        return;
    }
    contentBounds_ = RectTransformUtility::CalculateRelativeRectTransformBounds(vp, c);
    // Content smaller than the view sits at its pivot's side and cannot move on that axis.
    Vector3 size = contentBounds_.size(), center = contentBounds_.center();
    Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        float excess = (viewBounds_.max[a] - viewBounds_.min[a]) - size[a];
        if (excess > 0) {
            // Pads the content up to the view's size. For a view from -50 to 50 and content from
            // -10 to 50 with pivot 1, the excess is 40, the centre goes from 20 to 0, and the
            // bounds match the view.
            center[a] -= excess * (pivot[a] - 0.5f);
            size[a] += excess;
        }
    }
    contentBounds_.min = center - size * 0.5f;
    contentBounds_.max = center + size * 0.5f;
}

// The correction needed after moving the content by delta. With a view from 0 to 100 and content
// from 0 to 300, a delta of 20 leaves a gap at the low end and returns -20.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 off(0.0f);
    if (movementType == MovementType::Unrestricted) return off;
    Vector2 mn(contentBounds_.min), mx(contentBounds_.max);
    bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        mn[a] += delta[a];
        mx[a] += delta[a];
        // A hair of rounding from the corner transforms is no reason to spring.
        if (mn[a] > viewBounds_.min[a] + 1e-3f) off[a] = viewBounds_.min[a] - mn[a];
        else if (mx[a] < viewBounds_.max[a] - 1e-3f) off[a] = viewBounds_.max[a] - mx[a];
    }
    return off;
}

// Resistance past the edge: the result grows ever more slowly and stays below the view size. An
// overshoot of 100 in a view of 100 gives about 35.5.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(over);
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content_.get();
    if (!c) return;
    // A locked axis keeps its current coordinate whatever the caller asks for.
    if (!horizontal) p.x = c->anchoredPosition().x;
    if (!vertical) p.y = c->anchoredPosition().y;
    if (p != c->anchoredPosition()) {
        c->set_anchoredPosition(p);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = Vector2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content_) return;
    UpdateBounds();
    pointerStartLocal_ = Vector2(0.0f);
    // The start point is kept in viewport space, which does not move along with the content being
    // dragged.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.position, e.pressEventCamera(), pointerStartLocal_);
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content_) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.position, e.pressEventCamera(), local))
        return;
    UpdateBounds();
    // Measured from the start of the drag rather than the last event, so corrections at the edges
    // do not build up.
    Vector2 pos = contentStart_ + (local - pointerStartLocal_);
    // Offsets are in the viewport's space; the content moves in its parent's.
    Vector2 off = CalculateOffset(pos - content_->anchoredPosition());
    // This puts the content exactly at the edge, which is the final answer when clamped. Elastic
    // movement then gives back a reduced part of the overshoot; the offset points inward, hence
    // the subtraction.
    pos += off;
    if (movementType == MovementType::Elastic) {
        Vector2 viewSize(viewBounds_.max - viewBounds_.min);
        for (int a = 0; a < 2; ++a)
            if (off[a] != 0) pos[a] -= RubberDelta(off[a], viewSize[a]);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = Vector2(0.0f);
    // Forgets the last position, so a move made while disabled is taken neither as speed nor as a
    // value change.
    havePrev_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vector2 off = CalculateOffset(Vector2(0.0f));
    if (!dragging_ && (off != Vector2(0.0f) || velocity != Vector2(0.0f)) && dt > 0) {
        Vector2 pos = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && off[a] != 0) {
                float speed = velocity[a];
                float smooth = std::max(elasticity, 1e-4f);
                // The target is the nearest position without a gap, and the current velocity
                // carries over into the spring.
                pos[a] = Mathf::SmoothDamp(pos[a], pos[a] + off[a], speed, smooth, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity[a] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at a rate of
                // 0.25, a speed of 800 is 400 after half a second.
                velocity[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[a]) < 1.0f) velocity[a] = 0.0f;
                pos[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The glide may have passed the edge in this step, so the offset is worked out again
            // for the new position.
            off = CalculateOffset(pos - c->anchoredPosition());
            pos += off;
        }
        SetContentPosition(pos);
    }
    if (dragging_ && inertia && dt > 0 && havePrev_) {
        Vector2 v = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends towards the measured speed, by a fifth at a dt of 0.02, so a single uneven frame
        // does not decide the throw.
        velocity = glm::mix(velocity, v, std::min(1.0f, dt * 10.0f));
    }
    // Compares positions across frames, which also catches moves made by code. The previous
    // position is stored after the call, so a move made by a listener is not reported again next
    // frame.
    if (havePrev_ && c->anchoredPosition() != prevPosition_) onValueChanged.Invoke(normalizedPosition());
    prevPosition_ = c->anchoredPosition();
    havePrev_ = true;
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    float span = (contentBounds_.max.x - contentBounds_.min.x) - (viewBounds_.max.x - viewBounds_.min.x);
    // Nothing to scroll on this axis, so the answer is one end or the other and the division by
    // zero is avoided.
    if (span <= 0) return viewBounds_.min.x > contentBounds_.min.x ? 1.0f : 0.0f;
    return (viewBounds_.min.x - contentBounds_.min.x) / span;
}
float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    float span = (contentBounds_.max.y - contentBounds_.min.y) - (viewBounds_.max.y - viewBounds_.min.y);
    if (span <= 0) return viewBounds_.min.y > contentBounds_.min.y ? 1.0f : 0.0f;
    return (viewBounds_.min.y - contentBounds_.min.y) / span;
}
Vector2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
void ScrollRect::set_normalizedPosition(const Vector2& p) {
    SetNormalized(p.x, 0);
    SetNormalized(p.y, 1);
}

// Places the content so that the share v of the hidden length lies before the view. With a view
// from 0 to 100 and content 300 long, 200 is hidden, and v = 0.5 puts the content's minimum at
// -100.
void ScrollRect::SetNormalized(float v, int a) {
    RectTransform* c = content_.get();
    if (!c || !std::isfinite(v)) return;
    UpdateBounds();
    float contentSize = contentBounds_.max[a] - contentBounds_.min[a];
    float hidden = contentSize - (viewBounds_.max[a] - viewBounds_.min[a]);
    float wantedMin = viewBounds_.min[a] - v * hidden;
    float delta = wantedMin - contentBounds_.min[a];
    if (std::fabs(delta) < 1e-4f) return;
    Vector2 pos = c->anchoredPosition();
    pos[a] += delta;
    bool axes[2] = {horizontal, vertical};
    bool keep = axes[a];
    // SetContentPosition ignores locked axes, so the axis is unlocked for this one call and then
    // restored.
    if (a == 0) horizontal = true;
    else vertical = true;
    SetContentPosition(pos);
    if (a == 0) horizontal = keep;
    else vertical = keep;
    // A leftover glide would carry the content away from the requested place.
    velocity[a] = 0.0f;
}

void ScrollRect::Fields(FieldVisitor& v) {
    MonoBehaviour::Fields(v);
    v.Field("content", content_);
    v.Field("viewport", viewport_);
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
    int m = int(movementType);
    v.Field("movementType", m);
    // A number outside the enum falls back to Elastic.
    movementType = m >= 0 && m <= 2 ? MovementType(m) : MovementType::Elastic;
    v.Field("elasticity", elasticity);
    v.Field("inertia", inertia);
    v.Field("decelerationRate", decelerationRate);
    v.Field("scrollSensitivity", scrollSensitivity);
}

}  // namespace engine
