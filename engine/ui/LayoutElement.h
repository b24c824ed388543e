#pragma once
// Overrides of the sizes a layout group reads for this object (-1: not set), or leaves the
// object out of its parent's layout.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class LayoutElement : public Behaviour {
    VT_COMPONENT(LayoutElement)
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    // Call after changing a value from code.
    void SetDirty();

    void Fields(FieldVisitor& v) override;
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    bool WantsFrameCalls() const override { return false; }
};

// What layout reads of a child: its layout element, else its own layout group, else its graphic.
namespace LayoutUtility {
float GetPreferredSize(RectTransform* rt, int axis);
float GetMinSize(RectTransform* rt, int axis);
float GetFlexibleSize(RectTransform* rt, int axis);
bool Ignored(RectTransform* rt);
}  // namespace LayoutUtility

}  // namespace engine
