/*
 * Answers what size a rectangle asks for on one axis (0 is width, 1 is height) and lets a
 * LayoutElement override that answer. The LayoutUtility functions go through Element, so a
 * disabled element counts as absent. Negative values mean "not set" and fall through to the next
 * source, while 0 is a real setting.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"

namespace engine {

VT_REGISTER_COMPONENT(LayoutElement)

void LayoutElement::SetDirty() {
    CanvasRegistry::LayoutChanged();
    // Only the direct parent's group is marked, since it is the one that reads this element's
    // values.
    if (auto* rt = dynamic_cast<RectTransform*>(transform()))
        if (RectTransform* p = rt->parentRect(); p && p->layout_) p->layout_->MarkDirty();
}

void LayoutElement::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v.Field("ignoreLayout", ignoreLayout);
    v.Field("minWidth", minWidth);
    v.Field("minHeight", minHeight);
    v.Field("preferredWidth", preferredWidth);
    v.Field("preferredHeight", preferredHeight);
    v.Field("flexibleWidth", flexibleWidth);
    v.Field("flexibleHeight", flexibleHeight);
}

namespace LayoutUtility {
namespace {
LayoutElement* Element(RectTransform* rt) {
    auto* le = rt->gameObject()->GetComponent<LayoutElement>();
    return le && le->isActiveAndEnabled() ? le : nullptr;
}
}  // namespace

bool Ignored(RectTransform* rt) {
    LayoutElement* le = Element(rt);
    return le && le->ignoreLayout;
}

float GetMinSize(RectTransform* rt, int axis) {
    if (LayoutElement* le = Element(rt)) {
        float v = axis == 0 ? le->minWidth : le->minHeight;
        if (v >= 0) return v;
    }
    return 0.0f;
}

float GetPreferredSize(RectTransform* rt, int axis) {
    float v = -1.0f;
    if (LayoutElement* le = Element(rt)) v = axis == 0 ? le->preferredWidth : le->preferredHeight;
    // Each later source is asked only while v is still negative, so an element's 0 also silences
    // the group and the graphic.
    if (v < 0 && rt->layout_ && rt->layout_->isActiveAndEnabled())
        v = axis == 0 ? rt->layout_->preferredWidth() : rt->layout_->preferredHeight();
    if (v < 0 && rt->graphic_ && rt->graphic_->isActiveAndEnabled())
        v = axis == 0 ? rt->graphic_->preferredWidth() : rt->graphic_->preferredHeight();
    // The minimum is a floor: a graphic asking for 30 under a minWidth of 50 gives 50.
    return std::max(std::max(v, 0.0f), GetMinSize(rt, axis));
}

float GetFlexibleSize(RectTransform* rt, int axis) {
    if (LayoutElement* le = Element(rt)) {
        float v = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
        if (v >= 0) return v;
    }
    return 0.0f;
}
}  // namespace LayoutUtility

}  // namespace engine
